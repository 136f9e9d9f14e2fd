# `cmake --install` lays out a standard tree under the prefix:
#   bin/twofold, bin/twofold-levels        the game and the level validator
#   share/twofold/assets/                  the content, found relative to bin/ (app/InstallLayout.h)
#   share/applications/twofold.desktop     the desktop entry
#   share/icons/hicolor/128x128/apps/      the icon (drawn by tools/make_icons.py --app-icon)
#   share/man/man6/twofold.6               the manual page
#   share/doc/twofold/                     README.md
# and CPack makes a .deb and a .tar.gz of it (cpack --preset release, or cpack in a build folder).

install(TARGETS twofold twofold-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${TWOFOLD_INSTALL_ASSETS_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/twofold.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/twofold.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/twofold.6 ${PROJECT_BINARY_DIR}/packaging/twofold.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/twofold.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME twofold)
set(CPACK_PACKAGE_VENDOR "Twofold developers")
set(CPACK_PACKAGE_CONTACT "Twofold developers <twofold@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Roll the ball, double its number, reach the hole of its value")
set(CPACK_PACKAGE_DESCRIPTION
    "A ball carrying a power of two rolls down a road over water: steer it into balls of its own value to double it, keep it off the traps and drop it into the hole of its number at the goal.")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages come from dpkg-shlibdeps; the font is opened by path at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
