# every event once
click 10 20
rclick 639 479
move 1 2
down 3 4
up 5 6
char a
char space
char enter
key kp4 down
key z up
key left down
menu 40001
answer no
input text with spaces
input-cancel
sleep 100
frames 3
close
