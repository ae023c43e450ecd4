# The page at its click wait, the sprite under the text, the window in the middle of its fade, and
# the next page drawn after 原寸拡大 (every pixel enlarged) was chosen, and the same page once
# くっきり is chosen again.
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
menu 40023
click 600 460
sleep 2500
shot blocks
menu 40022
sleep 200
shot resharp
click 600 460
