# Cross-building for 64-bit Windows with Debian's mingw-w64 (the -posix
# compilers: std::thread and std::mutex need winpthreads).
# WIN_DEPS_PREFIX is the prefix scripts/windows-deps.sh built the libraries
# into; pass it with -DWIN_DEPS_PREFIX=… or in the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT WIN_DEPS_PREFIX)
  set(WIN_DEPS_PREFIX "$ENV{WIN_DEPS_PREFIX}")
endif()
if(NOT WIN_DEPS_PREFIX)
  message(FATAL_ERROR "Set WIN_DEPS_PREFIX to the prefix made by scripts/windows-deps.sh")
endif()
# try_compile projects read this file again: hand the prefix on to them.
set(ENV{WIN_DEPS_PREFIX} "${WIN_DEPS_PREFIX}")

# Libraries, headers and CMake packages come from the prefix and mingw-w64's
# own tree only; programs (moc, pkg-config, icupkg) are the build machine's.
set(CMAKE_FIND_ROOT_PATH "${WIN_DEPS_PREFIX}" /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything links statically: one .exe with no DLLs beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(ENV{PKG_CONFIG_LIBDIR} "${WIN_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# ICU's headers declare DLL imports unless told the library is static (its
# CMake users go through FindICU, which does not say so).
set(CMAKE_C_FLAGS_INIT -DU_STATIC_IMPLEMENTATION)
set(CMAKE_CXX_FLAGS_INIT -DU_STATIC_IMPLEMENTATION)

# Qt's tools (moc, rcc, uic) are Debian's, of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# Test programs and try_run go through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
