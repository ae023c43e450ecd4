# Each shot waits until the text before it is drawn and the engine waits for the reader.
sleep 3000
shot page
click 600 460
sleep 1000
shot colour
click 600 460
sleep 1000
shot link
click 600 460
sleep 1000
shot cursor-a
sleep 170
shot cursor-b
click 600 460
sleep 1000
shot image
click 600 460
sleep 500
shot hidden
click 600 460
sleep 500
shot shown
click 600 460
sleep 500
shot effect
sleep 1500
shot recomposed
click 600 460
sleep 1000
shot texton
click 600 460
