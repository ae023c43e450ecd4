# Joins the CG builder's cell list and the program: cmake -DPARTS="a;b" -DOUT=c -P join.cmake
set(text "")
foreach(part ${PARTS})
  file(READ ${part} piece)
  string(APPEND text "${piece}")
endforeach()
file(WRITE ${OUT} "${text}")
