# SPDX-License-Identifier: MIT
# Writes the AppStream data from its template: the publisher's addresses
# where there are any, the screens gallery under the home page only when
# there is one, and the release notes from packaging/changelog.
# Usage: cmake -DTEMPLATE=popquiz.metainfo.xml.in -DOUT=x.metainfo.xml
#              -DCHANGELOG=changelog -DVERSION=0.1 -DAPP_ID=org.example.popquiz
#              [-DHOMEPAGE=https://…/] [-DBUG_TRACKER=https://…] -P metainfo.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var TEMPLATE OUT CHANGELOG VERSION APP_ID)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "metainfo.cmake: -D${var}=... is missing")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
popquiz_changelog(${CHANGELOG} ${VERSION} date RELEASES)

set(URLS "")
set(SCREENSHOTS "")
if(NOT "${HOMEPAGE}" STREQUAL "")
  popquiz_xml_text(home "${HOMEPAGE}")
  string(APPEND URLS "  <url type=\"homepage\">${home}</url>\n")
  # scripts/screens.sh renders docs/screens/, which the home page publishes
  # as screenshots/; each is the game at its default window size.
  set(SCREENSHOTS "  <screenshots>\n")
  set(first TRUE)
  foreach(shot "level-right|A level run: the right answer lights up green"
               "levels|Eight levels, each opened by a good score on the one before"
               "survival-right|Survival: three more seconds for every right answer"
               "level-es|A question in Spanish, one of the four languages")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    if(first)
      string(APPEND SCREENSHOTS "    <screenshot type=\"default\">\n")
      set(first FALSE)
    else()
      string(APPEND SCREENSHOTS "    <screenshot>\n")
    endif()
    string(APPEND SCREENSHOTS "      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"450\" height=\"800\">${home}screenshots/${name}.png</image>\n"
           "    </screenshot>\n")
  endforeach()
  string(APPEND SCREENSHOTS "  </screenshots>\n")
endif()
if(NOT "${BUG_TRACKER}" STREQUAL "")
  popquiz_xml_text(bugs "${BUG_TRACKER}")
  string(APPEND URLS "  <url type=\"bugtracker\">${bugs}</url>\n")
endif()
set(POPQUIZ_APP_ID "${APP_ID}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
