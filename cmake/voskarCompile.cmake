# voskarCompile.cmake - definition sources compiled with vsdc as build steps:
#
#   voskar_compile_definitions(<target> FILES <source>...
#                              [COMPATIBLE_WITH <old library>... [VERBS]]
#                              [DESTINATION <dir> [COMPONENT <component>]])
#     library files in the current binary directory, built before <target>,
#     and installed to <dir> when DESTINATION is given;
#   voskar_embed_definitions(<target> FILES <source>...
#                            [COMPATIBLE_WITH <old library>... [VERBS]])
#     libraries linked into <target> as data, declared by a generated header.
#
# Every vsdc run goes through voskarRunVsdc.cmake, which fails the build step
# when vsdc reports anything about a source and shows the report. With
# COMPATIBLE_WITH (one old library per source, in the order of FILES) the
# step then runs voskarCompare.cmake, which fails it when the new library
# breaks a command line the old one accepts (vsldump --compare); with VERBS
# also a command word that chose a function of the old one (--verbs).
#
# VOSKAR_HOST_VSDC names the vsdc to run; it must run on the build machine.
# Empty: the target voskar::vsdc (this project's own, or the installed one
# of a package consumer), run through CMAKE_CROSSCOMPILING_EMULATOR in a
# cross build.
# VOSKAR_HOST_VSLDUMP does the same for the vsldump of COMPATIBLE_WITH.
include("${CMAKE_CURRENT_LIST_DIR}/voskarEmbeddedHeader.cmake")

set(VOSKAR_HOST_VSDC "" CACHE FILEPATH
  "vsdc that runs on the build machine (empty: the target voskar::vsdc)")
set(VOSKAR_HOST_VSLDUMP "" CACHE FILEPATH
  "vsldump that runs on the build machine (empty: the target voskar::vsldump)")

# The command line of the tool <tool> (vsdc, vsldump or vsltry) to run (<out>) and
# what the step depends on for it (<out>_DEPENDS); stops the configuration
# when no runnable one is known.
function(_voskar_tool_command tool out)
  string(TOUPPER "${tool}" upper)
  if(VOSKAR_HOST_${upper})
    set(${out} "${VOSKAR_HOST_${upper}}" PARENT_SCOPE)
    set(${out}_DEPENDS "${VOSKAR_HOST_${upper}}" PARENT_SCOPE)
    return()
  endif()
  if(NOT TARGET voskar::${tool})
    message(FATAL_ERROR "voskar: no ${tool} to run for the definitions: "
      "call find_package(voskar) first, or set VOSKAR_HOST_${upper}")
  endif()
  set(command "$<TARGET_FILE:voskar::${tool}>")
  if(CMAKE_CROSSCOMPILING)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
      message(FATAL_ERROR "voskar: in a cross build the target's ${tool} cannot run here: "
        "set VOSKAR_HOST_${upper} to a ${tool} built for this machine, or CMAKE_CROSSCOMPILING_EMULATOR")
    endif()
    set(command ${CMAKE_CROSSCOMPILING_EMULATOR} "${command}")
  endif()
  set(${out} ${command} PARENT_SCOPE)
  set(${out}_DEPENDS voskar::${tool} PARENT_SCOPE)
endfunction()

# Adds the build step that compiles <source> into the library file <library>
# and, when <old> is not empty, checks it against the old library <old>
# (its command words too when VERBS follows).
function(_voskar_add_vsdc_step source library old)
  _voskar_tool_command(vsdc vsdc)
  get_filename_component(name "${source}" NAME)
  add_custom_command(
    OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${source}" "-DLIBRARY=${library}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsdc.cmake" -- ${vsdc}
    DEPENDS "${source}" ${vsdc_DEPENDS} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarRunVsdc.cmake"
    COMMENT "Compiling definitions ${name}"
    VERBATIM)
  if(old)
    _voskar_add_compare_step("${source}" "${library}" "${old}" ${ARGN})
  endif()
endfunction()

# Adds to the step that compiles <source> into <library> the check against
# the old library <old> (voskarCompare.cmake), run after vsdc; VERBS after
# them checks the command words too.
function(_voskar_add_compare_step source library old)
  _voskar_tool_command(vsldump vsldump)
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/voskarCompare.cmake")
  set(verbs OFF)
  if("VERBS" IN_LIST ARGN)
    set(verbs ON)
  endif()
  add_custom_command(
    OUTPUT "${library}" APPEND
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${source}" "-DOLD=${old}" "-DLIBRARY=${library}"
            "-DVERBS=${verbs}" -P "${script}" -- ${vsldump}
    DEPENDS "${old}" ${vsldump_DEPENDS} "${script}"
    VERBATIM)
endfunction()

