# SPDX-License-Identifier: MIT
# Settings of the browser build (the `web` preset, Emscripten's toolchain).

# nlohmann json is header-only, but its Debian headers sit in /usr/include,
# which must never be on the browser compiler's path (glibc lives there too).
# A private copy of just that folder keeps the two apart.
find_path(POPQUIZ_JSON_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${POPQUIZ_JSON_DIR}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/third_party)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/third_party)

# Components report trouble by throwing and the engine catches it; without
# catching, a throw would end the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Optimised across the whole program at the link, with Emscripten's own
# libraries: what is never called goes, and what is called once is folded
# in. It takes about a tenth off the page's download (the gzip wasm
# 242 KB to 222 KB), for a link twice as long. (ThinLTO saves next to
# nothing here.)
add_compile_options(-flto)
add_link_options(-flto)

# The question-bank generator runs during the build, so it is built for the
# build machine with its own compiler rather than for the browser.
find_program(POPQUIZ_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(POPQUIZ_HOST_BANKGEN ${CMAKE_BINARY_DIR}/host/bankgen)
add_custom_command(
  OUTPUT ${POPQUIZ_HOST_BANKGEN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${POPQUIZ_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/quiz/bankgen/BankGen.cpp
          ${CMAKE_SOURCE_DIR}/quiz/bankgen/Checker.cpp ${CMAKE_SOURCE_DIR}/quiz/bankgen/Difficulty.cpp
          -o ${POPQUIZ_HOST_BANKGEN}
  DEPENDS ${CMAKE_SOURCE_DIR}/quiz/bankgen/BankGen.cpp ${CMAKE_SOURCE_DIR}/quiz/bankgen/Checker.cpp
          ${CMAKE_SOURCE_DIR}/quiz/bankgen/Checker.h ${CMAKE_SOURCE_DIR}/quiz/bankgen/Difficulty.cpp
          ${CMAKE_SOURCE_DIR}/quiz/bankgen/Difficulty.h ${CMAKE_SOURCE_DIR}/quiz/SplitOptions.h
          ${CMAKE_SOURCE_DIR}/texts/FrenchSpacing.h ${CMAKE_SOURCE_DIR}/texts/textgen/Generated.h
          ${CMAKE_SOURCE_DIR}/rules/Rules.h
  COMMENT "Building the question-bank generator for this machine")

# So is the texts' generator, with the label layout it measures by.
set(POPQUIZ_HOST_TEXTGEN ${CMAKE_BINARY_DIR}/host/textgen)
set(POPQUIZ_TEXTGEN_SOURCES
  ${CMAKE_SOURCE_DIR}/texts/textgen/TextGen.cpp ${CMAKE_SOURCE_DIR}/texts/textgen/Catalogue.cpp
  ${CMAKE_SOURCE_DIR}/platform/Label.cpp ${CMAKE_SOURCE_DIR}/platform/Component.cpp
  ${CMAKE_SOURCE_DIR}/platform/Scheduler.cpp ${CMAKE_SOURCE_DIR}/platform/Backend.cpp)
add_custom_command(
  OUTPUT ${POPQUIZ_HOST_TEXTGEN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${POPQUIZ_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${POPQUIZ_TEXTGEN_SOURCES} -o ${POPQUIZ_HOST_TEXTGEN}
  DEPENDS ${POPQUIZ_TEXTGEN_SOURCES} ${CMAKE_SOURCE_DIR}/texts/textgen/Catalogue.h ${CMAKE_SOURCE_DIR}/texts/FrenchSpacing.h
          ${CMAKE_SOURCE_DIR}/texts/textgen/Generated.h
          ${CMAKE_SOURCE_DIR}/platform/Label.h ${CMAKE_SOURCE_DIR}/platform/Component.h
          ${CMAKE_SOURCE_DIR}/platform/Backend.h ${CMAKE_SOURCE_DIR}/platform/Utf8.h
  COMMENT "Building the texts' generator for this machine")

find_program(POPQUIZ_NODE NAMES node nodejs REQUIRED)
