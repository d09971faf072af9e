# Run after a page is linked (cmake -P): puts the page's other files beside
# its index.*: the pictures' pack, the manifest, the icons drawn by the host
# build's icon generator, and the service worker, its cache named after the bytes of every
# file it keeps. Arguments: -DSITE=the page's folder -DSOURCE=src/app/web
# -DICONS=the host's page icons -DSIZES=their sizes (a comma-separated list)
# -DART=the host's pack of the pictures.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${SITE}/icons)
set(kept "./" index.html index.js index.wasm art.pack manifest.webmanifest)
if(NOT EXISTS ${ART})
  message(FATAL_ERROR "${ART} is missing: build the host build first (scripts/setup.sh default)")
endif()
configure_file(${ART} ${SITE}/art.pack COPYONLY)
string(REPLACE "," ";" SIZES "${SIZES}")
# The icons the page itself shows (the tab's, the About box's) and the one a
# browser checks the page's installability with are kept for offline play;
# the others a phone fetches once, when the page is installed.
set(offline_icons 32 192)
foreach(size ${SIZES})
  set(icon ${ICONS}/${size}x${size}/apps/kembrik.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "${icon} is missing: build the host build first (scripts/setup.sh default)")
  endif()
  configure_file(${icon} ${SITE}/icons/kembrik-${size}.png COPYONLY)
  if(size IN_LIST offline_icons)
    list(APPEND kept icons/kembrik-${size}.png)
  endif()
endforeach()
configure_file(${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)

set(hashes "")
set(PAGE_FILES "")
foreach(name ${kept})
  if(NOT name STREQUAL "./")
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
  endif()
  if(PAGE_FILES)
    string(APPEND PAGE_FILES ", ")
  endif()
  string(APPEND PAGE_FILES "\"${name}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
configure_file(${SOURCE}/service_worker.js ${SITE}/sw.js @ONLY)
