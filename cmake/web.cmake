# The browser build, configured by scripts/web under emcmake. The program becomes game.js,
# game.wasm and game.data (the assets, packed with their JSON minified); the page around it
# (dist/web: the page, its storage and sound scripts, the sound worklet, the manifest, the service
# worker; the icons) is laid out beside them in WEB_PAGE_DIR.
set(WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the browser page is written to")
find_program(PYTHON3 python3 REQUIRED)

# The loader throws (eng::LoadError); Emscripten leaves exceptions off unless asked. WebAssembly's
# own exceptions, not Emscripten's: a call that may throw then costs nothing until it throws,
# where Emscripten's way sends every such call out through a JavaScript wrapper (slower frames,
# and a larger program).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A phone downloads every byte: the program is optimized for size, across files at link time,
# and the linked WebAssembly goes once more through binaryen's optimizer for size; but the
# libraries every frame of a level runs through (WEB_SPEED_LIBRARIES) are built for speed: a
# tenth less work a frame (0.1 to 0.3 ms at a quarter of the CPU on levels 1, 68, 128 and 130)
# for 3 KB of program.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(WEB_SPEED_LIBRARIES engine_core engine_physics engine_graphics engine_render engine_ui engine_anim
    game_pieces game_level)
add_compile_options(-flto)
add_link_options(-flto -Os)
find_program(WASM_OPT wasm-opt REQUIRED)
# The page's icons go out with a palette of their own (pngquant): a quarter of the bytes.
find_program(PNGQUANT pngquant REQUIRED)

# web_page(TARGET): TARGET is the game program; makes it the page's script and lays out the page.
function(web_page target)
  foreach(library ${WEB_SPEED_LIBRARIES})
    target_compile_options(${library} PRIVATE -O2)
  endforeach()
  set(web ${CMAKE_SOURCE_DIR}/dist/web)
  set(staged ${CMAKE_BINARY_DIR}/page_assets)
  set(stamp ${CMAKE_BINARY_DIR}/page_assets.stamp)
  # The numbered levels go as their descriptions (tools/levels), built into scenes at load.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*
       ${CMAKE_SOURCE_DIR}/tools/levels/*.json)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/pack_web_assets.py --levels ${CMAKE_SOURCE_DIR}/tools/levels
            ${CMAKE_SOURCE_DIR}/assets ${staged}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/tools/pack_web_assets.py
    COMMENT "Staging the assets for the page")
  add_custom_target(page_assets DEPENDS ${stamp})
  add_dependencies(${target} page_assets)

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGE_DIR}
                        LINK_DEPENDS "${stamp};${web}/storage.js;${web}/sound.js")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${WASM_OPT} -Oz --enable-exception-handling --strip-debug --strip-producers ${WEB_PAGE_DIR}/game.wasm -o ${WEB_PAGE_DIR}/game.wasm
    COMMENT "Optimizing game.wasm for size")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # SDL's audio, built outside Emscripten's own ports, calls these library functions.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json
    -sEXPORTED_RUNTIME_METHODS=FS,ccall
    # main, and the page's way into the progress code (src/app/progress_commands.h).
    -sEXPORTED_FUNCTIONS=_main,_ringBreakerImportProgress
    -lidbfs.js
    # Each --pre-js whole: CMake would fold the second bare "--pre-js" into the first.
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--pre-js ${web}/sound.js"
    --preload-file ${staged}@/assets)

  set(page_files index.html manifest.webmanifest service-worker.js sound-worklet.js)
  list(TRANSFORM page_files PREPEND ${web}/)
  file(GLOB icons ${CMAKE_SOURCE_DIR}/dist/icons/*.png)
  add_custom_command(OUTPUT ${WEB_PAGE_DIR}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DPAGE=${WEB_PAGE_DIR} -DPNGQUANT=${PNGQUANT}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    DEPENDS ${target} ${page_files} ${icons} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    COMMENT "Laying out the page in ${WEB_PAGE_DIR}")
  add_custom_target(page ALL DEPENDS ${WEB_PAGE_DIR}/service-worker.js)
endfunction()
