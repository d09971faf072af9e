# Installing the desktop game and packaging it as a .deb.
#
#   cmake --install build --prefix DIR    bin/kembrik and bin/kembrik-sim, the
#                                          pictures in share/kembrik, menu
#                                          entries, the recordings' MIME type,
#                                          icons, AppStream metainfo, man pages
#   cpack --config build/CPackConfig.cmake -B DIR    the same as a .deb, laid
#                                          out as Debian's policy asks
#                                          (packaging/deb_layout.cmake)
#
# Installed, the game finds its pictures relative to its own binary, so any
# prefix works; see src/app/sdl/data_folders.h.

include(GNUInstallDirs)

# The day of this version, for the metainfo's release, the man pages and the
# package's changelog.
set(KEMBRIK_RELEASE_DATE 2026-12-18)
set(KEMBRIK_RELEASE_DAY "Fri, 18 Dec 2026")
set(KEMBRIK_APP_ID com.velmora.kembrik)

target_compile_definitions(kembrik PRIVATE KEMBRIK_VERSION="${PROJECT_VERSION}")

set(PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PACKAGING_SRC}/${KEMBRIK_APP_ID}.metainfo.xml.in
               ${PACKAGING_OUT}/${KEMBRIK_APP_ID}.metainfo.xml @ONLY)
foreach(page kembrik kembrik-sim)
  configure_file(${PACKAGING_SRC}/${page}.6.in ${PACKAGING_OUT}/${page}.6 @ONLY)
  install(FILES ${PACKAGING_OUT}/${page}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

# The metainfo's screenshots, made by the runner at build time into
# build/screenshots/ (for the home page the metainfo names): the title with
# its table, and the bot's game under way; at twice the window's size, as
# software centres want them no smaller. The plain build makes them; a
# sanitizer or fuzzing build has no need to.
if(NOT KEMBRIK_SANITIZE AND NOT KEMBRIK_FUZZ)
  set(KEMBRIK_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
  set(shot_work ${KEMBRIK_SCREENSHOT_DIR}/run)
  add_custom_command(
    OUTPUT ${KEMBRIK_SCREENSHOT_DIR}/title.png ${KEMBRIK_SCREENSHOT_DIR}/play.png
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_work}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shot_work}
    COMMAND ${CMAKE_COMMAND} -E copy ${KEMBRIK_ART_FILES} ${shot_work}
    COMMAND ${CMAKE_COMMAND} -E chdir ${shot_work} $<TARGET_FILE:kembrik-sim> --clock 3 --frames 90
            --shot 90:title.bmp
    COMMAND ${CMAKE_COMMAND} -E chdir ${shot_work} $<TARGET_FILE:kembrik-sim> --clock 7 --bot
            --frames 1500 --shot 1500:play.bmp
    COMMAND kembrik_gen_screenshots 2 ${shot_work}/title.bmp ${KEMBRIK_SCREENSHOT_DIR}/title.png
            ${shot_work}/play.bmp ${KEMBRIK_SCREENSHOT_DIR}/play.png
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${shot_work}
    DEPENDS kembrik-sim kembrik_gen_screenshots ${KEMBRIK_ART_FILES}
    COMMENT "Screenshots for the metainfo"
    VERBATIM)
  add_custom_target(kembrik_screenshots ALL DEPENDS ${KEMBRIK_SCREENSHOT_DIR}/title.png)
endif()

# The verifier ships with the game: anyone can check a high score.
install(TARGETS kembrik kembrik-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KEMBRIK_ART_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kembrik)
install(FILES ${PACKAGING_SRC}/${KEMBRIK_APP_ID}.desktop
              ${PACKAGING_SRC}/${KEMBRIK_APP_ID}.replay.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_SRC}/${KEMBRIK_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KEMBRIK_APP_ID}.xml)
install(FILES ${PACKAGING_OUT}/${KEMBRIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KEMBRIK_THEME_ICONS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kembrik)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <kembrik@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: protect your planet with a power sling")
# Lines under 80 characters, as the package's description is shown.
set(CPACK_PACKAGE_DESCRIPTION
    "Drag the ball down in the power sling, let go, and shoot the enemy ships
before they reach your slingshot. Power-up capsules give special shots, power
tabs give barriers and time stops, and the best ten games go into a
high-score table. Every game is recorded: kembrik --replay shows it again and
kembrik-sim --verify checks the score it claims.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries the game, not its debugging symbols (under a third the size).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries from what the binary links; the fonts the game asks
# fontconfig for by the names it was drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
configure_file(${PACKAGING_SRC}/changelog.in ${PACKAGING_OUT}/changelog @ONLY)
# Games in /usr/games, compressed man pages, the copyright file and changelog.
set(CPACK_KEMBRIK_PACKAGING_DIR ${PACKAGING_SRC})
set(CPACK_KEMBRIK_CHANGELOG ${PACKAGING_OUT}/changelog)
set(CPACK_PRE_BUILD_SCRIPTS ${PACKAGING_SRC}/deb_layout.cmake)
include(CPack)
