# One line per test in tests/CMakeLists.txt:
#   veska_add_core_test(NAME source.cpp ...)  a test of the rules: links veska_core alone
#   veska_add_test(NAME source.cpp ...)       a test of the windows: veska and the test support
# Each is a Qt Test executable run headless by CTest, with a home folder of its own;
# under the sanitizers with leak checking (leaks of Qt and the system libraries, if
# any show, are listed in tests/lsan.supp).
set(VESKA_TEST_ENVIRONMENT
  QT_QPA_PLATFORM=offscreen
  ASAN_OPTIONS=detect_leaks=1
  LSAN_OPTIONS=suppressions=${VESKA_ROOT}/tests/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)

# Qt Test's and Qt's headers are parsed once per kind of test, not once per test
# (a precompiled header each test reuses): that halves the tests' compile time.
set(veska_pch_source ${CMAKE_CURRENT_BINARY_DIR}/veska_test_pch.cpp)
file(WRITE ${veska_pch_source} "// The precompiled header's own translation unit.\n")
add_library(veska_test_pch_core STATIC ${veska_pch_source})
target_link_libraries(veska_test_pch_core PRIVATE veska_core Qt6::Test)
target_precompile_headers(veska_test_pch_core PRIVATE <QtTest> <QtSql>)
add_library(veska_test_pch STATIC ${veska_pch_source})
target_link_libraries(veska_test_pch PRIVATE veska Qt6::Test)
target_precompile_headers(veska_test_pch PRIVATE <QtTest> <QtSql> <QtWidgets> <QtCharts>)

function(veska_test_common name)
  target_compile_definitions(${name} PRIVATE
    VESKA_TEST_DATA="${VESKA_ROOT}/tests/data"
    VESKA_RUNTIME_DIR="${VESKA_RUNTIME_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  # A home of its own: no test reads or writes the user's data folders.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${VESKA_TEST_ENVIRONMENT};HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache"
    TIMEOUT 600)
endfunction()

function(veska_add_core_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE veska_core Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM veska_test_pch_core)
  veska_test_common(${name})
endfunction()

function(veska_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE veska_test_support veska Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM veska_test_pch)
  add_dependencies(${name} veska_data)
  veska_test_common(${name})
endfunction()
