# Installing and packaging: the program, its desktop entry, icons in the hicolor theme, AppStream
# metainfo and a manual page, with GNU's folder names under any prefix; `make package` wraps the
# same files in a .deb.
# A package's documents go under its own lower-case name.
set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/blinkshot)

install(TARGETS blinkshot RUNTIME DESTINATION ${BLINKSHOT_INSTALL_GAMESDIR})
# One identity: the desktop entry, the metainfo and the icon are named by the AppStream id, which
# the program also gives the desktop as its Wayland app id. The desktop entry and the metainfo
# carry their translations, put into the templates filled in here (cmake/Translations.cmake).
set(appid ${BLINKSHOT_APP_ID})
configure_file(dist/blinkshot.desktop.in dist/${appid}.desktop.in @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${appid}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES assets/blinkshot-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${appid}.png)
endforeach()
install(FILES assets/blinkshot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${appid}.svg)

# The metainfo and the manual page name the version and the web address the program shows.
configure_file(dist/blinkshot.metainfo.xml.in dist/${appid}.metainfo.xml.in @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${appid}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(dist/blinkshot.6.in dist/blinkshot.6 @ONLY)
add_custom_command(OUTPUT dist/blinkshot.6.gz
  COMMAND gzip -9 -n -c dist/blinkshot.6 > dist/blinkshot.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/dist/blinkshot.6)
add_custom_target(blinkshot_manual ALL DEPENDS dist/blinkshot.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/blinkshot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian wants a copyright file and a changelog beside every package's documentation.
configure_file(dist/copyright.in dist/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright DESTINATION ${docdir})
add_custom_command(OUTPUT dist/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/dist/changelog > dist/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog)
add_custom_target(blinkshot_changelog ALL DEPENDS dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blinkshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Blinkshot developers")
set(CPACK_PACKAGE_CONTACT "The Blinkshot developers <blinkshot@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-reflex game: click a small, faint block")
set(CPACK_PACKAGE_DESCRIPTION "Blinkshot is a small mouse-reflex game. A 17 by 17 pixel block in low
contrast waits on the window; click it as often as you can in fifteen
seconds while it jumps after every click. Every finished game is stored,
and a graph shows the last 50 scores and the average of all of them.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BLINKSHOT_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the windows ask for come from these packages, through the program's own font rules;
# Qt's X11 and Wayland back ends are packaged apart from its libraries.
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/font-packages font_packages REGEX "^[^#]")
list(JOIN font_packages ", " font_packages)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ${font_packages}")
# The Japanese translation's glyphs come from a CJK face; a desktop set up for Japanese has one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
