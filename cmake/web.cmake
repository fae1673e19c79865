# The browser build (cmake/web-toolchain.cmake, `make web`). Included before the layers are
# made: the settings below apply to all of them. pelmorix_web_page(TARGET) then links the program
# as a page in the build folder: index.html (web/shell.html), index.js, index.worker.js,
# index.wasm, index.data (the assets, mounted at /assets beside the program's folder /) and
# pelmorix-page.js.

# The worker pool's threads come from a fixed set of web workers made when the page starts;
# two more for SDL's own threads.
set(PELMORIX_WEB_WORKERS 4)
math(EXPR PELMORIX_WEB_THREAD_POOL "${PELMORIX_WEB_WORKERS} + 2")

add_compile_options(-pthread -fexceptions)
add_compile_definitions(PELMORIX_MAX_WORKER_THREADS=${PELMORIX_WEB_WORKERS})
# Headers the browser's C++ library lacks (<coroutine>, floating-point from_chars, execinfo.h).
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/platform/compat/web)

# The libraries are static: their packages name the targets ...-static.
foreach(lib SDL2 SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Links TARGET as the page NAME.html with the files PRELOAD (emcc --preload-file arguments).
function(pelmorix_web_link target name)
  cmake_parse_arguments(W "" "" "PRELOAD" ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
    ${CMAKE_SOURCE_DIR}/web/pelmorix-library.js)
  target_link_options(${target} PRIVATE
    -pthread -fexceptions
    -sPTHREAD_POOL_SIZE=${PELMORIX_WEB_THREAD_POOL}
    -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth -sINITIAL_MEMORY=128MB -sMAXIMUM_MEMORY=1GB
    -sENVIRONMENT=web,worker
    -sMINIFY_HTML=0  # the HTML minifier of this emscripten fails at -O2
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    -lidbfs.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/pelmorix-library.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[pelmorix_sdl_audio_needs]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]")
  foreach(p ${W_PRELOAD})
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${p}")
  endforeach()
  # The page's own script beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/pelmorix-page.js
      $<TARGET_FILE_DIR:${target}>/pelmorix-page.js)
endfunction()

function(pelmorix_web_page target)
  # The page's glue (platform/web/): functions the page calls, kept whole in the program.
  pelmorix_layer(pelmorix_web ADAPTER OBJECT DIRS platform/web)
  target_link_libraries(pelmorix_web PRIVATE pelmorix_engine SDL2::SDL2)
  target_link_libraries(${target} PRIVATE pelmorix_web)
  pelmorix_web_link(${target} index PRELOAD ${CMAKE_SOURCE_DIR}/assets@/assets)

  # The yardstick of start-up time (scripts/measure-web-startup), linked the same way: bare.html,
  # plain SDL drawing one line of text in the product's font.
  add_executable(bare_sdl_window ${CMAKE_SOURCE_DIR}/bench/bare_sdl_window.cpp)
  target_link_libraries(bare_sdl_window PRIVATE SDL2_ttf::SDL2_ttf SDL2::SDL2)
  pelmorix_web_link(bare_sdl_window bare
    PRELOAD ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf)
endfunction()
