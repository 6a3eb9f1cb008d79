# How the game installs on Linux, laid out as a Debian games package: the launcher in games/,
# the executable in lib/games/, the shipped data in share/games/; a menu entry with icons,
# AppStream metadata, a manual page, the copyright and changelog; and a .deb of the same tree
# through CPack.
include(GNUInstallDirs)

set(CD_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
if(TARGET assetgen)
  set(CD_ICON_STAMP ${CMAKE_BINARY_DIR}/icons.stamp)
  add_custom_command(OUTPUT ${CD_ICON_STAMP}
    COMMAND assetgen --icons ${CD_ICON_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CD_ICON_STAMP}
    DEPENDS assetgen
    COMMENT "Drawing the desktop icons")
  add_custom_target(app_icons ALL DEPENDS ${CD_ICON_STAMP})
endif()

# Debian wants the manual page and the changelog compressed at the highest level, without the
# time stamp or name gzip would otherwise store, so that two builds give the same bytes.
set(CD_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
set(CD_PACKAGED_DOCS)
foreach(doc crockery-drift.6 changelog)
  add_custom_command(OUTPUT ${CD_DOC_BUILD_DIR}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CD_DOC_BUILD_DIR}
    COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${CD_DOC_BUILD_DIR}/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc}
    COMMENT "Compressing ${doc}")
  list(APPEND CD_PACKAGED_DOCS ${CD_DOC_BUILD_DIR}/${doc}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${CD_PACKAGED_DOCS})

# The install and package tests install this build tree, icons and documents included.
if(TARGET unit_tests)
  add_dependencies(unit_tests package_docs)
  if(TARGET app_icons)
    add_dependencies(unit_tests app_icons)
  endif()
endif()

# The launcher finds the game and its data relative to itself: no installed path is baked in.
set(CD_LAUNCHER_INSTALL_DIR games)
set(CD_GAME_INSTALL_DIR lib/games/crockery-drift)
set(CD_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/crockery-drift)
set(CD_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/crockery-drift)
file(RELATIVE_PATH CD_LAUNCHER_TO_PREFIX /${CD_LAUNCHER_INSTALL_DIR} /)
configure_file(${CMAKE_SOURCE_DIR}/scripts/crockery-drift.in ${CMAKE_BINARY_DIR}/launcher/crockery-drift
               @ONLY)

install(TARGETS crockery-drift RUNTIME DESTINATION ${CD_GAME_INSTALL_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/crockery-drift DESTINATION ${CD_LAUNCHER_INSTALL_DIR})
# Only the shipped folders: a played build folder also holds a log, settings, scores and shots.
install(DIRECTORY ${CD_GAME_DIR}/Files/Common ${CD_GAME_DIR}/Files/295
        DESTINATION ${CD_DATA_INSTALL_DIR}/Files
        PATTERN "nuscores.dat" EXCLUDE
        PATTERN "crash.dat" EXCLUDE)
install(FILES packaging/crockery-drift.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/io.example.CrockeryDrift.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CD_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CD_DOC_BUILD_DIR}/crockery-drift.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${CD_DOC_BUILD_DIR}/changelog.gz DESTINATION ${CD_DOC_INSTALL_DIR})
# The fonts' full licence texts too: outside Debian no common-licenses folder holds the Apache
# and LGPL texts the copyright file points to.
file(GLOB CD_FONT_NOTES ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-*.txt
     ${CMAKE_SOURCE_DIR}/assets/fonts/README.md)
install(FILES ${CD_FONT_NOTES} DESTINATION ${CD_DOC_INSTALL_DIR}/fonts)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME crockery-drift)

# CPack would otherwise build every target, tests and benchmarks included, before packaging;
# `make package` builds the game, its icons and its documents itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crockery-drift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Crockery Drift developers <crockery-drift@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: swing a plate on a beam to guard a head")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Depends comes from the libraries the executable really links, as dpkg-shlibdeps reads them,
# and libgl1, which SDL opens at run time for the OpenGL back end where no link shows it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
set(CPACK_STRIP_FILES ON)
include(CPack)
