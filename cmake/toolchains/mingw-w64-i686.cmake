# 32-bit Windows cross build with Debian's mingw-w64 i686 compiler. The -posix
# variant is the one whose C++ run time has std::thread and std::mutex (the one-time
# creation of the processor relies on them); everything is linked statically so the
# DLL and the test programs need no mingw run-time DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(PELLAR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${PELLAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLAR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PELLAR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs link the run time statically too, so wine needs nothing but its own
# system DLLs to run them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and gtest_discover_tests at build time) run under wine, in a wine
# prefix of the build's own that the wrapper creates on first use.
set(PELLAR_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
    "Wine prefix in which the Windows test programs run")
# The build's output folder, where PellarAppBL.dll lands, is on the DLL search path of
# every program run there, as PATH would be on Windows.
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${PELLAR_WINEPREFIX}
    ${CMAKE_BINARY_DIR} --)
