# cmake -DIN=FILE -DOUT=SOURCE -DNAME=SYMBOL -P embed_file.cmake: a file's bytes as a C++ array.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Made by embed_file.cmake from ${IN}.\n#include <cstddef>\n#include <cstdint>\n"
                  "extern const uint8_t ${NAME}[] = {${bytes}};\nextern const size_t ${NAME}Size = sizeof ${NAME};\n")
