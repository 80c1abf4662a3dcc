# cmake -DROOT=<source root> [-DBUILD=<build folder>] -DSOURCES_FILE=<list, one file a line> | -DSOURCES=<a|b|...>
#       [-DALLOW=<from>to|...>] [-DEXPECT=<n>] -P CheckFolderCycles.cmake
#
# Checks that the core's folders include each other in one direction only: from
# the quoted includes between the given files, a folder that includes another
# folder which, through any others, includes the first is a cycle. Lists each
# include of a folder that lies on a cycle, with the way back, then fails. ALLOW
# names folder includes ("survey>estimation") left out of the graph. With EXPECT,
# succeeds exactly when that many such includes are found (the check's own test).
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/CheckedFiles.cmake)
string(REPLACE "|" ";" allowed "${ALLOW}")

# The files checked (generated files of the build are not).
veska_checked_files(files)

function(folder_of file out)
  file(RELATIVE_PATH rel "${ROOT}" "${file}")
  string(REGEX REPLACE "/.*" "" top "${rel}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

# The folder graph: edges "from>to", each with the first include that makes it.
set(edges)
set(folders)
foreach(f ${files})
  folder_of("${f}" from)
  list(APPEND folders "${from}")
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    veska_quoted_include("${f}" "${name}" found)
    if(NOT found OR NOT found IN_LIST files)
      continue()
    endif()
    folder_of("${found}" to)
    if(to STREQUAL from OR "${from}>${to}" IN_LIST allowed OR "${from}>${to}" IN_LIST edges)
      continue()
    endif()
    list(APPEND edges "${from}>${to}")
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    set(example_${from}_${to} "${rel} includes \"${name}\"")
    list(APPEND next_${from} "${to}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

# For each edge from>to: a way from `to` back to `from`, breadth first.
set(found_cycles 0)
foreach(edge ${edges})
  string(REPLACE ">" ";" ends "${edge}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  set(queue "${to}")
  set(seen "${to}")
  set(way_${to} "${to}")
  set(back "")
  while(queue)
    list(POP_FRONT queue at)
    if(at STREQUAL from)
      set(back "${way_${at}}")
      break()
    endif()
    foreach(n ${next_${at}})
      if(NOT n IN_LIST seen)
        list(APPEND seen "${n}")
        list(APPEND queue "${n}")
        set(way_${n} "${way_${at}} -> ${n}")
      endif()
    endforeach()
  endwhile()
  if(back)
    message("cycles: ${from}/ includes ${to}/ (${example_${from}_${to}}); the way back: ${back}")
    math(EXPR found_cycles "${found_cycles} + 1")
  endif()
endforeach()

list(LENGTH folders n)
veska_verdict(cycles ${found_cycles} "folder includes on a cycle" "among the ${n} folders"
              "the ${n} folders include each other in one direction only")
