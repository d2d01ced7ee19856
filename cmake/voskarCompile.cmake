# voskarCompile.cmake - definition sources compiled with vsdc as build steps:
#
#   voskar_compile_definitions(<target> FILES <source>...
#                              [DESTINATION <dir> [COMPONENT <component>]])
#     library files in the current binary directory, built before <target>,
#     and installed to <dir> when DESTINATION is given;
#   voskar_embed_definitions(<target> FILES <source>...)
#     libraries linked into <target> as data, declared by a generated header.
#
# Every vsdc run goes through voskarRunVsdc.cmake, which fails the build step
# when vsdc reports anything about a source and shows the report.
#
# VOSKAR_HOST_VSDC names the vsdc to run; it must run on the build machine.
# Empty: the target voskar::vsdc (this project's own, or the installed one
# of a package consumer), run through CMAKE_CROSSCOMPILING_EMULATOR in a
# cross build.
include("${CMAKE_CURRENT_LIST_DIR}/voskarEmbeddedHeader.cmake")

set(VOSKAR_HOST_VSDC "" CACHE FILEPATH
  "vsdc that runs on the build machine (empty: the target voskar::vsdc)")

# The vsdc command line to run (<out>) and what the step depends on for it
# (<out>_DEPENDS); stops the configuration when no runnable vsdc is known.
function(_voskar_vsdc_command out)
  if(VOSKAR_HOST_VSDC)
    set(${out} "${VOSKAR_HOST_VSDC}" PARENT_SCOPE)
    set(${out}_DEPENDS "${VOSKAR_HOST_VSDC}" PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET voskar::vsdc)
    message(FATAL_ERROR "voskar: no vsdc to compile definitions with: "
      "call find_package(voskar) first, or set VOSKAR_HOST_VSDC")
  endif()
  set(command "$<TARGET_FILE:voskar::vsdc>")
  if(CMAKE_CROSSCOMPILING)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
      message(FATAL_ERROR "voskar: in a cross build the target's vsdc cannot run here: "
        "set VOSKAR_HOST_VSDC to a vsdc built for this machine, or CMAKE_CROSSCOMPILING_EMULATOR")
    endif()
    set(command ${CMAKE_CROSSCOMPILING_EMULATOR} "${command}")
  endif()
  set(${out} ${command} PARENT_SCOPE)
  set(${out}_DEPENDS voskar::vsdc PARENT_SCOPE)
endfunction()

# Adds the build step that compiles <source> into the library file <library>.
function(_voskar_add_vsdc_step source library)
  _voskar_vsdc_command(vsdc)
  get_filename_component(name "${source}" NAME)
  add_custom_command(
    OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${source}" "-DLIBRARY=${library}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsdc.cmake" -- ${vsdc}
    DEPENDS "${source}" ${vsdc_DEPENDS} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsdc.cmake"
    COMMENT "Compiling definitions ${name}"
    VERBATIM)
endfunction()

