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
  # The manual page, written from the program's --help text, and the package's
  # copyright file and changelog, compressed as Debian keeps them; made when
  # installing, so that a build of the program alone installs them too.
  set(man ${PROJECT_BINARY_DIR}/veska95.1.gz)
  set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DPROGRAM=$<TARGET_FILE:veska95> -DOUT=${man}
                  -DVERSION=${PROJECT_VERSION} -DDATE=2026-12-21 -P \"${VESKA_ROOT}/cmake/manpage.cmake\"
                  COMMAND_ERROR_IS_FATAL ANY)
                execute_process(COMMAND gzip -9nc \"${VESKA_ROOT}/data/package/changelog\"
                  OUTPUT_FILE ${changelog} COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${VESKA_ROOT}/data/package/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veska95)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Building Energy Data Laboratory")
set(CPACK_PACKAGE_CONTACT "Building Energy Data Laboratory <data-desk@veska95.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Explorer of a household energy survey's microdata")
# The long description's lines stay within 80 characters, as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ticks criteria in sixteen groups and estimates households, occupants,
floorspace, energy consumption and expenditure by fuel and end use, with
standard errors and reliability marks; stores, compares, charts,
cross-tabulates and exports sets. Ships a synthetic demonstration survey.")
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
