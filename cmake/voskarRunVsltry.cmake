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
set(vsltry)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND vsltry "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT vsltry)
  message(FATAL_ERROR "voskarRunVsltry.cmake: no vsltry command after --")
endif()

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
