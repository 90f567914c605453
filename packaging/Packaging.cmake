# SPDX-License-Identifier: MIT
# Install rules (`cmake --install`) of the desktop game: the program, its menu
# entry, icons, AppStream data, manual page, licence and changelog. The Debian
# package (debian/, built by scripts/package.sh) installs through them. Who
# publishes the build is cmake/Publisher.cmake's.
include(GNUInstallDirs)

# Debian keeps games in /usr/games (on everyone's PATH), not /usr/bin.
set(POPQUIZ_INSTALL_BINDIR games CACHE STRING "Where the game is installed, under the install prefix")

target_compile_definitions(popquiz PRIVATE POPQUIZ_VERSION="${PROJECT_VERSION}")

set(pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The changelog's first entry is this release: its version must be the
# project's, and its date is the one the manual and AppStream show.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pkg_src}/changelog ${pkg_src}/changelog.cmake ${pkg_src}/lines.cmake
                                                               ${pkg_src}/metainfo.cmake
                                                               ${pkg_src}/popquiz.metainfo.xml.in)
include(${pkg_src}/changelog.cmake)
popquiz_changelog(${pkg_src}/changelog ${PROJECT_VERSION} POPQUIZ_RELEASE_DATE releases)
execute_process(COMMAND gzip -9 -n -c ${pkg_src}/changelog OUTPUT_FILE ${pkg_out}/changelog.gz)

configure_file(${pkg_src}/popquiz.desktop.in ${pkg_out}/${POPQUIZ_APP_ID}.desktop @ONLY)
# The same script writes the data that scripts/package.sh --check validates
# with a home page.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${pkg_src}/popquiz.metainfo.xml.in
          -DOUT=${pkg_out}/${POPQUIZ_APP_ID}.metainfo.xml -DCHANGELOG=${pkg_src}/changelog
          -DVERSION=${PROJECT_VERSION} -DAPP_ID=${POPQUIZ_APP_ID} -DHOMEPAGE=${POPQUIZ_HOMEPAGE}
          -DBUG_TRACKER=${POPQUIZ_BUG_TRACKER} -P ${pkg_src}/metainfo.cmake
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packaging/metainfo.cmake could not write the AppStream data")
endif()

add_custom_command(
  OUTPUT ${pkg_out}/popquiz.6 ${pkg_out}/popquiz.6.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:popquiz> -DTEMPLATE=${pkg_src}/popquiz.6.in
          -DOUT=${pkg_out}/popquiz.6 -DVERSION=${PROJECT_VERSION} -DDATE=${POPQUIZ_RELEASE_DATE}
          -DAPP_ID=${POPQUIZ_APP_ID} -DMAINTAINER=${POPQUIZ_MAINTAINER} -DBUG_TRACKER=${POPQUIZ_BUG_TRACKER}
          -P ${pkg_src}/manpage.cmake
  DEPENDS popquiz ${pkg_src}/manpage.cmake ${pkg_src}/lines.cmake ${pkg_src}/popquiz.6.in
  COMMENT "Writing the manual page from popquiz --help"
  VERBATIM)
set(pkg_files ${pkg_out}/popquiz.6.gz)

# The icons are the web icon's drawing (tools/web/icons.mjs) at each size.
set(icon_sizes 16 24 32 48 64 128 256 512)
if(POPQUIZ_NODE)
  set(icons)
  foreach(s IN LISTS icon_sizes)
    list(APPEND icons ${pkg_out}/icons/${s}.png)
    install(FILES ${pkg_out}/icons/${s}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps
            RENAME ${POPQUIZ_APP_ID}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icons}
    COMMAND ${POPQUIZ_NODE} ${CMAKE_SOURCE_DIR}/tools/desktop/icons.mjs ${pkg_out}/icons ${icon_sizes}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/desktop/icons.mjs ${CMAKE_SOURCE_DIR}/tools/web/icons.mjs
            ${CMAKE_SOURCE_DIR}/tools/web/png.mjs
    COMMENT "Drawing the desktop icons"
    VERBATIM)
  list(APPEND pkg_files ${icons})
else()
  install(CODE "message(FATAL_ERROR \"The icons are drawn with Node.js, which was not found: \
install it (scripts/deps.sh package) and configure again\")")
endif()
add_custom_target(popquiz_package_files ALL DEPENDS ${pkg_files})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
install(TARGETS popquiz RUNTIME DESTINATION ${POPQUIZ_INSTALL_BINDIR})
install(FILES ${pkg_out}/${POPQUIZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${POPQUIZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg_out}/popquiz.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
