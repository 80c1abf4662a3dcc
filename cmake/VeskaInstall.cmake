# Install layout (GNUInstallDirs) and the Debian package (CPack).
# Included by the top-level CMakeLists before the targets are made.
include(GNUInstallDirs)
set(VESKA_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/veska95)
# The shipped folder as seen from the installed executable's folder.
file(RELATIVE_PATH VESKA_SHARE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/veska95)

# veska_install_program(): the program, its place of the shipped files and its version.
function(veska_install_program)
  target_compile_definitions(veska_core PRIVATE VESKA_SHARE_FROM_BIN="${VESKA_SHARE_FROM_BIN}")
  target_compile_definitions(veska PRIVATE VESKA_VERSION="${PROJECT_VERSION}")
  install(TARGETS veska95 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veska95)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Building Energy Data Laboratory")
set(CPACK_PACKAGE_CONTACT "Building Energy Data Laboratory <data-desk@veska95.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Explorer of a household energy survey's microdata")
set(CPACK_PACKAGE_DESCRIPTION
    "Ticks criteria in sixteen groups and estimates households, occupants, floorspace, energy consumption and expenditure by fuel and end use; stores, compares, charts and exports sets. Ships a synthetic demonstration survey.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by dpkg-shlibdeps: the SQLite driver (a plug-in) and the fonts the
# program's designed faces are mapped to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
