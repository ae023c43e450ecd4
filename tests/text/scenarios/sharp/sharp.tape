# The page at its click wait, the sprite under the text, the window in the middle of its fade.
sleep 3000
shot page
click 600 460
sleep 500
shot sprite
click 600 460
sleep 500
shot fading
sleep 1500
shot gone
click 600 460
