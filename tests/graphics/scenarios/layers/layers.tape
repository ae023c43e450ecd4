# The sprite's cells change every 500 ms from its load at 0: cell 0, 1 and 2.
sleep 400
shot layers
sleep 300
shot cell1
sleep 500
shot cell2
# The monochrome filter from 1500 ms, with nega 1 from 2000 ms.
sleep 400
shot monocro
sleep 500
shot nega
