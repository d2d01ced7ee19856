# The fuzz configuration: CC=clang CXX=clang++ cmake -DVOSKAR_BUILD_FUZZ=ON.
# Every target of the project is compiled with coverage for libFuzzer and
# with AddressSanitizer and UndefinedBehaviorSanitizer, and every program
# links their run-time, so the whole tree builds; only the fuzz targets
# link libFuzzer itself (fuzz/CMakeLists.txt). Included before any target.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT CMAKE_C_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VOSKAR_BUILD_FUZZ needs clang for C and C++ (libFuzzer): "
                      "CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVOSKAR_BUILD_FUZZ=ON")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
