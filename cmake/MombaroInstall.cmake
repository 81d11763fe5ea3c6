# What `cmake --install` puts where, and the Debian package cpack makes of it.
#
#   bin/mombaro                      the command: starts the program in its data folder
#   libexec/mombaro/mombaro          the program
#   share/mombaro/                   SOUND, readme.txt, whatsnew.txt, manual/
#   share/icons/hicolor/, share/applications/, share/metainfo/, share/man/man6/
include(GNUInstallDirs)

# Installing and packing take the program as built: they do not build every
# test first (build the program, or everything, before).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(MOMBARO_APP_ID org.example.mombaro)
set(MOMBARO_DATADIR ${CMAKE_INSTALL_DATADIR}/mombaro)
set(MOMBARO_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/mombaro)
set(MOMBARO_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/mombaro)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# The launcher finds the program and the data from its own place, so an
# unpacked copy of the tree works wherever it lies.
file(RELATIVE_PATH MOMBARO_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${MOMBARO_DATADIR})
file(RELATIVE_PATH MOMBARO_PROGRAM_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${MOMBARO_PROGRAMDIR}/mombaro)
configure_file(${packaging}/mombaro.sh.in ${generated}/mombaro @ONLY)
configure_file(${packaging}/${MOMBARO_APP_ID}.desktop.in ${generated}/${MOMBARO_APP_ID}.desktop @ONLY)
configure_file(${packaging}/${MOMBARO_APP_ID}.metainfo.xml.in ${generated}/${MOMBARO_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/mombaro.6.in ${generated}/mombaro.6 @ONLY)

install(TARGETS mombaro RUNTIME DESTINATION ${MOMBARO_PROGRAMDIR})
install(PROGRAMS ${generated}/mombaro DESTINATION ${CMAKE_INSTALL_BINDIR})

set(assets ${PROJECT_SOURCE_DIR}/assets)
install(DIRECTORY ${assets}/SOUND DESTINATION ${MOMBARO_DATADIR} FILES_MATCHING PATTERN "*.WAV")
install(FILES ${assets}/readme.txt ${assets}/whatsnew.txt DESTINATION ${MOMBARO_DATADIR})
install(DIRECTORY ${assets}/manual DESTINATION ${MOMBARO_DATADIR})

# The icons the art generator draws.
foreach(size 16 32 48 64 128 256)
  install(FILES ${assets}/icons/mombaro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME mombaro.png)
endforeach()
install(FILES ${assets}/icons/mombaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${generated}/${MOMBARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${MOMBARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/mombaro.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package.
string(REGEX REPLACE "^mailto:" "" contact "${MOMBARO_CONTACT_ADDRESS}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mombaro)
set(CPACK_PACKAGE_VENDOR Farolli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of a handheld LCD game of a juggler catching pineapples")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop simulator of a battery-powered handheld game with a segmented LCD screen: a juggler on his barrel catches pineapples while flames come down the sides.")
set(CPACK_PACKAGE_CONTACT "Farolli <${contact}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MOMBARO_WEB_ADDRESS}")
# The libraries come from what the program links; the rest is loaded at run
# time: SDL2 (when the sound starts), Qt's X11 platform plugin and the fonts
# the windows ask for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= ${SDL2_VERSION}), qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
