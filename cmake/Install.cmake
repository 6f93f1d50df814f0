# What `cmake --install` puts into the prefix: the applet library, its public header,
# pkg-config files and a CMake package configuration (so that a host can
# find_package(PellarAppBL) and link PellarAppBL::PellarAppBL, or take the header alone
# with PellarAppBL::headers), the README with the documents it links to, license and
# change log, and pellview-host
# with the sample applet folder it plays its sessions on.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(pellar_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/PellarAppBL)

install(TARGETS PellarAppBL PellarAppBL_headers EXPORT PellarAppBLTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/PellarAppBL/PellarAppBL.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/PellarAppBL)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The documents the README links to, in the places its links name, so that they work in
# the doc folder as in the source tree: the message reference and its payload schemas,
# the reference host's manual, the fuzzing and benchmark notes, and the public header
# (which the README and the message reference link to as ../include from docs/).
install(FILES ${PROJECT_SOURCE_DIR}/docs/messages.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/schemas DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The picture of the host's page that host/README.md shows.
install(FILES ${PROJECT_SOURCE_DIR}/docs/images/default-session-page.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/images)
install(FILES ${PROJECT_SOURCE_DIR}/host/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/host)
install(FILES ${PROJECT_SOURCE_DIR}/fuzz/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/fuzz)
install(FILES ${PROJECT_SOURCE_DIR}/bench/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
install(FILES ${PROJECT_SOURCE_DIR}/include/PellarAppBL/PellarAppBL.h
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/include/PellarAppBL)

install(EXPORT PellarAppBLTargets NAMESPACE PellarAppBL:: DESTINATION ${pellar_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PellarAppBLConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PellarAppBLConfig.cmake INSTALL_DESTINATION ${pellar_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PellarAppBLConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PellarAppBLConfig.cmake ${PROJECT_BINARY_DIR}/PellarAppBLConfigVersion.cmake
  DESTINATION ${pellar_cmake_dir})

# The pkg-config files name the prefix that the tree is installed to, which
# `cmake --install --prefix` may choose only then: they are written at install time
# (into the build folder, then installed like any file, so DESTDIR applies), with a
# plain absolute prefix that `pkg-config --variable=prefix` gives back as it is.
# PellarAppBL.pc links the library; PellarAppBL-headers.pc gives only the header path,
# and in its variable "library" the file to load, for hosts that load it at run time.
set(pellar_pc_dir ${PROJECT_BINARY_DIR}/pkgconfig-install)
# The file a host loads at run time: the DLL lies in the program folder on Windows.
if(WIN32)
  set(pellar_pc_library ${CMAKE_INSTALL_BINDIR}/PellarAppBL${CMAKE_SHARED_LIBRARY_SUFFIX})
else()
  set(pellar_pc_library ${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}PellarAppBL${CMAKE_SHARED_LIBRARY_SUFFIX})
endif()
install(CODE "
  set(PELLAR_PC_TEMPLATE_DIR \"${CMAKE_CURRENT_LIST_DIR}\")
  set(PELLAR_PC_OUTPUT_DIR \"${pellar_pc_dir}\")
  set(PELLAR_PC_VERSION \"${PROJECT_VERSION}\")
  set(PELLAR_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(PELLAR_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PELLAR_PC_LIBRARY \"${pellar_pc_library}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/WritePkgConfig.cmake\")")
install(FILES ${pellar_pc_dir}/PellarAppBL.pc ${pellar_pc_dir}/PellarAppBL-headers.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The sample applet folder, local configuration and session files, where an installed
# pellview-host looks for them (host/CMakeLists.txt names the same place).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pellview-host/examples)
