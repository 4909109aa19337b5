# Cross-building for 64-bit Windows with Debian's mingw-w64, its posix thread
# model (the win32 one has no std::thread or std::mutex in GCC 12), on the
# libraries scripts/windows.sh cross-builds into ROUNDEDIT_WINDOWS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(ROUNDEDIT_WINDOWS_PREFIX "$ENV{ROUNDEDIT_WINDOWS_PREFIX}" CACHE PATH
    "Where the cross-built SDL2, libpng and pugixml are installed")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROUNDEDIT_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${ROUNDEDIT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the cross-built libraries' files, and their static
# link lines: the programs carry every library in them, the C++ and thread
# runtimes too, so a bare folder on any Windows runs them.
set(ENV{PKG_CONFIG_LIBDIR} "${ROUNDEDIT_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Debian's zlib for mingw-w64 has a DLL's import library beside the static one.
set(ZLIB_USE_STATIC_LIBS ON)
