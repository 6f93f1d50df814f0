# What `cmake --install` puts into the prefix: the applet library, its public header,
# a pkg-config file and a CMake package configuration (so that a host can
# find_package(PellarAppBL) and link PellarAppBL::PellarAppBL), and pellview-host with
# the sample applet folder it plays its sessions on.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(pellar_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/PellarAppBL)

install(TARGETS PellarAppBL EXPORT PellarAppBLTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/PellarAppBL/PellarAppBL.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/PellarAppBL)

install(EXPORT PellarAppBLTargets NAMESPACE PellarAppBL:: DESTINATION ${pellar_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PellarAppBLConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PellarAppBLConfig.cmake INSTALL_DESTINATION ${pellar_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PellarAppBLConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PellarAppBLConfig.cmake ${PROJECT_BINARY_DIR}/PellarAppBLConfigVersion.cmake
  DESTINATION ${pellar_cmake_dir})

# The pkg-config file finds the prefix from its own place, so the tree may be installed
# with --prefix anywhere.
file(RELATIVE_PATH pellar_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pellar_pc_to_prefix "${pellar_pc_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/PellarAppBL.pc.in ${PROJECT_BINARY_DIR}/PellarAppBL.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/PellarAppBL.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The sample applet folder, local configuration and session files, where an installed
# pellview-host looks for them (host/CMakeLists.txt names the same place).
if(EXISTS ${PROJECT_SOURCE_DIR}/examples)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pellview-host/examples)
endif()
