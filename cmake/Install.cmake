# The desktop game as installed by `cmake --install` (and packed by `cpack -G DEB`): one
# self-contained tree in the layout desktop distributions expect.
#   bin/nursery                           the game; it finds ../share/nursery from its own folder
#   share/nursery/                        every asset it reads: the cooked sheets and sounds, and
#                                         the scenes, prefabs, animations, texts and font, copied
#   share/nursery/release.txt             marks the tree as a release (see below)
#   share/applications/, share/metainfo/  the menu entry and the AppStream metadata
#   share/icons/hicolor/<N>x<N>/apps/     the app icon, cooked from the game's art
# Only the game is installed: no tests, benchmarks or build tools.
#
# A build tree is a test build: the native bridge runs its test mode, as the test suite needs.
# The installed tree is a release: release.txt in its asset folder makes the desktop answer as
# a platform of its own (platform/DesktopNativeLayer.h). The same binary is both; which one it
# is follows from the assets it runs with, so nothing is compiled in for the install.
include(GNUInstallDirs)
set(NURSERY_APP_ID org.nursery.game)
set(NURSERY_VERSION 1.0.0)
set(_data ${CMAKE_INSTALL_DATADIR}/nursery)
set(_dist ${CMAKE_SOURCE_DIR}/dist/linux)

install(TARGETS nursery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# the source assets but the art, which the game reads only as cooked sheets
file(GLOB _source_assets LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
list(REMOVE_ITEM _source_assets ${CMAKE_SOURCE_DIR}/assets/art)
foreach(entry ${_source_assets})
  if(IS_DIRECTORY ${entry})
    install(DIRECTORY ${entry} DESTINATION ${_data})
  else()
    install(FILES ${entry} DESTINATION ${_data})
  endif()
endforeach()
# the cooked assets (the cookers' stamp files stay behind)
install(DIRECTORY ${NURSERY_ASSET_OUT}/sheets ${NURSERY_ASSET_OUT}/sounds DESTINATION ${_data}
        PATTERN ".*" EXCLUDE)
install(FILES ${_dist}/release.txt DESTINATION ${_data})
install(FILES ${_dist}/${NURSERY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_dist}/${NURSERY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${NURSERY_ICON_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# cpack -G DEB: the libraries the game links are found by dpkg-shlibdeps, not listed here
set(CPACK_PACKAGE_NAME nursery)
set(CPACK_PACKAGE_VERSION ${NURSERY_VERSION})
set(CPACK_PACKAGE_VENDOR "The Nursery developers")
set(CPACK_PACKAGE_CONTACT "The Nursery developers <nursery@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "baby-care game for small children")
set(CPACK_PACKAGE_DESCRIPTION
    "The child looks after a baby through short care games: bedtime, meals, toys on shelves and a lullaby.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(NURSERY_TESTS AND NOT NURSERY_SANITIZE)  # the release build's tree is what gets packed
  enable_testing()
  # the installed game and the package's, each played away from this tree
  foreach(mode install deb)
    add_test(NAME installed_game_plays_from_${mode}
             COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DBUILD=${CMAKE_BINARY_DIR}
                     -DSOURCE=${CMAKE_SOURCE_DIR} -DCMAKE=${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
                     -P ${CMAKE_SOURCE_DIR}/tests/tools/installed_game.cmake)
    set_tests_properties(installed_game_plays_from_${mode} PROPERTIES
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy" SKIP_REGULAR_EXPRESSION "check skipped")
  endforeach()
  # the menu entry and the metainfo as desktops read them
  add_test(NAME installed_desktop_entry_validates
           COMMAND sh -c "command -v desktop-file-validate >/dev/null || { echo 'check skipped: no desktop-file-validate (desktop-file-utils)'; exit 0; }; desktop-file-validate \"$0\""
                   ${_dist}/${NURSERY_APP_ID}.desktop)
  add_test(NAME installed_metainfo_validates
           COMMAND sh -c "if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net \"$0\"; elif command -v appstream-util >/dev/null; then appstream-util validate-relax --nonet \"$0\"; else echo 'check skipped: no appstreamcli (appstream)'; fi"
                   ${_dist}/${NURSERY_APP_ID}.metainfo.xml)
  set_tests_properties(installed_desktop_entry_validates installed_metainfo_validates PROPERTIES
                       SKIP_REGULAR_EXPRESSION "check skipped")
endif()
