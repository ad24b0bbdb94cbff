# What `cmake --install` and the package put where. The binary finds its data from its own
# place (src/app/paths.cpp), so the tree works from any prefix and after being moved.
#
#   bin/orrery
#   share/orrery/content/            scenes, templates, texts
#   share/orrery/assets/             what the asset build makes (maps, pictures, fonts, credits)
#   share/orrery/tour.drive          the headless tour, `orrery drive .../tour.drive`
#   share/applications/ID.desktop, share/metainfo/ID.metainfo.xml
#   share/icons/hicolor/{scalable,NxN}/apps/ID.{svg,png}
#   share/man/man6/orrery.6.gz
#   share/doc/orrery/copyright       the code's licence and every shipped asset's origin

# One identifier for the desktop entry, the AppStream component and the icon: the package
# identifier the app reports, so that a listing and the installed app agree.
set(ORRERY_APP_ID "${ORRERY_PACKAGE_ID}")
set(ORRERY_DATADIR "${CMAKE_INSTALL_DATADIR}/orrery")
set(PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
string(SUBSTRING "${ORRERY_RELEASE_DATE}" 0 4 ORRERY_RELEASE_YEAR)

install(TARGETS orrery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${ORRERY_CONTENT_DIR}/" DESTINATION ${ORRERY_DATADIR}/content)
# Others' build steps make the assets; a build without them still installs and runs.
install(DIRECTORY "${ORRERY_ASSET_DIR}/" DESTINATION ${ORRERY_DATADIR}/assets OPTIONAL)
install(FILES scripts/tour.drive DESTINATION ${ORRERY_DATADIR})

configure_file(${PACKAGING_DIR}/orrery.desktop.in ${PACKAGING_OUT}/${ORRERY_APP_ID}.desktop @ONLY)
configure_file(${PACKAGING_DIR}/orrery.metainfo.xml.in
  ${PACKAGING_OUT}/${ORRERY_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/orrery.6.in ${PACKAGING_OUT}/orrery.6 @ONLY)
install(FILES ${PACKAGING_OUT}/${ORRERY_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/${ORRERY_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: drawn as SVG; the fixed sizes that some menus and docks still ask for are rendered
# from it at build time. Without rsvg-convert the scalable icon alone is installed.
install(FILES ${PACKAGING_DIR}/orrery.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORRERY_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(ORRERY_ICONS)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${PACKAGING_OUT}/icons/${size}x${size}/apps/${ORRERY_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGING_OUT}/icons/${size}x${size}/apps
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PACKAGING_DIR}/orrery.svg
      DEPENDS ${PACKAGING_DIR}/orrery.svg
      COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
    list(APPEND ORRERY_ICONS ${png})
  endforeach()
  add_custom_target(orrery_icons ALL DEPENDS ${ORRERY_ICONS})
  install(DIRECTORY ${PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    FILES_MATCHING PATTERN "*.png")
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the scalable icon is "
    "installed")
endif()

# The manual page and the changelog are installed compressed, as Debian's policy asks; -n keeps
# the output the same from build to build.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PACKAGING_OUT}/orrery.6.gz
  COMMAND ${GZIP} -9nc ${PACKAGING_OUT}/orrery.6 > ${PACKAGING_OUT}/orrery.6.gz
  DEPENDS ${PACKAGING_OUT}/orrery.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${PACKAGING_OUT}/changelog.gz
  COMMAND ${GZIP} -9nc ${PACKAGING_DIR}/changelog > ${PACKAGING_OUT}/changelog.gz
  DEPENDS ${PACKAGING_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(orrery_docs ALL DEPENDS ${PACKAGING_OUT}/orrery.6.gz ${PACKAGING_OUT}/changelog.gz)
install(FILES ${PACKAGING_OUT}/orrery.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file is made at install time, when the asset build has written credits.json;
# without it the file names the project's own parts only.
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\"
    -DCREDITS=${ORRERY_ASSET_DIR}/credits.json
    -DASSETS=${ORRERY_DATADIR}/assets
    -DOUT=${PACKAGING_OUT}/copyright
    -DHOMEPAGE=${PROJECT_HOMEPAGE_URL}
    -DYEAR=${ORRERY_RELEASE_YEAR}
    -P \"${CMAKE_SOURCE_DIR}/cmake/copyright.cmake\"
  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"making the copyright file failed\")
  endif()")
install(FILES ${PACKAGING_OUT}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
