# What `cmake --install` lays out and what `cpack -G DEB` (scripts/package) wraps: the program as
# bin/<name>, its assets as share/<name>/ (the program looks for them there, relative to itself),
# the desktop entry, the icons drawn by make_sprites and the AppStream metadata. Preferences are
# never installed: the program writes them in the player's own preference folder.
set(GAME_APP_ID ${GAME_PACKAGE_ID})

install(PROGRAMS $<TARGET_FILE:game> DESTINATION bin RENAME ${GAME_DATA_NAME})
install(DIRECTORY assets/ DESTINATION share/${GAME_DATA_NAME} PATTERN "*.md" EXCLUDE)
install(FILES dist/linux/${GAME_APP_ID}.desktop DESTINATION share/applications)
configure_file(dist/linux/${GAME_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${GAME_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${GAME_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 64 128 192 256 512)
  install(FILES dist/icons/${GAME_DATA_NAME}-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${GAME_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME ${GAME_DATA_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ring Breaker developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade puzzle game: shoot your way out of the rings")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "arcade puzzle game: shoot your way out of the rings
 In the middle of each level a launcher turns on its own and every tap fires one
 bullet. Crush a ball to break the lethal lines joined to it, then send a bullet
 out through the gap. 130 levels; texts in English and Turkish.")
set(CPACK_PACKAGE_CONTACT "The Ring Breaker developers <maintainers@ringbreaker.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the program links decide the dependencies (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
