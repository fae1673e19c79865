# Toolchain of the browser build: emscripten's own, with the libraries that scripts/web-libs
# built with it (PELMORIX_WEB_LIBS, its install prefix) as the only place to find packages.
if(NOT PELMORIX_WEB_LIBS)
  set(PELMORIX_WEB_LIBS "$ENV{PELMORIX_WEB_LIBS}")
endif()
if(NOT PELMORIX_WEB_LIBS OR NOT EXISTS "${PELMORIX_WEB_LIBS}/.complete")
  message(FATAL_ERROR "PELMORIX_WEB_LIBS must name a finished library folder of scripts/web-libs (make web does this)")
endif()
set(PELMORIX_WEB_LIBS "${PELMORIX_WEB_LIBS}" CACHE PATH "Libraries built for the browser by scripts/web-libs")

if(NOT EMSCRIPTEN_ROOT_PATH)
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE EMSCRIPTEN_ROOT_PATH OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

list(APPEND CMAKE_FIND_ROOT_PATH "${PELMORIX_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${PELMORIX_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${PELMORIX_WEB_LIBS}/lib/pkgconfig:${PELMORIX_WEB_LIBS}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# emcc's JavaScript tools (run at link time) need Debian's acorn.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
