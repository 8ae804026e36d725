# Lays out the page beside the program's game.js, game.wasm and game.data: the page, its manifest,
# the icons, and the service worker with the list of files it keeps for playing offline and a
# version drawn from their contents, so that a new build replaces the old cache.
# cmake -DSOURCE=<source tree> -DPAGE=<page folder> -P web_page.cmake
set(web ${SOURCE}/dist/web)
file(COPY ${web}/index.html ${web}/manifest.webmanifest DESTINATION ${PAGE})
file(MAKE_DIRECTORY ${PAGE}/icons)
foreach(size 192 512)
  file(COPY ${SOURCE}/dist/icons/ring-breaker-${size}.png DESTINATION ${PAGE}/icons)
endforeach()

set(files index.html manifest.webmanifest game.js game.wasm game.data
    icons/ring-breaker-192.png icons/ring-breaker-512.png)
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