# The absolute path of each definition source given to <caller>, relative
# ones taken from the current source directory.
function(_voskar_sources caller out)
  set(sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${source}")
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${caller}: no FILES given")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# voskar_compile_definitions(<target> FILES <source>...
#                            [DESTINATION <dir> [COMPONENT <component>]])
#
# Compiles each source into a library file in the current binary directory,
# named as vsdc names it (the base name cut to 8 characters, in capitals,
# with ".VSL"), before <target> is built. Adds to the variables
#   <target>_VOSKAR_LIBRARIES            the libraries' paths in the build tree;
#   <target>_VOSKAR_INSTALLED_LIBRARIES  with DESTINATION: where they are
#                                        installed, under CMAKE_INSTALL_PREFIX
#                                        (a relative <dir> is taken from it).
function(voskar_compile_definitions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION;COMPONENT" "FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "voskar_compile_definitions: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_COMPONENT AND NOT arg_DESTINATION)
    message(FATAL_ERROR "voskar_compile_definitions: COMPONENT without DESTINATION")
  endif()
  _voskar_sources(voskar_compile_definitions sources ${arg_FILES})
  set(libraries ${${target}_VOSKAR_LIBRARIES})
  set(installed ${${target}_VOSKAR_INSTALLED_LIBRARIES})
  set(steps)
  foreach(source IN LISTS sources)
    get_filename_component(base "${source}" NAME_WLE)
    string(SUBSTRING "${base}" 0 8 base)
    string(TOUPPER "${base}" base)
    if(base STREQUAL "")
      set(base NONAME)
    endif()
    set(library "${CMAKE_CURRENT_BINARY_DIR}/${base}.VSL")
    # One step per library file, shared by every target that needs it.
    file(RELATIVE_PATH step "${CMAKE_BINARY_DIR}" "${library}")
    string(MAKE_C_IDENTIFIER "voskar_library_${step}" step)
    get_property(compiled_from GLOBAL PROPERTY ${step}_SOURCE)
    if(NOT compiled_from)
      _voskar_add_vsdc_step("${source}" "${library}")
      add_custom_target(${step} DEPENDS "${library}")
      set_property(GLOBAL PROPERTY ${step}_SOURCE "${source}")
    elseif(NOT compiled_from STREQUAL source)
      message(FATAL_ERROR "voskar_compile_definitions: ${source} and ${compiled_from} "
        "would both be compiled into ${library}")
    endif()
    add_dependencies(${target} ${step})
    list(APPEND libraries "${library}")
    list(APPEND steps "${library}")
    if(arg_DESTINATION)
      if(IS_ABSOLUTE "${arg_DESTINATION}")
        list(APPEND installed "${arg_DESTINATION}/${base}.VSL")
      else()
        list(APPEND installed "${CMAKE_INSTALL_PREFIX}/${arg_DESTINATION}/${base}.VSL")
      endif()
    endif()
  endforeach()
  if(arg_DESTINATION)
    if(arg_COMPONENT)
      install(FILES ${steps} DESTINATION "${arg_DESTINATION}" COMPONENT "${arg_COMPONENT}")
    else()
      install(FILES ${steps} DESTINATION "${arg_DESTINATION}")
    endif()
    set(${target}_VOSKAR_INSTALLED_LIBRARIES ${installed} PARENT_SCOPE)
  endif()
  set(${target}_VOSKAR_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()

# The C name a source's embedded library takes: its base name lower-cased,
# every character other than a letter or digit turned into "_", and "_" put
# before a leading digit. APP.VSD gives app, 3d-view.vsd gives _3d_view.
function(voskar_embedded_name source out)
  get_filename_component(name "${source}" NAME_WLE)
  string(TOLOWER "${name}" name)
  string(REGEX REPLACE "[^a-z0-9]" "_" name "${name}")
  if(name MATCHES "^[0-9]" OR name STREQUAL "")
    set(name "_${name}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# voskar_embed_definitions(<target> FILES <source>...)
#
# Compiles each source with vsdc and links its library into <target> as
# data. For a source of the C name <name> (voskar_embedded_name), the header
# <name>_vsl.h, on <target>'s include path, declares with C linkage
#   extern const unsigned char <name>_vsl[];   the library's bytes
#   extern const size_t <name>_vsl_size;       their number
# for vsk_load_memory(<name>_vsl, <name>_vsl_size, "<NAME>.VSL", ...).
# The generated source is C; a project without C compiles it as C++.
function(voskar_embed_definitions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FILES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "voskar_embed_definitions: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  _voskar_sources(voskar_embed_definitions sources ${arg_FILES})
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if("C" IN_LIST languages)
    set(language C)
  elseif("CXX" IN_LIST languages)
    set(language CXX)
  else()
    message(FATAL_ERROR "voskar_embed_definitions: the project enables neither C nor CXX")
  endif()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}/${target}_voskar")
  get_property(embedded TARGET ${target} PROPERTY VOSKAR_EMBEDDED_NAMES)
  foreach(source IN LISTS sources)
    voskar_embedded_name("${source}" name)
    if(name IN_LIST embedded)
      message(FATAL_ERROR "voskar_embed_definitions: ${source} would declare ${name}_vsl "
        "a second time in ${target}")
    endif()
    list(APPEND embedded ${name})
    set(library "${directory}/${name}.VSL")
    set(generated "${directory}/${name}_vsl.c")
    _voskar_add_vsdc_step("${source}" "${library}")
    voskar_write_embedded_header("${directory}/${name}_vsl.h" "${name}" "${source}")
    add_custom_command(
      OUTPUT "${generated}"
      COMMAND "${CMAKE_COMMAND}" "-DLIBRARY=${library}" "-DOUTPUT=${generated}" "-DNAME=${name}"
              -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarEmbedLibrary.cmake"
      DEPENDS "${library}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarEmbedLibrary.cmake"
      COMMENT "Embedding definitions ${name}_vsl"
      VERBATIM)
    set_source_files_properties("${generated}" PROPERTIES LANGUAGE ${language})
    target_sources(${target} PRIVATE "${generated}")
  endforeach()
  set_property(TARGET ${target} PROPERTY VOSKAR_EMBEDDED_NAMES ${embedded})
  target_include_directories(${target} PRIVATE "${directory}")
endfunction()
