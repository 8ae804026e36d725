# Lays out the page beside the program's game.js, game.wasm and game.data: the page, its manifest,
# the sound worklet, the icons (the plain ones and the maskable one, with a palette of their own:
# pngquant), and the service worker with the list of files it keeps for playing offline and a
# version drawn from their contents, so that a new build replaces the old cache.
# cmake -DSOURCE=<source tree> -DPAGE=<page folder> -DPNGQUANT=<pngquant> -P web_page.cmake
set(web ${SOURCE}/dist/web)
file(COPY ${web}/index.html ${web}/manifest.webmanifest ${web}/sound-worklet.js DESTINATION ${PAGE})
file(MAKE_DIRECTORY ${PAGE}/icons)
set(icons ring-breaker-192 ring-breaker-512 ring-breaker-maskable-512)
foreach(icon ${icons})
  # pngquant declines (status 99) when a palette would fall short of its quality: then as it is.
  execute_process(COMMAND ${PNGQUANT} --quality 85-100 --speed 1 --strip --force
                          --output ${PAGE}/icons/${icon}.png ${SOURCE}/dist/icons/${icon}.png
                  RESULT_VARIABLE quantized)
  if(NOT quantized EQUAL 0)
    file(COPY ${SOURCE}/dist/icons/${icon}.png DESTINATION ${PAGE}/icons)
  endif()
endforeach()

set(files index.html manifest.webmanifest sound-worklet.js game.js game.wasm game.data)
foreach(icon ${icons})
  list(APPEND files icons/${icon}.png)
endforeach()
set(hashes "")
set(list "")
foreach(f ${files})
  if(NOT EXISTS ${PAGE}/${f})
    message(FATAL_ERROR "the page has no ${f} in ${PAGE}")
  endif()
  file(SHA256 ${PAGE}/${f} hash)
  string(APPEND hashes "${hash}")
  string(APPEND list "  \"./${f}\",\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
set(PAGE_FILES "  \"./\",\n${list}")
configure_file(${web}/service-worker.js ${PAGE}/service-worker.js @ONLY)