# The old library given to <caller> for each of its sources (<out>, an empty
# string for none): COMPATIBLE_WITH names one per source, in their order,
# relative ones taken from the current source directory.
function(_voskar_old_libraries caller out sources)
  set(olds)
  list(LENGTH sources wanted)
  list(LENGTH ARGN given)
  if(given EQUAL 0)
    # none: ZIP_LISTS gives every source an empty old library
  elseif(NOT given EQUAL wanted)
    message(FATAL_ERROR "${caller}: COMPATIBLE_WITH names ${given} libraries for ${wanted} "
      "sources: one old library per source, in the order of FILES")
  else()
    foreach(old IN LISTS ARGN)
      get_filename_component(old "${old}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      get_source_file_property(generated "${old}" GENERATED)
      if(NOT EXISTS "${old}" AND NOT generated)
        message(FATAL_ERROR "${caller}: COMPATIBLE_WITH ${old}: no such library file")
      endif()
      list(APPEND olds "${old}")
    endforeach()
  endif()
  set(${out} "${olds}" PARENT_SCOPE)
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
#                            [COMPATIBLE_WITH <old library>... [VERBS]]
#                            [DESTINATION <dir> [COMPONENT <component>]])
#
# Compiles each source into a library file in the current binary directory,
# named as vsdc names it (the base name cut to 8 characters, in capitals,
# with ".VSL"), before <target> is built. Adds to the variables
#   <target>_VOSKAR_LIBRARIES            the libraries' paths in the build tree;
#   <target>_VOSKAR_INSTALLED_LIBRARIES  with DESTINATION: where they are
#                                        installed, under CMAKE_INSTALL_PREFIX
#                                        (a relative <dir> is taken from it).
# COMPATIBLE_WITH names an old library for each source, in the order of
# FILES: the build fails, showing the findings, when the new library
# refuses or reads otherwise a command line the old one accepts; with VERBS,
# also when a word that chose a function of the old library (a program of
# several commands) chooses another or none.
function(voskar_compile_definitions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "VERBS" "DESTINATION;COMPONENT" "FILES;COMPATIBLE_WITH")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "voskar_compile_definitions: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_COMPONENT AND NOT arg_DESTINATION)
    message(FATAL_ERROR "voskar_compile_definitions: COMPONENT without DESTINATION")
  endif()
  _voskar_sources(voskar_compile_definitions sources ${arg_FILES})
  _voskar_old_libraries(voskar_compile_definitions olds "${sources}" ${arg_COMPATIBLE_WITH})
  set(verbs)
  if(arg_VERBS)
    set(verbs VERBS)
  endif()
  set(libraries ${${target}_VOSKAR_LIBRARIES})
  set(installed ${${target}_VOSKAR_INSTALLED_LIBRARIES})
  set(steps)
  foreach(source old IN ZIP_LISTS sources olds)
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
    get_property(checked_with GLOBAL PROPERTY ${step}_OLD)
    if(NOT compiled_from)
      _voskar_add_vsdc_step("${source}" "${library}" "${old}" ${verbs})
      add_custom_target(${step} DEPENDS "${library}")
      set_property(GLOBAL PROPERTY ${step}_SOURCE "${source}")
      set_property(GLOBAL PROPERTY ${step}_OLD "${old}")
    elseif(NOT compiled_from STREQUAL source)
      message(FATAL_ERROR "voskar_compile_definitions: ${source} and ${compiled_from} "
        "would both be compiled into ${library}")
    elseif(old AND NOT checked_with)
      # Another target compiles the same library without the check: the
      # step checks it for both from now on.
      _voskar_add_compare_step("${source}" "${library}" "${old}" ${verbs})
      set_property(GLOBAL PROPERTY ${step}_OLD "${old}")
    elseif(old AND NOT "${checked_with}" STREQUAL "${old}")
      message(FATAL_ERROR "voskar_compile_definitions: ${library} is checked against "
        "${checked_with} already, not ${old}")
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

# voskar_embed_definitions(<target> FILES <source>...
#                          [COMPATIBLE_WITH <old library>... [VERBS]])
#
# Compiles each source with vsdc and links its library into <target> as
# data. For a source of the C name <name> (voskar_embedded_name), the header
# <name>_vsl.h, on <target>'s include path, declares with C linkage
#   extern const unsigned char <name>_vsl[];   the library's bytes
#   extern const size_t <name>_vsl_size;       their number
# for vsk_load_memory(<name>_vsl, <name>_vsl_size, "<NAME>.VSL", ...).
# The generated source is C; a project without C compiles it as C++.
# COMPATIBLE_WITH as for voskar_compile_definitions.
function(voskar_embed_definitions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "VERBS" "" "FILES;COMPATIBLE_WITH")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "voskar_embed_definitions: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  _voskar_sources(voskar_embed_definitions sources ${arg_FILES})
  _voskar_old_libraries(voskar_embed_definitions olds "${sources}" ${arg_COMPATIBLE_WITH})
  set(verbs)
  if(arg_VERBS)
    set(verbs VERBS)
  endif()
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
  foreach(source old IN ZIP_LISTS sources olds)
    voskar_embedded_name("${source}" name)
    if(name IN_LIST embedded)
      message(FATAL_ERROR "voskar_embed_definitions: ${source} would declare ${name}_vsl "
        "a second time in ${target}")
    endif()
    list(APPEND embedded ${name})
    set(library "${directory}/${name}.VSL")
    set(generated "${directory}/${name}_vsl.c")
    _voskar_add_vsdc_step("${source}" "${library}" "${old}" ${verbs})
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
