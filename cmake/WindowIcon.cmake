# SPDX-License-Identifier: MIT
# The desktop window's icon: the same drawing as the menu entry's icons
# (tools/web/icons.mjs), compiled into the game as pixels.
find_program(POPQUIZ_NODE NAMES node nodejs)
if(NOT POPQUIZ_NODE)
  message(FATAL_ERROR "The window's icon is drawn with Node.js at build time, and node was not found: "
                      "install it (scripts/deps.sh build), or configure with -DPOPQUIZ_DESKTOP=OFF")
endif()
set(POPQUIZ_WINDOW_ICON_SIZE 64)
set(window_icon ${CMAKE_BINARY_DIR}/generated/WindowIcon.cpp)
add_custom_command(
  OUTPUT ${window_icon}
  COMMAND ${POPQUIZ_NODE} ${CMAKE_SOURCE_DIR}/tools/desktop/window-icon.mjs ${window_icon} ${POPQUIZ_WINDOW_ICON_SIZE}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/desktop/window-icon.mjs ${CMAKE_SOURCE_DIR}/tools/web/icons.mjs
  COMMENT "Drawing the window's icon"
  VERBATIM)
target_sources(popquiz PRIVATE ${window_icon})
