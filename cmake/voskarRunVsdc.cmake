# voskarRunVsdc.cmake - one build step of voskar_compile_definitions and
# voskar_embed_definitions: compiles a definition source with vsdc and fails
# when vsdc reports anything about it.
#
#   cmake -DSOURCE=<source> -DLIBRARY=<library> -P voskarRunVsdc.cmake -- <vsdc command>...
#
# vsdc writes its diagnostics, counted and fatal alike, to standard output
# and nothing else there without /VERBOSE; counted errors leave its exit
# status 0. So the step fails when standard output holds anything or the
# status is not 0, shows what vsdc wrote, and leaves no library behind, so
# the next build runs the step again. On success vsdc's sign-on line on
# standard error is dropped.
#
# Each diagnostic is also shown the way compilers write theirs, so that
# editors and IDEs can jump to it: "SOURCE:LINE: error: MESSAGE", the line
# taken from the message's " at line N" or ", line N", and
# "SOURCE: error: MESSAGE" for one that names no line.
#
# vsdc runs in a directory of its own on a copy named DEFS.VSD: it then
# needs no path on its command line, where "/" starts a switch and DOS
# names are cut and upper-cased.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SOURCE OR NOT DEFINED LIBRARY)
  message(FATAL_ERROR "voskarRunVsdc.cmake needs -DSOURCE=... and -DLIBRARY=...")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/voskarStepCommand.cmake")
voskar_step_command(vsdc voskarRunVsdc.cmake vsdc)

get_filename_component(name "${SOURCE}" NAME)
set(work "${LIBRARY}.vsdc")
file(REMOVE_RECURSE "${work}")
file(REMOVE "${LIBRARY}")
file(MAKE_DIRECTORY "${work}")
file(COPY "${SOURCE}" DESTINATION "${work}")
file(RENAME "${work}/${name}" "${work}/DEFS.VSD")

execute_process(COMMAND ${vsdc} DEFS
  WORKING_DIRECTORY "${work}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)

if(status STREQUAL "0" AND report STREQUAL "" AND EXISTS "${work}/DEFS.VSL")
  file(RENAME "${work}/DEFS.VSL" "${LIBRARY}")
  file(REMOVE_RECURSE "${work}")
  return()
endif()

file(REMOVE_RECURSE "${work}")
string(REPLACE "\r\n" "\n" report "${report}")
string(REPLACE "\r\n" "\n" errors "${errors}")
# The sign-on is no report; anything else on standard error may explain a
# program that did not run.
string(REGEX REPLACE "^vsdc [^\n]*\n" "" errors "${errors}")

# The report line by line, without CMake lists: a line may hold ";" and
# unbalanced brackets.
set(located "")
set(rest "${report}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "(, line| at line) ([0-9]+)$")
    string(APPEND located "${SOURCE}:${CMAKE_MATCH_2}: error: ${line}\n")
  else()
    string(APPEND located "${SOURCE}: error: ${line}\n")
  endif()
endwhile()

set(shown "${located}vsdc reported on ${SOURCE}:\n${report}${errors}")
if(NOT status STREQUAL "0")
  string(APPEND shown "vsdc ended with exit status ${status}\n")
elseif(report STREQUAL "")
  string(APPEND shown "vsdc wrote no library\n")
endif()
message(NOTICE "${shown}")
message(FATAL_ERROR "${name}: the definitions were not compiled")
