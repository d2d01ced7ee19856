# voskar_compile_definitions(<target> FILES <source.VSD>...)
#
# Compiles each definition source with vsdc into a library file in the
# current binary directory, as a build step of <target>. The library takes
# the source's base name in capitals, with ".VSL"; sources need 8.3 names,
# as vsdc takes DOS names. The full paths of the libraries are left in the
# variable <target>_VOSKAR_LIBRARIES.
function(voskar_compile_definitions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES")
  if(NOT arg_FILES)
    message(FATAL_ERROR "voskar_compile_definitions: no FILES given")
  endif()
  set(outputs)
  foreach(source IN LISTS arg_FILES)
    get_filename_component(source "${source}" ABSOLUTE)
    get_filename_component(name "${source}" NAME)
    get_filename_component(base "${source}" NAME_WLE)
    get_filename_component(extension "${source}" LAST_EXT)
    string(LENGTH "${base}" base_length)
    string(LENGTH "${extension}" extension_length)
    # vsdc opens DOS names: a longer base name or extension would be cut.
    if(base_length GREATER 8 OR base_length EQUAL 0 OR extension_length GREATER 4)
      message(FATAL_ERROR "voskar_compile_definitions: ${name} is not an 8.3 name")
    endif()
    string(TOUPPER "${base}" base)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${base}.VSL")
    # "/" on vsdc's command line starts a switch: the path goes with "\".
    string(REPLACE "/" "\\" dos_source "${source}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND voskar::vsdc "${dos_source}"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      DEPENDS "${source}" voskar::vsdc
      COMMENT "Compiling definitions ${base}.VSD"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${target}_voskar_definitions DEPENDS ${outputs})
  add_dependencies(${target} ${target}_voskar_definitions)
  set(${target}_VOSKAR_LIBRARIES ${outputs} PARENT_SCOPE)
endfunction()
