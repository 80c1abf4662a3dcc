# The layers as the build states them.
#
# veska_check_core_links(allowed...): stops the configure when veska_core links
# anything else (a window library would hand widgets to the rules).
function(veska_check_core_links)
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs veska_core ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(lib ${libs})
      # Links made from a folder's CMakeLists.txt carry markers of that folder.
      if(lib MATCHES "^::@")
        continue()
      endif()
      if(NOT lib IN_LIST ARGN)
        message(FATAL_ERROR "veska_core may link only ${ARGN}; it links ${lib}")
      endif()
    endforeach()
  endforeach()
endfunction()

# veska_layers_test(): the ctest check "layers" over every file of veska_core,
# and "layers_check" that the check itself reports each kind of wrong include;
# "panels" that no file of the window library outside app/ includes app/, and
# "panels_check" that the check finds such includes in its sample files;
# "cycles" that the core's folders include each other in one direction only,
# and "cycles_check" that the check finds the cycles of its sample folders.
function(veska_layers_test)
  set(list ${veska95_BINARY_DIR}/veska_core_sources.txt)
  file(GENERATE OUTPUT ${list} CONTENT "$<JOIN:$<TARGET_PROPERTY:veska_core,SOURCES>,\n>\n")
  # The module folders of Qt Core and Qt Sql: the Qt headers a core file may include.
  get_target_property(qt_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(qt_sql_dirs Qt6::Sql INTERFACE_INCLUDE_DIRECTORIES)
  set(qt_dirs)
  foreach(d ${qt_core_dirs} ${qt_sql_dirs})
    if(d MATCHES "/Qt(Core|Sql)$")
      list(APPEND qt_dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qt_dirs)
  string(REPLACE ";" "|" qt_dirs "${qt_dirs}")
  set(script ${VESKA_ROOT}/cmake/CheckLayers.cmake)
  add_test(NAME layers COMMAND ${CMAKE_COMMAND}
    -DROOT=${VESKA_ROOT} -DBUILD=${veska95_BINARY_DIR} -DSOURCES_FILE=${list} "-DQT_DIRS=${qt_dirs}" -P ${script})
  set(fixture ${VESKA_ROOT}/tests/layers)
  add_test(NAME layers_check COMMAND ${CMAKE_COMMAND}
    -DROOT=${fixture} "-DSOURCES=${fixture}/core/rules.cpp|${fixture}/core/rules.h"
    "-DQT_DIRS=${qt_dirs}" -DEXPECT=6 -P ${script})

  set(window_list ${veska95_BINARY_DIR}/veska_sources.txt)
  file(GENERATE OUTPUT ${window_list} CONTENT "$<JOIN:$<TARGET_PROPERTY:veska,SOURCES>,\n>\n")
  set(panels ${VESKA_ROOT}/cmake/CheckPanels.cmake)
  add_test(NAME panels COMMAND ${CMAKE_COMMAND}
    -DROOT=${VESKA_ROOT} -DBUILD=${veska95_BINARY_DIR} -DSOURCES_FILE=${window_list} -P ${panels})
  add_test(NAME panels_check COMMAND ${CMAKE_COMMAND}
    -DROOT=${fixture} "-DSOURCES=${fixture}/panel/view_ui.cpp|${fixture}/kit/box.h|${fixture}/app/mainwindow.h"
    -DEXPECT=2 -P ${panels})

  # Left out: survey/shownewset.cpp asks the estimation's one pass for the rows
  # of Show New Set, while the estimation reads the survey through survey/'s
  # access layer (database, raw file, grid layout).
  set(cycles ${VESKA_ROOT}/cmake/CheckFolderCycles.cmake)
  add_test(NAME cycles COMMAND ${CMAKE_COMMAND}
    -DROOT=${VESKA_ROOT} -DBUILD=${veska95_BINARY_DIR} -DSOURCES_FILE=${list} "-DALLOW=survey>estimation" -P ${cycles})
  set(sample ${fixture}/cycles)
  set(sample_files "${sample}/alpha/a.h|${sample}/beta/b.h|${sample}/beta/b2.h|${sample}/gamma/c.h|${sample}/delta/d.cpp")
  add_test(NAME cycles_check COMMAND ${CMAKE_COMMAND}
    -DROOT=${sample} "-DSOURCES=${sample_files}" -DEXPECT=4 -P ${cycles})
endfunction()
