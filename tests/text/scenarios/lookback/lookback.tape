# Each shot waits until the engine waits for the reader again. The window spans y 8..290: its top
# third ends above y 102, its bottom third starts below y 196.
sleep 1000
click 300 150
sleep 500
click 300 150
sleep 500
click 300 150
sleep 500
click 300 150
sleep 500
shot reading
wheel up
sleep 500
shot newest
move 300 50
sleep 100
shot hover-up
click 300 50
sleep 500
shot middle
move 300 250
key pageup down
sleep 500
shot oldest
rclick 300 250
sleep 500
shot restored
click 300 150
