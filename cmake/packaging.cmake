# Installing the desktop game and packaging it as a .deb.
#
#   cmake --install build --prefix DIR    bin/kembrik, its pictures in
#                                          share/kembrik, menu entry, icons,
#                                          AppStream metainfo and man page
#   cpack --config build/CPackConfig.cmake -B DIR    the same as a .deb
#
# Installed, the game finds its pictures relative to its own binary, so any
# prefix works; see src/app/sdl/data_folders.h.

include(GNUInstallDirs)

# The day of this version, for the metainfo's release and the man page.
set(KEMBRIK_RELEASE_DATE 2026-12-18)
set(KEMBRIK_APP_ID com.velmora.kembrik)

target_compile_definitions(kembrik PRIVATE KEMBRIK_VERSION="${PROJECT_VERSION}")

set(PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PACKAGING_SRC}/${KEMBRIK_APP_ID}.metainfo.xml.in
               ${PACKAGING_OUT}/${KEMBRIK_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_SRC}/kembrik.6.in ${PACKAGING_OUT}/kembrik.6 @ONLY)

install(TARGETS kembrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KEMBRIK_ART_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kembrik)
install(FILES ${PACKAGING_SRC}/${KEMBRIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/${KEMBRIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KEMBRIK_THEME_ICONS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PACKAGING_OUT}/kembrik.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kembrik)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <kembrik@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: protect your planet with a power sling")
set(CPACK_PACKAGE_DESCRIPTION
    "Drag the ball down in the power sling, let go, and shoot the enemy ships \
before they reach your slingshot. Power-up capsules give special shots, power \
tabs give barriers and time stops, and the best ten games go into a high-score \
table.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries the game, not its debugging symbols (under a third the size).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries from what the binary links; the fonts the game asks
# fontconfig for by the names it was drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
include(CPack)
