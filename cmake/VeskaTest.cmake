# veska_add_test(NAME source.cpp ...): one Qt Test executable linked with the
# program's libraries and the test support, run headless by CTest.
function(veska_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE veska_test_support veska Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    VESKA_TEST_DATA="${VESKA_ROOT}/tests/data"
    VESKA_RUNTIME_DIR="${VESKA_RUNTIME_DIR}")
  add_dependencies(${name} veska_data)
  add_test(NAME ${name} COMMAND ${name})
  # A home of its own: no test reads or writes the user's data folders.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache"
    TIMEOUT 600)
endfunction()
