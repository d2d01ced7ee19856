# Installs the programs, the runtime with its headers, a CMake package with
# the namespaced targets voskar::runtime, voskar::vsdc, voskar::vsltry and
# voskar::vsldump and the functions of voskarCompile.cmake and
# voskarCompletion.cmake with the scripts they run, a pkg-config file,
# the man pages and the guide.
include(CMakePackageConfigHelpers)

set(VOSKAR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/voskar)
install(TARGETS voskar_runtime vsdc vsltry vsldump EXPORT voskarTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The public headers only, as <voskar/...>.
install(DIRECTORY runtime/include/voskar DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT voskarTargets NAMESPACE voskar:: DESTINATION ${VOSKAR_CMAKE_DIR})

configure_package_config_file(cmake/voskarConfig.cmake.in
  ${PROJECT_BINARY_DIR}/voskarConfig.cmake INSTALL_DESTINATION ${VOSKAR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/voskarConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/voskarConfig.cmake
  ${PROJECT_BINARY_DIR}/voskarConfigVersion.cmake
  cmake/voskarCompile.cmake cmake/voskarRunVsdc.cmake cmake/voskarEmbedLibrary.cmake
  cmake/voskarCompletion.cmake cmake/voskarRunVsltry.cmake
  cmake/voskarCompare.cmake cmake/voskarCheck.cmake cmake/voskarStepCommand.cmake
  cmake/voskarEmbeddedHeader.cmake
  DESTINATION ${VOSKAR_CMAKE_DIR})

# The .pc file finds the prefix from where it lies, so --prefix may move it.
file(RELATIVE_PATH VOSKAR_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
# A static client links the threads library behind the ownership lock.
if(WIN32)
  set(VOSKAR_PC_LIBS_PRIVATE "")
else()
  set(VOSKAR_PC_LIBS_PRIVATE "-pthread")
endif()
configure_file(cmake/voskar.pc.in ${PROJECT_BINARY_DIR}/voskar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/voskar.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES docs/vsdc.1 docs/vsltry.1 docs/vsldump.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# voskar(3), the overview, and a page (or a .so link to one) for every call
# and type of the C API, so that "man vsk_parse" finds one.
install(FILES docs/voskar.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(DIRECTORY docs/man3/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 FILES_MATCHING PATTERN "*.3")
install(FILES docs/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/DEMO.VSD examples/TOOLBOX.VSD DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
