# The C names voskar_embed_definitions gives sources, from the installed
# voskarCompile.cmake:  cmake -DDIR=<its directory> -P names.cmake
include("${DIR}/voskarCompile.cmake")
set(failed FALSE)
foreach(row "APP.VSD=app" "TOOLBOX.VSD=toolbox" "3d-View.vsd=_3d_view" "my.app.VSD=my_app"
            "sub/Tool Box.VSD=tool_box" "_X.VSD=_x" "x2.VSD=x2" "ÄB.VSD=__b")
  string(REPLACE "=" ";" row "${row}")
  list(GET row 0 source)
  list(GET row 1 expected)
  voskar_embedded_name("${source}" name)
  if(NOT name STREQUAL expected)
    message(NOTICE "${source}: ${name}, expected ${expected}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "voskar_embedded_name gives wrong names")
endif()
