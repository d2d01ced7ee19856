# mingw-w64.cmake - toolchain file for a 64-bit Windows build with MinGW-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Every program is one static .exe that imports only system DLLs.
# Wine, where installed, is the emulator of the cross build: it runs the
# Windows vsdc.exe where the build compiles definitions (the examples,
# voskar_compile_definitions) and the tests that ctest runs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VOSKAR_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model, whose C++ library has std::thread and std::mutex
# (the tests' GoogleTest needs them); it links in statically like the rest.
set(CMAKE_C_COMPILER ${VOSKAR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOSKAR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VOSKAR_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the target's tree only; programs
# (the build's tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VOSKAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own run-time libraries linked in: nothing beside the .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# wine64 itself rather than the wine launcher script, which talks on
# standard error about a missing 32-bit Wine.
find_program(VOSKAR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VOSKAR_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${VOSKAR_WINE})
endif()
