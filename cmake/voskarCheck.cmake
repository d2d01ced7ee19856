# voskarCheck.cmake - the definition check of voskar_compile_definitions and
# voskar_embed_definitions, run after vsdc: shows what vsldump --check warns
# about a source (switches no user can type, a quote left open, a function
# named twice), and with STRICT fails the build step on a warning.
#
#   cmake -DSOURCE=<source> -DLIBRARY=<library> [-DSTRICT=ON]
#         -P voskarCheck.cmake -- <vsldump command>...
#
# The warnings are vsldump's own lines, "SOURCE:LINE: warning: MESSAGE",
# which editors and IDEs can jump to. A step that fails (a warning with
# STRICT, or a check that could not run) removes the library, so that the
# next build compiles and checks the source again.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SOURCE OR NOT DEFINED LIBRARY)
  message(FATAL_ERROR "voskarCheck.cmake needs -DSOURCE=... and -DLIBRARY=...")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/voskarStepCommand.cmake")
voskar_step_command(vsldump voskarCheck.cmake vsldump)

if(STRICT)
  set(strict --strict)
else()
  set(strict)
endif()
execute_process(COMMAND ${vsldump} --check ${strict} "${SOURCE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
string(REPLACE "\r\n" "\n" report "${report}")
string(REPLACE "\r\n" "\n" errors "${errors}")
if(status STREQUAL "0")
  if(NOT report STREQUAL "" OR NOT errors STREQUAL "")
    message(NOTICE "${report}${errors}")
  endif()
  return()
endif()

file(REMOVE "${LIBRARY}")
get_filename_component(name "${SOURCE}" NAME)
if(status STREQUAL "1")
  message(NOTICE "${report}${errors}")
  message(FATAL_ERROR "${name}: the definitions draw warnings, and STRICT fails the build on them")
endif()
message(NOTICE "${report}${errors}vsldump --check ended with exit status ${status}\n")
message(FATAL_ERROR "${name}: the definitions could not be checked")
