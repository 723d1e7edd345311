# Installing the game like any Linux game, and the Debian package made from that install.
# Included by the top-level CMakeLists.txt after the game, its data and the asset generator.
#
#   games/vexalith                    the launcher: prepares the player's game directory, runs the game
#   libexec/vexalith/vexlo            the game itself, which works in its current directory
#   share/vexalith/demo_data/         every generated asset, read-only and shared
#   share/applications, metainfo, icons/hicolor, man/man6, doc/vexalith
include(GNUInstallDirs)

# Games go to games/ beside bin/, as Debian and the FHS want (/usr/games, /usr/local/games are on
# the PATH of Debian's logins).
set(VEXLO_GAMES_DIR games CACHE STRING "Where the launcher goes, relative to the install prefix")
set(VEXLO_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/vexalith)
set(VEXLO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vexalith)
set(VEXLO_APP_ID org.vexalith.Vexalith)

# The launcher finds the game and its data relative to itself, so any prefix works.
file(RELATIVE_PATH LAUNCHER_TO_GAME /${VEXLO_GAMES_DIR} /${VEXLO_LIBEXEC_DIR})
file(RELATIVE_PATH LAUNCHER_TO_DATA /${VEXLO_GAMES_DIR} /${VEXLO_DATA_DIR})
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexalith.in ${PACKAGING_OUT}/vexalith @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vexalith.6 ${PACKAGING_OUT}/vexalith.6 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${VEXLO_APP_ID}.metainfo.xml
    ${PACKAGING_OUT}/${VEXLO_APP_ID}.metainfo.xml @ONLY)

