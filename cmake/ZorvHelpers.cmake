# Adds every immediate subfolder of the current folder that has a CMakeLists.txt, so that a new
# subsystem's tests, tools or benchmarks need no edit of a shared list.
function(zorv_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zorv_test(NAME sources... LIBS libs...): a GoogleTest program whose tests CTest runs one by one.
# Tests run in their own source folder's fixtures via ZORV_SOURCE_DIR (the repository root).
function(zorv_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZORV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # A home of the tests' own, so that what a test records (the game library, the reader's settings,
  # caches, the lines read) never lands in the tester's, even where the tester's environment names a
  # data folder of its own. Tests that look at these folders set them themselves.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "HOME=${PROJECT_BINARY_DIR}/test-home;XDG_DATA_HOME=${PROJECT_BINARY_DIR}/test-home/.local/share")
endfunction()

# zorv_bench(NAME sources... LIBS libs...): a Google Benchmark program (run by ./zorv bench) whose
# main calls zorv::bench::runWithSummary (bench/bench_summary.h). The tests run it once, briefly, so
# that a benchmark that breaks fails them.
function(zorv_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} bench_summary)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.001 --benchmark_repetitions=1)
  set_tests_properties(bench.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT ZORV_BENCH_SUMMARY=)
endfunction()

# zorv_fuzz(NAME sources... LIBS libs...): a libFuzzer target (clang, ZORV_FUZZ=ON; run by ./zorv fuzz).
function(zorv_fuzz name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()
