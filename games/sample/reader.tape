# A reader who plays the sample through both routes to both endings, then leaves by the title's
# おわり button. The reader clicks at the window's bottom-right corner to go on: there a click is on
# no button, link or choice item, so clicks to spare wait harmlessly at the title, the links and the
# choice, and the screens are shot once they have settled.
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
# the gate and the servant, up to the links at the foot of the ladder
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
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
# the room upstairs, up to the choice
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
click 620 470
sleep 700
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
