# voskarStepCommand.cmake - what the scripts of the build steps share: the
# command line of the tool they run, given after "--" on their own:
#
#   cmake -D... -P <script> -- <tool command>...

# voskar_step_command(<out> <script> <tool>): the arguments after "--" into
# <out>; stops the step, naming <script> and <tool>, when there are none.
function(voskar_step_command out script tool)
  set(command)
  set(after_separator FALSE)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE ${last})
    if(after_separator)
      list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
      set(after_separator TRUE)
    endif()
  endforeach()
  if(NOT command)
    message(FATAL_ERROR "${script}: no ${tool} command after --")
  endif()
  set(${out} ${command} PARENT_SCOPE)
endfunction()
