# The Debian package, made from an installed build with CPack: `cpack -G DEB` in a build
# configured with -DCMAKE_INSTALL_PREFIX=/usr (as `make package` does), so that the paths the
# manual page names are the package's.

set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orrery developers")
set(CPACK_PACKAGE_CONTACT "The Orrery developers <orrery@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explore the solar system: the sun, planets, moons and more")
set(CPACK_PACKAGE_DESCRIPTION "An offline guide to the solar system for readers young and old.
It opens on a main menu from which the reader enters one of six topics:
the solar system as a whole, the planets, the moons, the small bodies,
the regions beyond the planets and the sun. Every body has reading
panels (in depth, facts, questions and answers, ten things) and 3D
models that spin, turn when dragged and zoom. A headless driver,
`orrery drive`, runs the app from a script and prints what it does.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links, with the versions it needs, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Links (rating, the store's page) are handed to xdg-open; without it they are only logged.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# Files the package owns are root's whatever the build machine's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "The package installs to /usr, but the manual page names paths under "
    "${CMAKE_INSTALL_PREFIX}: configure with -DCMAKE_INSTALL_PREFIX=/usr to package")
endif()

include(CPack)
