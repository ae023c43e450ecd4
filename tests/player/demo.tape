# The demo game: the title, Z to start, the ship moved right, up and left, the clip window later.
frames 40
shot title
key z down
frames 1
key z up
frames 40
shot game
key kp6 down
frames 20
key kp6 up
key kp8 down
frames 10
key kp8 up
key kp4 down
frames 5
shot moved
key kp4 up
frames 30
shot clip
