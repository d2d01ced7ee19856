# wine_programs.cmake - the programs under test are those of a Windows build
# (VOSKAR_TEST_WINDOWS_DIR), each run through Wine by a small script that
# takes the place of the native program. Sets voskar_test_programs to the
# definitions that give the tests those scripts' paths, and defines
# VOSKAR_TEST_UNDER_WINE for the cases that cannot apply there.
find_program(VOSKAR_TEST_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(voskar_test_programs VOSKAR_TEST_UNDER_WINE=1)
foreach(program vsdc vsltry vsldump runtime_client)
  set(exe "${VOSKAR_TEST_WINDOWS_DIR}/${program}.exe")
  if(NOT EXISTS "${exe}")
    message(FATAL_ERROR "VOSKAR_TEST_WINDOWS_DIR: no ${exe} (build the Windows tree first)")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/wine/${program}")
  file(CONFIGURE OUTPUT "${script}" CONTENT
"#!/bin/sh
# ${program}.exe of the Windows build, run through Wine.
exec env WINEDEBUG=-all '${VOSKAR_TEST_WINE}' '${exe}' \"$@\"
")
  file(CHMOD "${script}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  string(TOUPPER "${program}_PATH" macro)
  list(APPEND voskar_test_programs ${macro}="${script}")
endforeach()
