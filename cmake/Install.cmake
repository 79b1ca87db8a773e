# Installing the game like any desktop program: programs in bin/, content under share/portolan/,
# a menu entry with icons, AppStream metainfo and manual pages; and a Debian package from the same rules.
include(GNUInstallDirs)

set(PORTOLAN_APP_ID "io.github.portolan.portolan")
set(_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS portolan portolan-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/portolan)

install(FILES ${_packaging}/portolan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/content/Icons/portolan-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME portolan.png)
endforeach()
install(FILES ${_packaging}/portolan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${_packaging}/${PORTOLAN_APP_ID}.metainfo.xml ${_generated}/${PORTOLAN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_generated}/${PORTOLAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed as Debian expects them.
find_program(PORTOLAN_GZIP gzip REQUIRED)
set(_man_pages portolan.6 portolan-save.1)
if(TARGET portolan-cloud)
  list(APPEND _man_pages portolan-cloud.8)
endif()
set(_man_outputs)
foreach(page ${_man_pages})
  configure_file(${_packaging}/man/${page} ${_generated}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${_generated}/man/${page}.gz
                     COMMAND ${PORTOLAN_GZIP} -9nf -k ${_generated}/man/${page}
                     DEPENDS ${_generated}/man/${page} VERBATIM)
  list(APPEND _man_outputs ${_generated}/man/${page}.gz)
  string(REGEX MATCH "[0-9]$" _section ${page})
  install(FILES ${_generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
endforeach()
add_custom_target(portolan_man_pages ALL DEPENDS ${_man_outputs})

install(FILES ${_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${_packaging}/changelog ${_generated}/changelog @ONLY)
add_custom_command(OUTPUT ${_generated}/changelog.gz
                   COMMAND ${PORTOLAN_GZIP} -9nf -k ${_generated}/changelog
                   DEPENDS ${_generated}/changelog VERBATIM)
add_custom_target(portolan_changelog ALL DEPENDS ${_generated}/changelog.gz)
install(FILES ${_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The backend's service unit (not enabled on install) and a sample configuration.
if(TARGET portolan-cloud)
  # The unit names the program by its installed path, known only when installing (cpack installs to /usr).
  install(CODE "
    file(READ \"${_packaging}/portolan-cloud.service\" _unit)
    string(REPLACE \"@CMAKE_INSTALL_FULL_BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" _unit \"\${_unit}\")
    file(WRITE \"${_generated}/portolan-cloud.service\" \"\${_unit}\")")
  install(FILES ${_generated}/portolan-cloud.service DESTINATION lib/systemd/system)
  install(FILES ${_packaging}/portolan-cloud.conf DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# Debian package: `cpack -G DEB` in the build folder (scripts/package does it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME portolan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Sail tankers, container ships and cruise ships between 27 ports
and oil rigs, take jobs, steer into the marked berth and drop the anchor.
Fuel, hull damage, rescue, rain and thunder, a day-night clock, radar and
sea map, and a harbor with paint, lettering and flags.")
set(CPACK_PACKAGE_CONTACT "Portolan developers <portolan@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the "games" section for programs in /usr/games; ours live in /usr/bin like any desktop program.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from what the programs really link (dpkg-shlibdeps); the fonts and the
# OpenGL driver are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-font-awesome, fonts-wqy-microhei, libgl1-mesa-dri | libgl1")
include(CPack)
