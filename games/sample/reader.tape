# A reader who clicks once a second until the end of the game; the first screens are shot on the way.
sleep 4000
shot title
click 600 460
sleep 3000
shot first-page
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
click 600 460
sleep 1000
