# Kind 2 from 1000 ms, 10 ms a pass: passes 0 to 3 drawn at 1030.
sleep 1030
shot blinds
# Kind 6 from 3000 ms, 10 ms a frame: frames 0 to 3 (bands at 0, 24, 48, 72) at 3030.
sleep 2000
shot softwipe
# Kind 10 from 5000 ms, 3 ms a frame: frame 10 (level 11 on odd bytes, 10 on even ones) at 5030.
sleep 2000
shot crossfade
# Kind 15 from 7000 ms, 10 ms a counter step: counter 100 at 7990.
sleep 2960
shot maskwipe
# Kind 16 from 11000 ms, 10 ms a frame: blocks of 20 at 11020.
sleep 3030
shot mosaicout
# Kind 17 from 12000 ms: blocks of 40 at 12020.
sleep 1000
shot mosaicin
# Kind 18 from 13000 ms, 10 ms a counter step: counter 100 at 13990.
sleep 1970
shot softmaskwipe
# Long after: the new picture.
sleep 5000
shot final
