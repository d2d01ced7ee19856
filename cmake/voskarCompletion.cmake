# voskarCompletion.cmake - shell completion for a program, generated from
# the compiled function that defines its command line:
#
#   voskar_add_completion(<target> FUNCTION <name> | VERBS
#                         LIBRARY <file> | SOURCE <file.VSD>
#                         [SHELLS bash zsh fish])
#
# VOSKAR_HOST_VSLTRY names the vsltry that writes the scripts; it must run
# on the build machine. Empty: the target voskar::vsltry (this project's
# own, or the installed one of a package consumer), run through
# CMAKE_CROSSCOMPILING_EMULATOR in a cross build.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/voskarCompile.cmake")

set(VOSKAR_HOST_VSLTRY "" CACHE FILEPATH
  "vsltry that runs on the build machine (empty: the target voskar::vsltry)")

# voskar_add_completion(<target> FUNCTION <name> | VERBS
#                       LIBRARY <file> | SOURCE <file.VSD> [SHELLS bash zsh fish])
#
# Writes, when the project is built, a completion script for each shell
# (all three by default) for the program <target> builds, named by its
# OUTPUT_NAME (else the target's name), from the function <name> of the
# library file <file> or of the definition source <file.VSD>, compiled with
# vsdc first; relative paths are taken from the current source directory.
# With VERBS instead of FUNCTION the program is one of several commands,
# chosen by the first word (vsk_parse_verb): the first word completes the
# functions' names, later words as the chosen function's do.
# Installs them under the install prefix where the shells look:
#   share/bash-completion/completions/<program>
#   share/zsh/site-functions/_<program>
#   share/fish/vendor_completions.d/<program>.fish
# (the data directory is CMAKE_INSTALL_DATADIR where that is set).
function(voskar_add_completion target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "VERBS" "FUNCTION;LIBRARY;SOURCE" "SHELLS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "voskar_add_completion: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "voskar_add_completion: ${target} is not a target")
  endif()
  if(arg_FUNCTION AND arg_VERBS)
    message(FATAL_ERROR "voskar_add_completion: give either FUNCTION or VERBS")
  elseif(NOT arg_FUNCTION AND NOT arg_VERBS)
    message(FATAL_ERROR "voskar_add_completion: no FUNCTION given")
  endif()
  set(function "${arg_FUNCTION}")
  if(arg_VERBS)
    set(function --verbs)                 # the script of the library's commands
  endif()
  if((arg_LIBRARY AND arg_SOURCE) OR (NOT arg_LIBRARY AND NOT arg_SOURCE))
    message(FATAL_ERROR "voskar_add_completion: give either LIBRARY or SOURCE")
  endif()
  if(NOT DEFINED arg_SHELLS)
    set(arg_SHELLS bash zsh fish)
  endif()
  foreach(shell IN LISTS arg_SHELLS)
    if(NOT shell MATCHES "^(bash|zsh|fish)$")
      message(FATAL_ERROR "voskar_add_completion: unknown shell ${shell} (bash, zsh or fish)")
    endif()
  endforeach()

  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program ${target})
  endif()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}/${target}_completion")
  if(arg_SOURCE)
    get_filename_component(source "${arg_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(library "${directory}/DEFS.VSL")
    _voskar_add_vsdc_step("${source}" "${library}" "")
  else()
    get_filename_component(library "${arg_LIBRARY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  _voskar_tool_command(vsltry vsltry)

  if(DEFINED CMAKE_INSTALL_DATADIR)
    set(share "${CMAKE_INSTALL_DATADIR}")
  else()
    set(share share)
  endif()
  set(scripts)
  foreach(shell IN LISTS arg_SHELLS)
    if(shell STREQUAL "bash")
      set(file "${program}")
      set(destination "${share}/bash-completion/completions")
    elseif(shell STREQUAL "zsh")
      set(file "_${program}")
      set(destination "${share}/zsh/site-functions")
    else()
      set(file "${program}.fish")
      set(destination "${share}/fish/vendor_completions.d")
    endif()
    set(script "${directory}/${shell}/${file}")
    add_custom_command(
      OUTPUT "${script}"
      COMMAND "${CMAKE_COMMAND}" "-DSHELL=${shell}" "-DLIBRARY=${library}"
              "-DFUNCTION=${function}" "-DPROGRAM=${program}" "-DOUTPUT=${script}"
              -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsltry.cmake" -- ${vsltry}
      DEPENDS "${library}" ${vsltry_DEPENDS}
              "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsltry.cmake"
      COMMENT "Writing the ${shell} completion of ${program}"
      VERBATIM)
    list(APPEND scripts "${script}")
    install(FILES "${script}" DESTINATION "${destination}")
  endforeach()
  add_custom_target(${target}_completion ALL DEPENDS ${scripts})
endfunction()
