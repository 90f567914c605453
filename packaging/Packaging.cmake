# SPDX-License-Identifier: MIT
# Install rules (`cmake --install`) and the Debian package of the desktop game:
#   cmake --preset release && cmake --build --preset release && cpack --preset deb
# writes build/package/popquiz_VERSION_ARCH.deb; scripts/package.sh does the
# same and, with --check, tests what it made.
include(GNUInstallDirs)

set(POPQUIZ_APP_ID "example.popquiz.PopQuiz" CACHE STRING
    "Reverse-DNS id of the desktop entry, the icon and the AppStream data")
set(POPQUIZ_HOMEPAGE "https://popquiz.example/" CACHE STRING
    "Home page of the package and the AppStream data, ending in /; its screenshots/ is docs/screens/")

# Debian keeps games in /usr/games (on everyone's PATH), not /usr/bin.
set(POPQUIZ_INSTALL_BINDIR games CACHE STRING "Where the game is installed, under the install prefix")

target_compile_definitions(popquiz PRIVATE POPQUIZ_VERSION="${PROJECT_VERSION}")

set(pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The changelog's first entry is this release: its version must be the
# project's, and its date is the one the manual and AppStream show.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pkg_src}/changelog)
file(STRINGS ${pkg_src}/changelog changelog)
list(GET changelog 0 top)
if(NOT top MATCHES "^popquiz \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${top}': add an entry for version ${PROJECT_VERSION} on top")
endif()
set(POPQUIZ_RELEASE_DATE "")
foreach(line IN LISTS changelog)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    if(month LESS 10)
      set(month 0${month})
    endif()
    if(day LESS 10)
      set(day 0${day})
    endif()
    set(POPQUIZ_RELEASE_DATE ${year}-${month}-${day})
    break()
  endif()
endforeach()
if(NOT POPQUIZ_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: no ' -- Name <mail>  Day, DD Mon YYYY hh:mm:ss +zzzz' line")
endif()
execute_process(COMMAND gzip -9 -n -c ${pkg_src}/changelog OUTPUT_FILE ${pkg_out}/changelog.gz)

configure_file(${pkg_src}/popquiz.desktop.in ${pkg_out}/${POPQUIZ_APP_ID}.desktop @ONLY)
configure_file(${pkg_src}/popquiz.metainfo.xml.in ${pkg_out}/${POPQUIZ_APP_ID}.metainfo.xml @ONLY)

add_custom_command(
  OUTPUT ${pkg_out}/popquiz.6 ${pkg_out}/popquiz.6.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:popquiz> -DTEMPLATE=${pkg_src}/popquiz.6.in
          -DOUT=${pkg_out}/popquiz.6 -DVERSION=${PROJECT_VERSION} -DDATE=${POPQUIZ_RELEASE_DATE}
          -P ${pkg_src}/manpage.cmake
  DEPENDS popquiz ${pkg_src}/manpage.cmake ${pkg_src}/popquiz.6.in
  COMMENT "Writing the manual page from popquiz --help"
  VERBATIM)
set(pkg_files ${pkg_out}/popquiz.6.gz)

# The icons are the web icon's drawing (tools/web/icons.mjs) at each size.
set(icon_sizes 16 24 32 48 64 128 256 512)
find_program(POPQUIZ_NODE NAMES node nodejs)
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
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME popquiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pop Quiz developers <popquiz@popquiz.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four-option film and music trivia game")
set(CPACK_PACKAGE_DESCRIPTION
    "Pop Quiz asks four-option questions about film and popular music, in
Turkish, English, Spanish or French, in a portrait window. Eight levels of
20 questions unlock one another; right answers earn gold, which buys two
jokers; survival mode races a clock that every right answer winds up.
Adverts and the leaderboard are simulated: nothing leaves the computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${POPQUIZ_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is DejaVu Sans, found through fontconfig at start-up.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# "More games" opens its link with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
