# cmake -DROOT=<source root> [-DBUILD=<build folder>] -DSOURCES_FILE=<list, one file a line> | -DSOURCES=<a|b|...>
#       [-DEXPECT=<n>] -P CheckPanels.cmake
#
# Checks the quoted includes of the window library's files outside app/: the
# panels and the kit beneath them are built without the main window, so none of
# them may include a file of app/ (the wiring sits on top of them, not beside).
# Lists every such include, then fails. With EXPECT, succeeds exactly when that
# many are found (the check's own test).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/CheckedFiles.cmake)

veska_checked_files(files)
set(app "${ROOT}/app")
cmake_path(NORMAL_PATH app)

set(wrong 0)
set(checked 0)
foreach(f ${files})
  cmake_path(IS_PREFIX app "${f}" NORMALIZE in_app)
  if(in_app)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    veska_quoted_include("${f}" "${name}" found)
    if(found)
      cmake_path(IS_PREFIX app "${found}" NORMALIZE bad)
    else()
      set(bad FALSE)
    endif()
    if(bad)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      message("panels: ${rel} includes \"${name}\": a file of app/")
      math(EXPR wrong "${wrong} + 1")
    endif()
  endforeach()
endforeach()

veska_verdict(panels ${wrong} "includes of app/" "in the ${checked} files of the panels and the kit"
              "the ${checked} files of the panels and the kit include nothing of app/")
