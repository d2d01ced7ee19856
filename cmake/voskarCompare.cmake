# voskarCompare.cmake - the COMPATIBLE_WITH check of voskar_compile_definitions
# and voskar_embed_definitions: fails the build step when a newly compiled
# library breaks a command line that the old library accepts.
#
#   cmake -DSOURCE=<source> -DOLD=<old library> -DLIBRARY=<new library>
#         [-DVERBS=ON] -P voskarCompare.cmake -- <vsldump command>...
#
# It runs vsldump --compare OLD LIBRARY (--compare --verbs with VERBS). Status 0: nothing breaks, and
# nothing is shown. Otherwise every line vsldump wrote is shown, prefixed by
# the source's path: a breaking finding as "SOURCE: error: ...", the others
# as "SOURCE: note: ...", a message that stopped the comparison (an old
# library that cannot be read) as an error; and the new library is removed,
# so that the next build compiles and checks it again.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SOURCE OR NOT DEFINED OLD OR NOT DEFINED LIBRARY)
  message(FATAL_ERROR "voskarCompare.cmake needs -DSOURCE=..., -DOLD=... and -DLIBRARY=...")
endif()
set(vsldump)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND vsldump "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT vsldump)
  message(FATAL_ERROR "voskarCompare.cmake: no vsldump command after --")
endif()

set(options --compare)
if(VERBS)
  list(APPEND options --verbs)
endif()
execute_process(COMMAND ${vsldump} ${options} "${OLD}" "${LIBRARY}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
if(status STREQUAL "0")
  return()
endif()

file(REMOVE "${LIBRARY}")
string(REPLACE "\r\n" "\n" report "${report}")
string(REPLACE "\r\n" "\n" errors "${errors}")
# Line by line without a CMake list: findings hold ";" (NEGATABLE;VALUE).
set(shown "\n${report}")
string(REGEX REPLACE "\n! " "\n${SOURCE}: error: " shown "${shown}")
string(REGEX REPLACE "\n  " "\n${SOURCE}: note: " shown "${shown}")
string(REGEX REPLACE "\n\\?" "\n${SOURCE}: error: ?" shown "${shown}")
string(REGEX REPLACE "\n([0-9]+ breaking)" "\n${SOURCE}: \\1" shown "${shown}")
string(SUBSTRING "${shown}" 1 -1 shown)
string(APPEND shown "${errors}")
get_filename_component(name "${SOURCE}" NAME)
if(status STREQUAL "1")
  message(NOTICE "${shown}")
  message(FATAL_ERROR "${name}: breaks command lines that ${OLD} accepts")
endif()
message(NOTICE "${shown}vsldump --compare ended with exit status ${status}\n")
message(FATAL_ERROR "${name}: could not be checked against ${OLD}")
