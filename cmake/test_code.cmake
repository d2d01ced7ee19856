# test_code.cmake - voskar_test_code(<target>...): how the test
# programs' own code is built. Without optimization: it is compiled far more
# often than it runs long, and the code it tests (the runtime, the compiler,
# the tools) keeps the build type's optimization, linked in as it ships.
function(voskar_test_code)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -O0)
  endforeach()
endfunction()