# The menu icons, painted by the asset generator from the same gem as the window icon.
set(DESKTOP_ICONS ${GENERATED_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${DESKTOP_ICONS}/.stamp
    COMMAND assetgen --desktop-icons ${DESKTOP_ICONS}
    COMMAND ${CMAKE_COMMAND} -E touch ${DESKTOP_ICONS}/.stamp
    DEPENDS assetgen
    COMMENT "Painting the desktop icons")
add_custom_target(desktop_icons ALL DEPENDS ${DESKTOP_ICONS}/.stamp)

# The manual page and the changelog go compressed, as Debian's policy asks; -n keeps the
# package the same from build to build.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PACKAGING_OUT}/vexalith.6.gz ${PACKAGING_OUT}/changelog.gz
    COMMAND ${GZIP} -9n -c ${PACKAGING_OUT}/vexalith.6 > ${PACKAGING_OUT}/vexalith.6.gz
    COMMAND ${GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${PACKAGING_OUT}/changelog.gz
    DEPENDS ${PACKAGING_OUT}/vexalith.6 ${CMAKE_CURRENT_LIST_DIR}/changelog
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(packaging_docs ALL DEPENDS ${PACKAGING_OUT}/vexalith.6.gz ${PACKAGING_OUT}/changelog.gz)

# Everything of the game goes into the component "game"; the score service stays out of it.
install(TARGETS vexlo RUNTIME DESTINATION ${VEXLO_LIBEXEC_DIR} COMPONENT game)
# The whole generated folder, whatever the generator writes into it.
install(DIRECTORY ${GAME_DIR}/demo_data/ DESTINATION ${VEXLO_DATA_DIR}/demo_data COMPONENT game
    PATTERN .stamp EXCLUDE PATTERN Settings.txt EXCLUDE)
install(PROGRAMS ${PACKAGING_OUT}/vexalith DESTINATION ${VEXLO_GAMES_DIR} COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VEXLO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PACKAGING_OUT}/${VEXLO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${DESKTOP_ICONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game
    PATTERN .stamp EXCLUDE)
install(FILES ${PACKAGING_OUT}/vexalith.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PACKAGING_OUT}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexalith COMPONENT game)

# The score service, in a package of its own: the program, its systemd unit, its system user and
# data folder (sysusers.d, tmpfiles.d), its flags in /etc/default, a manual page and a sample nginx
# site. Laid out for the package's /usr (the unit names /usr/sbin/vexlo-scores), so these files
# stay out of a plain `cmake --install`; `cmake --install build --component scores` installs them
# alone.
set(SCORES_PACKAGING ${CMAKE_CURRENT_LIST_DIR}/vexlo-scores)
if(VEXLO_BUILD_SERVICE)
configure_file(${SCORES_PACKAGING}/vexlo-scores.8 ${PACKAGING_OUT}/vexlo-scores.8 @ONLY)
add_custom_command(OUTPUT ${PACKAGING_OUT}/vexlo-scores.8.gz
    COMMAND ${GZIP} -9n -c ${PACKAGING_OUT}/vexlo-scores.8 > ${PACKAGING_OUT}/vexlo-scores.8.gz
    DEPENDS ${PACKAGING_OUT}/vexlo-scores.8
    COMMENT "Compressing the score service's manual page")
add_custom_target(scores_packaging_docs ALL DEPENDS ${PACKAGING_OUT}/vexlo-scores.8.gz)
install(TARGETS vexlo-scores RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT scores
    EXCLUDE_FROM_ALL)
install(FILES ${SCORES_PACKAGING}/vexlo-scores.service DESTINATION lib/systemd/system
    COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${SCORES_PACKAGING}/sysusers.conf DESTINATION lib/sysusers.d
    RENAME vexlo-scores.conf COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${SCORES_PACKAGING}/tmpfiles.conf DESTINATION lib/tmpfiles.d
    RENAME vexlo-scores.conf COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${SCORES_PACKAGING}/default DESTINATION /etc/default RENAME vexlo-scores
    COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${PACKAGING_OUT}/vexlo-scores.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
    COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PACKAGING_OUT}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexlo-scores COMPONENT scores EXCLUDE_FROM_ALL)
install(FILES ${SCORES_PACKAGING}/nginx-site.conf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexlo-scores/examples COMPONENT scores EXCLUDE_FROM_ALL)
endif() # VEXLO_BUILD_SERVICE

# The Debian packages: `cpack -G DEB` in the build folder makes both, vexalith_<version>_amd64.deb
# (component "game") and vexlo-scores_<version>_amd64.deb (component "scores"). CPack over the
# install rules above rather than a debian/ folder: one set of rules serves `cmake --install` and
# the packages, and a distribution's own debian/ can take the same rules (dh's cmake build,
# `cmake --install --component`) with no second copy of the layout to keep in step.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexalith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vexalith developers")
set(CPACK_PACKAGE_CONTACT "The Vexalith developers <games@vexalith.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
if(VEXLO_BUILD_SERVICE)
    list(APPEND CPACK_COMPONENTS_ALL scores)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vexalith.example.org/")

# The game's dependencies are the Debian 12 packages of the libraries it links, the GL library
# SDL opens at run time, libcurl, which the game opens at its first upload, and the fonts it
# draws its text with. Listed by hand so that the package is the same on every build machine; the
# package test checks that every library the game links is covered. The long description's lines stay within 80 characters.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vexalith)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libopengl0, \
libgl1, libopenal1, libalut0, libfreetype6, libcurl4, fonts-liberation2")
set(CPACK_DEBIAN_GAME_DESCRIPTION "3-D gem puzzle: turn a cube of gems, shatter groups of one colour
Turn a 5 x 5 x 5 cube of gems, click a group of touching gems of
one colour to select it and click again to shatter it; the rest of the
cube falls in towards its centre. Five modes, among them Zozo Zara behind
a ship's cannon, local high-score tables and an optional online table.")

# The service's library dependencies come from dpkg-shlibdeps: its HTTP and database libraries
# may change without a change here. Its system user is made by systemd-sysusers in postinst.
set(CPACK_DEBIAN_SCORES_PACKAGE_NAME vexlo-scores)
set(CPACK_DEBIAN_SCORES_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SCORES_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SCORES_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers | systemd-sysusers")
set(CPACK_DEBIAN_SCORES_PACKAGE_CONTROL_EXTRA ${SCORES_PACKAGING}/postinst ${SCORES_PACKAGING}/prerm
    ${SCORES_PACKAGING}/postrm ${SCORES_PACKAGING}/conffiles)
set(CPACK_DEBIAN_SCORES_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SCORES_DESCRIPTION "online score table of the game Vexalith
The service the game Vexalith uploads its scores to, with pages for new
user names and the ten best scores of each game type. It keeps its scores
in SQLite or PostgreSQL, runs as a system user under a hardened systemd
unit, takes its flags from /etc/default/vexlo-scores, and comes with a
sample nginx site to serve it behind a proxy.")
include(CPack)

# The installed tree under Xvfb is an end-to-end test (tests/e2e/installed_game.sh); the package
# needs no display.
if(VEXLO_BUILD_TESTS)
add_test(NAME deb_package COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/deb_package.sh
    ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-test)
set_tests_properties(deb_package PROPERTIES LABELS package TIMEOUT 120)
endif()
if(VEXLO_BUILD_TESTS AND VEXLO_BUILD_SERVICE)
# The service's package, installed into a scratch root and run from there; on the private
# PostgreSQL cluster too when it is up.
add_test(NAME deb_package_scores COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/scores_package.sh
    ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-test-scores
    ${CMAKE_BINARY_DIR}/service-postgres/uri)
set_tests_properties(deb_package_scores PROPERTIES LABELS package TIMEOUT 120
    FIXTURES_REQUIRED postgres)
endif()
