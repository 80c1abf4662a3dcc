# cmake -DROOT=<source root> [-DBUILD=<build folder>] -DSOURCES_FILE=<list, one file a line> | -DSOURCES=<a|b|...>
#       -DQT_DIRS=<QtCore dir|QtSql dir> [-DEXPECT=<n>] -P CheckLayers.cmake
#
# Checks every #include of the core's files: a quoted include must name another file
# of the core (so nothing of app/, no *_ui header, no window at all); a Qt header must
# be one of Qt Core or Qt Sql (so no QWidget, QtWidgets, QtCharts, QtGui). Lists every
# wrong include, then fails. With EXPECT, succeeds exactly when that many wrong
# includes are found (the check's own test).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/CheckedFiles.cmake)
string(REPLACE "|" ";" qt_dirs "${QT_DIRS}")
if(NOT qt_dirs)
  message(FATAL_ERROR "layers: no Qt Core include folder given")
endif()

# The core's own files (generated files of the build are not checked).
veska_checked_files(core)

set(wrong 0)
foreach(f ${core})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(bad "")
    if(kind STREQUAL "\"")
      veska_quoted_include("${f}" "${name}" found)
      if(NOT found OR NOT found IN_LIST core)
        set(bad "not a file of veska_core")
      endif()
    elseif(name MATCHES "^Qt([A-Za-z]+)(/|$)")
      # <QtModule/QClass> or <QtModule>: the module is named.
      set(module "Qt${CMAKE_MATCH_1}")
      if(NOT module MATCHES "^Qt(Core|Sql)$")
        set(bad "${module} is not Qt Core or Qt Sql")
      endif()
    elseif(name MATCHES "^Q[A-Z]")
      set(ok FALSE)
      foreach(d ${qt_dirs})
        if(EXISTS "${d}/${name}" AND NOT IS_DIRECTORY "${d}/${name}")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        set(bad "not a header of Qt Core or Qt Sql")
      endif()
    endif()
    if(bad)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      if(kind STREQUAL "<")
        set(shown "<${name}>")
      else()
        set(shown "\"${name}\"")
      endif()
      message("layers: ${rel} includes ${shown}: ${bad}")
      math(EXPR wrong "${wrong} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH core n)
veska_verdict(layers ${wrong} "wrong includes" "in the ${n} files of veska_core"
              "the ${n} files of veska_core include only core files, Qt Core and Qt Sql")
