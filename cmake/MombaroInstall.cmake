# What `cmake --install` puts where, and the Debian package cpack makes of it.
#
#   games/mombaro                    the command: starts the program in its data folder
#   libexec/mombaro/mombaro          the program
#   share/mombaro/                   SOUND, readme.txt, whatsnew.txt, manual/
#   share/doc/mombaro/               copyright, changelog.gz
#   share/icons/hicolor/, share/applications/, share/metainfo/, share/man/man6/mombaro.6.gz
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/MombaroStrings.cmake)

# Installing and packing take the program as built: they do not build every
# test first (build the program, or everything, before).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# A game's command goes where Debian keeps games (/usr/games, and
# /usr/local/games for a local install; both are on a user's PATH).
set(MOMBARO_INSTALL_GAMESDIR games CACHE STRING "Folder of the mombaro command, below the installation prefix")

set(MOMBARO_APP_ID org.example.mombaro)
set(MOMBARO_DATADIR ${CMAKE_INSTALL_DATADIR}/mombaro)
set(MOMBARO_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/mombaro)
set(MOMBARO_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/mombaro)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# The addresses (checked where they are set, src/app) as each file writes
# them. A control file's field and a changelog's signature take them as they
# are: the check leaves them one line with no space, quote or angle bracket.
string(REGEX REPLACE "^mailto:([^?]*).*$" "\\1" contact_email "${MOMBARO_CONTACT_ADDRESS}")
# The screenshot lies below the web site's address, without its query.
string(REGEX REPLACE "[?#].*$" "" web_folder "${MOMBARO_WEB_ADDRESS}")
string(REGEX REPLACE "/+$" "" web_folder "${web_folder}")
mombaro_xml_text(web_xml "${MOMBARO_WEB_ADDRESS}")
mombaro_xml_text(screenshot_xml "${web_folder}/screenshot.png")
mombaro_roff_text(web_roff "${MOMBARO_WEB_ADDRESS}")
mombaro_roff_text(contact_roff "${contact_email}")

# The launcher finds the program and the data from its own place, so an
# unpacked copy of the tree works wherever it lies.
file(RELATIVE_PATH MOMBARO_DATA_FROM_BIN /${MOMBARO_INSTALL_GAMESDIR} /${MOMBARO_DATADIR})
file(RELATIVE_PATH MOMBARO_PROGRAM_FROM_BIN /${MOMBARO_INSTALL_GAMESDIR} /${MOMBARO_PROGRAMDIR}/mombaro)
configure_file(${packaging}/mombaro.sh.in ${generated}/mombaro @ONLY)
configure_file(${packaging}/${MOMBARO_APP_ID}.desktop.in ${generated}/${MOMBARO_APP_ID}.desktop @ONLY)
configure_file(${packaging}/${MOMBARO_APP_ID}.metainfo.xml.in ${generated}/${MOMBARO_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
# The manual page names its data folder under the prefix it is installed
# under, known only then (cpack installs into /usr, `cmake --install` where it
# is told): the install script puts that in for ${prefix}.
configure_file(${packaging}/mombaro.6.in ${generated}/mombaro.6.in @ONLY)

install(TARGETS mombaro RUNTIME DESTINATION ${MOMBARO_PROGRAMDIR})
install(PROGRAMS ${generated}/mombaro DESTINATION ${MOMBARO_INSTALL_GAMESDIR})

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
install(FILES ${packaging}/copyright DESTINATION ${MOMBARO_DOCDIR})
# The manual page and the changelog, compressed as Debian keeps them.
configure_file(${packaging}/install_texts.cmake.in ${generated}/install_texts.cmake @ONLY)
install(SCRIPT ${generated}/install_texts.cmake)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mombaro)
set(CPACK_PACKAGE_VENDOR Farolli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of a handheld LCD game of a juggler catching pineapples")
# Each line of the long description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop simulator of a battery-powered handheld game with a segmented LCD\nscreen: a juggler on his barrel catches pineapples while flames come down\nthe sides.")
set(CPACK_PACKAGE_CONTACT "Farolli <${contact_email}>")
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
