# voskarRunVsltry.cmake - one build step of voskar_add_completion: writes
# the completion script of a shell with vsltry --completion, and fails,
# showing what vsltry printed, when vsltry does.
#
#   cmake -DSHELL=<shell> -DLIBRARY=<library> -DFUNCTION=<name> -DPROGRAM=<program>
#         -DOUTPUT=<script> -P voskarRunVsltry.cmake -- <vsltry command>...
#
# FUNCTION --verbs writes the script of the library's commands.
cmake_minimum_required(VERSION 3.20)

foreach(variable SHELL LIBRARY FUNCTION PROGRAM OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "voskarRunVsltry.cmake needs -D${variable}=...")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/voskarStepCommand.cmake")
voskar_step_command(vsltry voskarRunVsltry.cmake vsltry)

file(REMOVE "${OUTPUT}")
if(FUNCTION STREQUAL "--verbs")
  set(arguments --verbs "${LIBRARY}")
else()
  set(arguments "${LIBRARY}" "${FUNCTION}")
endif()
execute_process(
  COMMAND ${vsltry} --completion "${SHELL}" ${arguments} "${PROGRAM}"
  OUTPUT_VARIABLE script
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "vsltry could not write the ${SHELL} completion of ${PROGRAM} "
    "from ${FUNCTION} in ${LIBRARY}:\n${script}${errors}")
endif()
file(WRITE "${OUTPUT}" "${script}")
