# One test executable per folder of tests, discovered by ctest test by test.
#   twofold_add_tests(test_engine_core SOURCES a.cpp b.cpp LIBS twofold_engine_core)
function(twofold_add_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE twofold_test_support GTest::gtest_main ${T_LIBS})
  twofold_warnings(${name})
  # Where the built programs and the repository's assets are (the environment may override them).
  target_compile_definitions(${name} PRIVATE
    TWOFOLD_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TWOFOLD_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
