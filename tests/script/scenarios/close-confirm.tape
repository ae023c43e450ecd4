# close the window during the wait: first no, then yes
sleep 500
close
answer no
sleep 500
close
answer yes
