# voskar_warnings(<target>...): the project's warning flags, per target.
# CI adds -Werror through VOSKAR_WERROR.
option(VOSKAR_WERROR "Treat warnings as errors" OFF)
function(voskar_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
      $<$<BOOL:${VOSKAR_WERROR}>:-Werror>)
  endforeach()
endfunction()
