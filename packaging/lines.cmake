# SPDX-License-Identifier: MIT
# A text as a CMake list of its lines. CMake lists split at semicolons and
# trip over brackets, so those are parked as <semicolon>, <open> and <close>
# until popquiz_unpark gives them back.
function(popquiz_lines out text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(popquiz_unpark out text)
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<open>" "[" text "${text}")
  string(REPLACE "<close>" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
