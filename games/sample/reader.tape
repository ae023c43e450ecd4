# A reader who plays the sample through both routes to both endings, then leaves by the title's
# おわり button. The reader clicks at the window's bottom-right corner to go on: there a click is on
# no button, link or choice item, so clicks to spare wait harmlessly at the title, the links and the
# choice, and the screens are shot once they have settled. On the way the reader saves, reads on and
# loads, looks back through the right-click menu, and lets auto mode read the tower's pages.
sleep 4000
shot title
# A click beside the buttons takes none: the title waits on.
click 620 470
sleep 300
# はじめから
move 300 328
sleep 300
shot title-hover
click 300 328
sleep 3000
shot first-page
# Saved at the first wait, through the right-click menu: its first entry, the first slot, はい.
rclick 620 470
sleep 500
click 300 196
sleep 500
click 300 170
sleep 500
click 240 280
sleep 500
# four waits on, the menu's second entry loads that slot: the page starts again from its top
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
rclick 620 470
sleep 500
click 300 224
sleep 500
click 300 170
sleep 500
click 240 280
sleep 3000
shot loaded
# the gate and the servant, up to the links at the foot of the ladder; on the third page the
# menu's third entry opens the lookback on the second, its up button turns back to the first, and
# a right click leaves it
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
rclick 620 470
sleep 500
click 300 252
sleep 1000
shot lookback
move 600 310
sleep 300
click 600 310
sleep 1000
shot lookback-first
rclick 620 470
sleep 1000
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
shot links
# 梯子を上る
click 80 380
# the room upstairs, read by the menu bar's auto mode up to the choice, the pointer out of the way;
# a click there ends it
move 620 470
menu 40019
sleep 150000
click 620 470
sleep 300
shot choice
# 楼の内へ踏みこむ
click 100 380
# the first route
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
shot ending-in
# タイトルへもどる
click 150 285
sleep 3000
# はじめから again
click 300 328
# the same opening
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
# 羅生門のこと: the note, then the links again
click 230 380
# the note
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
# 梯子を上る
click 80 380
# the room upstairs
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
# 梯子を降りて、雨の中へ帰る
click 100 400
# the second route
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
shot ending-out
# タイトルへもどる
click 150 320
sleep 3000
# おわり: the game ends
click 300 378
