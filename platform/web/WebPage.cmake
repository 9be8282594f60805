# Writes the page's own files beside the built game (cmake -P, after each link):
# index.html, the service worker and the manifest, carrying the build's
# version, a digest of the game's files. The page asks for those files with
# ?v=VERSION, and the worker's cache is named after it, so a new build is a
# new set of addresses and a new cache, never a mix of two builds.
#   -DOUT=folder of the page  -DSRC=platform/web  -DICONS=folder of the icons or ""
set(digests "")
foreach(f match3.js match3.wasm match3.data)
  file(SHA256 ${OUT}/${f} d)
  string(APPEND digests ${d})
endforeach()
foreach(f index.html sw.js manifest.webmanifest)
  file(SHA256 ${SRC}/${f} d)
  string(APPEND digests ${d})
endforeach()
string(SHA256 MATCH3_BUILD "${digests}")
string(SUBSTRING ${MATCH3_BUILD} 0 12 MATCH3_BUILD)
foreach(f index.html sw.js manifest.webmanifest)
  configure_file(${SRC}/${f} ${OUT}/${f} @ONLY)
endforeach()
if(ICONS)
  foreach(size 32 192 512)
    if(NOT EXISTS ${ICONS}/icon-${size}.png)
      message(FATAL_ERROR "The page's icon ${ICONS}/icon-${size}.png is missing (scripts/web-assets makes it)")
    endif()
    configure_file(${ICONS}/icon-${size}.png ${OUT}/icon-${size}.png COPYONLY)
  endforeach()
endif()
