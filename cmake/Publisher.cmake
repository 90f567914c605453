# SPDX-License-Identifier: MIT
# Who publishes this build, in one place: set with -D at configure time. The
# defaults name no one: example.org is the domain reserved for examples (it
# takes no mail), and what is left empty is left out, so nothing the game or
# its package shows points at a page that is not there.
# Stand-ins that earlier builds left in their caches were nobody's choice.
foreach(old "POPQUIZ_APP_ID=example.popquiz.PopQuiz" "POPQUIZ_HOMEPAGE=https://popquiz.example/"
            "POPQUIZ_MORE_GAMES_LINK=https://popquiz.example/more-games")
  string(REPLACE "=" ";" old "${old}")
  list(GET old 0 var)
  list(GET old 1 value)
  if("${${var}}" STREQUAL "${value}")
    unset(${var} CACHE)
  endif()
endforeach()

set(POPQUIZ_APP_ID "org.example.popquiz" CACHE STRING
    "Reverse-DNS name (a domain the publisher holds, lower case) of the menu entry, icon and AppStream data")
set(POPQUIZ_HOMEPAGE "" CACHE STRING
    "Home page, ending in /, with the screens gallery under screenshots/; empty: none")
set(POPQUIZ_BUG_TRACKER "" CACHE STRING "Where players report bugs; empty: to the maintainer")
set(POPQUIZ_MAINTAINER "Pop Quiz authors <popquiz@example.org>" CACHE STRING
    "Name <address> of whoever answers for this build")
set(POPQUIZ_MORE_GAMES_LINK "" CACHE STRING "The page that \"More games\" opens; empty: the home page")

function(popquiz_check_publisher)
  if(NOT POPQUIZ_APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-z_][a-z0-9_]*)+$" OR NOT POPQUIZ_APP_ID MATCHES "\\..*\\.")
    message(FATAL_ERROR "POPQUIZ_APP_ID '${POPQUIZ_APP_ID}' is not a reverse-DNS name: give at least three "
                        "parts of lower-case letters, digits and _ (no part starting with a digit), "
                        "e.g. com.example.popquiz")
  endif()
  set(url "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[^ \"<>]*)?$")
  foreach(var POPQUIZ_HOMEPAGE POPQUIZ_BUG_TRACKER POPQUIZ_MORE_GAMES_LINK)
    if(NOT ${var} STREQUAL "" AND NOT ${var} MATCHES "${url}")
      message(FATAL_ERROR "${var} '${${var}}' is not an http(s) address: give one such as "
                          "https://example.org/popquiz/, or leave it empty")
    endif()
  endforeach()
  if(NOT POPQUIZ_HOMEPAGE STREQUAL "" AND NOT POPQUIZ_HOMEPAGE MATCHES "/$")
    message(FATAL_ERROR "POPQUIZ_HOMEPAGE '${POPQUIZ_HOMEPAGE}' must end in /: the screenshots are under it")
  endif()
  if(NOT POPQUIZ_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "POPQUIZ_MAINTAINER '${POPQUIZ_MAINTAINER}' is not 'Name <address>'")
  endif()
endfunction()
popquiz_check_publisher()

# What the game opens for "More games".
if(POPQUIZ_MORE_GAMES_LINK STREQUAL "")
  set(POPQUIZ_MORE_GAMES_URL "${POPQUIZ_HOMEPAGE}")
else()
  set(POPQUIZ_MORE_GAMES_URL "${POPQUIZ_MORE_GAMES_LINK}")
endif()
