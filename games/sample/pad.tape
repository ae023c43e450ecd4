# The reader's tape of reader.tape played with a game pad alone: A goes on and takes, the D-pad
# steps through the title's buttons, the links and the choice's items. No pointer event at all.
sleep 4000
shot title
sleep 300
# はじめから
pad down down
pad down up
sleep 300
shot title-hover
pad a down
pad a up
sleep 3000
shot first-page
# the gate and the servant, up to the links at the foot of the ladder
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
shot links
# 梯子を上る
pad down down
pad down up
pad a down
pad a up
# the room upstairs, up to the choice
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
shot choice
# 楼の内へ踏みこむ
pad down down
pad down up
pad a down
pad a up
# the first route
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
shot ending-in
# タイトルへもどる
pad down down
pad down up
pad a down
pad a up
sleep 3000
# はじめから again
pad down down
pad down up
pad a down
pad a up
# the same opening
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
# 羅生門のこと: the note, then the links again
pad down down
pad down up
pad down down
pad down up
pad a down
pad a up
# the note
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
# 梯子を上る
pad down down
pad down up
pad a down
pad a up
# the room upstairs
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
# 梯子を降りて、雨の中へ帰る
pad down down
pad down up
pad down down
pad down up
pad a down
pad a up
# the second route
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
pad a down
pad a up
sleep 700
shot ending-out
# タイトルへもどる
pad down down
pad down up
pad a down
pad a up
sleep 3000
# おわり: the game ends
pad down down
pad down up
pad down down
pad down up
pad a down
pad a up
