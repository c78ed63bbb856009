# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs: the program, its desktop entry and its icon,
# under /usr, with the shared libraries it needs as dependencies (read by
# dpkg-shlibdeps from the binary).
set(CPACK_PACKAGE_NAME tavelin)
set(CPACK_PACKAGE_VENDOR "Tavelin")
set(CPACK_PACKAGE_CONTACT "Tavelin <packages@tavelin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard launcher for X11 desktops")
set(CPACK_PACKAGE_DESCRIPTION
  "A global chord brings up a small floating window; a short key sequence typed into it opens or focuses an application, runs a command, hands a command to a terminal or moves the window in front. Bindings live in one hand-editable JSON file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The house font from the desktop's own files; without them the copy inside
# the program is used.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-jetbrains-mono)
include(CPack)
