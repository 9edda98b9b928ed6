# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which has
# std::thread). The third-party libraries come from the prefix that scripts/build-deps windows
# fills; nothing is looked up on the build machine except programs.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The prefix is PINDLE_DEPS_PREFIX (a cache or environment variable), else
# $PINDLE_DEPS_DIR/windows/prefix, else .deps/windows/prefix in this repository. Every library is
# linked statically, the C and C++ runtimes too, so a program imports only system DLLs; tests and
# try_run run under Wine.

if(_PINDLE_MINGW_TOOLCHAIN)
  # Second reading, as the rules override: Platform/Windows-GNU, loaded after the toolchain, puts
  # the import libraries (.dll.a) first; archives only, so that libz.dll.a and the like never win
  # and a program needs no DLL that Wine may happen to provide but Windows does not.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  return()
endif()
set(_PINDLE_MINGW_TOOLCHAIN ON)
if(NOT CMAKE_USER_MAKE_RULES_OVERRIDE)
  set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_FILE}")
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_pindle_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_pindle_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_pindle_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_pindle_triple}-windres)
set(_pindle_sysroot /usr/${_pindle_triple})

if(NOT PINDLE_DEPS_PREFIX)
  if(DEFINED ENV{PINDLE_DEPS_PREFIX} AND NOT "$ENV{PINDLE_DEPS_PREFIX}" STREQUAL "")
    set(PINDLE_DEPS_PREFIX "$ENV{PINDLE_DEPS_PREFIX}")
  elseif(DEFINED ENV{PINDLE_DEPS_DIR} AND NOT "$ENV{PINDLE_DEPS_DIR}" STREQUAL "")
    set(PINDLE_DEPS_PREFIX "$ENV{PINDLE_DEPS_DIR}/windows/prefix")
  else()
    get_filename_component(PINDLE_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.deps/windows/prefix"
                           ABSOLUTE)
  endif()
  set(PINDLE_DEPS_PREFIX "${PINDLE_DEPS_PREFIX}" CACHE PATH
      "Prefix with the Windows libraries that scripts/build-deps windows built")
endif()
# try_compile projects read this file again without the cache
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PINDLE_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${PINDLE_DEPS_PREFIX}" "${_pindle_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# -static: the C and C++ runtimes and winpthreads are linked in as well. The prefix's lib folder
# is searched too, for libraries linked by plain name (mp3lame).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -L${PINDLE_DEPS_PREFIX}/lib")

# pkg-config sees the prefix only (its zlib.pc stands for the sysroot's zlib)
set(ENV{PKG_CONFIG_LIBDIR} "${PINDLE_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

find_program(PINDLE_WINE NAMES wine wine64)
if(PINDLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PINDLE_WINE}")
endif()
