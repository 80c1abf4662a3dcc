# What the include checks (CheckLayers.cmake, CheckFolderCycles.cmake) share,
# read with include() in script mode.

# veska_checked_files(out): the files named by SOURCES_FILE (one a line) or
# SOURCES (a|b|...) that exist under ROOT, normalized; generated files of the
# build (under BUILD) left out. Stops the script when there are none.
function(veska_checked_files out)
  if(SOURCES_FILE)
    file(STRINGS ${SOURCES_FILE} sources)
  else()
    string(REPLACE "|" ";" sources "${SOURCES}")
  endif()
  set(files)
  foreach(f ${sources})
    cmake_path(IS_PREFIX ROOT "${f}" NORMALIZE in_tree)
    set(generated FALSE)
    if(BUILD)
      cmake_path(IS_PREFIX BUILD "${f}" NORMALIZE generated)
    endif()
    if(in_tree AND NOT generated AND EXISTS "${f}")
      cmake_path(NORMAL_PATH f)
      list(APPEND files "${f}")
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "no files to check found under ${ROOT}")
  endif()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# veska_quoted_include(file name out): the file that #include "name" in file
# reads: beside the including file, else from ROOT, as the compiler looks;
# empty when there is neither.
function(veska_quoted_include file name out)
  cmake_path(GET file PARENT_PATH here)
  set(found "")
  foreach(base "${here}" "${ROOT}")
    set(candidate "${base}/${name}")
    cmake_path(NORMAL_PATH candidate)
    if(EXISTS "${candidate}")
      set(found "${candidate}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# veska_verdict(check found what where passed): with EXPECT, fails unless found
# equals it (the check's own test); else fails when anything was found
# ("check: <found> <what> <where>"), and says passed when nothing was.
function(veska_verdict check found what where passed)
  if(DEFINED EXPECT)
    if(NOT found EQUAL EXPECT)
      message(FATAL_ERROR "${check}: ${found} ${what} found, ${EXPECT} expected")
    endif()
  elseif(found GREATER 0)
    message(FATAL_ERROR "${check}: ${found} ${what} ${where}")
  else()
    message("${check}: ${passed}")
  endif()
endfunction()
