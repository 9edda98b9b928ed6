# Cross-compiles to WebAssembly with Debian's Emscripten. The third-party libraries come from the
# prefix that scripts/build-deps web fills; nothing is looked up on the build machine except
# programs, and Emscripten's own ports (-sUSE_SDL=2 and the like) are never used: they would be
# downloaded, and Debian's Emscripten has a frozen cache.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# The prefix is PINDLE_DEPS_PREFIX (a cache or environment variable), else
# $PINDLE_DEPS_DIR/web/prefix, else .deps/web/prefix in this repository. Programs are .js files
# with a .wasm beside them; tests and try_run run under Node.

# Emscripten's linker runs JavaScript tools with Node, and its optimiser needs acorn, which Debian
# keeps among Node's modules in /usr/share/nodejs, off Node's own search path. Configuring (the
# compiler checks, try_compile) takes it from this environment, the build's links from env.
set(_pindle_node_path /usr/share/nodejs)
# (no IN_LIST: the libraries' old cmake_minimum_required leave its policy unset)
string(REPLACE ":" ";" _pindle_node_paths "$ENV{NODE_PATH}")
list(FIND _pindle_node_paths "${_pindle_node_path}" _pindle_found)
if(_pindle_found EQUAL -1)
  list(PREPEND _pindle_node_paths "${_pindle_node_path}")
  list(REMOVE_ITEM _pindle_node_paths "")
  string(REPLACE ";" ":" _pindle_node_paths "${_pindle_node_paths}")
  set(ENV{NODE_PATH} "${_pindle_node_paths}")
endif()
foreach(_pindle_lang C CXX)
  if(NOT CMAKE_${_pindle_lang}_LINKER_LAUNCHER)
    set(CMAKE_${_pindle_lang}_LINKER_LAUNCHER env "NODE_PATH=${_pindle_node_path}")
  endif()
endforeach()

# The JavaScript this Emscripten generates loads its .wasm with fetch() wherever there is one, and
# Node 20 has one, which takes the file's path for a bad URL: tests and try_run's programs run
# with it turned off. Set before Emscripten's platform file, which would settle for a plain node.
find_program(PINDLE_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
if(PINDLE_NODE AND NOT DEFINED CACHE{CMAKE_CROSSCOMPILING_EMULATOR})
  set(CMAKE_CROSSCOMPILING_EMULATOR "${PINDLE_NODE};--no-experimental-fetch")
endif()

set(_pindle_emscripten_platform /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS "${_pindle_emscripten_platform}")
  message(FATAL_ERROR "${_pindle_emscripten_platform} is missing; run scripts/install-deps web")
endif()
include("${_pindle_emscripten_platform}")

if(NOT PINDLE_DEPS_PREFIX)
  if(DEFINED ENV{PINDLE_DEPS_PREFIX} AND NOT "$ENV{PINDLE_DEPS_PREFIX}" STREQUAL "")
    set(PINDLE_DEPS_PREFIX "$ENV{PINDLE_DEPS_PREFIX}")
  elseif(DEFINED ENV{PINDLE_DEPS_DIR} AND NOT "$ENV{PINDLE_DEPS_DIR}" STREQUAL "")
    set(PINDLE_DEPS_PREFIX "$ENV{PINDLE_DEPS_DIR}/web/prefix")
  else()
    get_filename_component(PINDLE_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.deps/web/prefix"
                           ABSOLUTE)
  endif()
  set(PINDLE_DEPS_PREFIX "${PINDLE_DEPS_PREFIX}" CACHE PATH
      "Prefix with the WebAssembly libraries that scripts/build-deps web built")
endif()
# try_compile projects read this file again without the cache
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PINDLE_DEPS_PREFIX)

# The prefix first, then Emscripten's sysroot (its C and C++ libraries, GL, EGL, html5), which the
# platform file added
list(PREPEND CMAKE_FIND_ROOT_PATH "${PINDLE_DEPS_PREFIX}")
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the prefix only
set(ENV{PKG_CONFIG_LIBDIR} "${PINDLE_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
