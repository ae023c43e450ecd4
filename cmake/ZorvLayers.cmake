# The layers, enforced by the build. A program is linked once, from every library at the same time,
# so a call from one library into another that it does not declare would link there unnoticed.
# zorv_layer_check(LIB) therefore links LIB alone, all of its objects, against only what it declares
# (and what those declare in turn); a call into a library it does not declare leaves a symbol
# undefined and stops the build, and layer_link.sh names the two libraries and the call.
set(ZORV_LAYER_MAIN ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
file(WRITE ${ZORV_LAYER_MAIN} "int main() { return 0; }\n")

function(zorv_layer_check lib)
  set(check layer_check_${lib})
  add_executable(${check} ${ZORV_LAYER_MAIN})
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  set_target_properties(${check} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check
    CXX_LINKER_LAUNCHER "bash;${PROJECT_SOURCE_DIR}/cmake/layer_link.sh;${lib};${CMAKE_BINARY_DIR};--")
endfunction()
