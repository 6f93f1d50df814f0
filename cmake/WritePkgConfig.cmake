# Run by `cmake --install` (cmake/Install.cmake): writes PellarAppBL.pc and
# PellarAppBL-headers.pc for the prefix of this installation, an absolute path without
# "." or ".." parts and without a closing slash.
#   PELLAR_PC_TEMPLATE_DIR PELLAR_PC_OUTPUT_DIR PELLAR_PC_VERSION
#   PELLAR_PC_LIBDIR PELLAR_PC_INCLUDEDIR PELLAR_PC_LIBRARY (folders and the library file,
#   relative to the prefix or absolute)
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
cmake_path(NORMAL_PATH prefix)
string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")

# A folder given relative to the prefix is written relative to ${prefix}, so the lines
# stay short and agree with the prefix line.
foreach(dir LIBDIR INCLUDEDIR LIBRARY)
  set(value "${PELLAR_PC_${dir}}")
  if(NOT IS_ABSOLUTE "${value}")
    set(value "\${prefix}/${value}")
  endif()
  string(TOLOWER ${dir} name)
  set(pc_${name} "${value}")
endforeach()
set(pc_prefix "${prefix}")
set(pc_version "${PELLAR_PC_VERSION}")

foreach(name PellarAppBL PellarAppBL-headers)
  configure_file("${PELLAR_PC_TEMPLATE_DIR}/${name}.pc.in" "${PELLAR_PC_OUTPUT_DIR}/${name}.pc" @ONLY)
endforeach()
