# The page (the web preset, emscripten), in two builds of the same page:
# build-web/site/, the folder to deploy, holding the page's own files alone
# (index.html with its .js and .wasm, and art.pack, the host build's pack of
# the pictures, which the page puts into the virtual file system's root,
# where the game reads them from its current folder); and build-web/page-test/, the same page with the test hooks the
# page's tests drive (a fixed clock, frames on demand, the runner's trace and
# input script), which the shipped page leaves out.
kembrik_sources(WEB_BACKEND_SRC platform/web)
add_library(kembrik_web STATIC ${WEB_BACKEND_SRC})
target_link_libraries(kembrik_web PUBLIC kembrik_software PRIVATE kembrik_warnings)

set(page_dir ${CMAKE_SOURCE_DIR}/src/app/web)
set(KEMBRIK_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(KEMBRIK_PAGE_TEST_DIR ${CMAKE_BINARY_DIR}/page-test)
kembrik_sources(PAGE_SRC app/web)
list(REMOVE_ITEM PAGE_SRC ${page_dir}/no_test_hooks.cpp)
kembrik_sources(PAGE_TEST_SRC app/web/test)
# The icons the host build's icon generator drew for the page.
set(host_icons ${KEMBRIK_HOST_BUILD}/icons/page)
set(host_icon_files)
foreach(size ${KEMBRIK_PAGE_ICON_SIZES})
  list(APPEND host_icon_files ${host_icons}/${size}x${size}/apps/kembrik.png)
endforeach()

# target: the executable; folder: where its index.* go; the rest: its own
# sources, libraries and scripts beyond the page's.
function(kembrik_page target folder)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES;PRE_JS" ${ARGN})
  add_executable(${target} ${PAGE_SRC} ${arg_SOURCES} ${CMAKE_SOURCE_DIR}/tools/sound_bank.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                                             RUNTIME_OUTPUT_DIRECTORY ${folder})
  target_link_libraries(${target} PRIVATE kembrik_game kembrik_web ${arg_LIBRARIES}
                        kembrik_all_headers kembrik_warnings)
  # SHELL: keeps each option with its file (CMake folds repeated options).
  set(pre_js)
  foreach(js ${page_dir}/page_art.js ${page_dir}/page_scaling.js ${page_dir}/board.js
             ${page_dir}/page.js ${arg_PRE_JS})
    list(APPEND pre_js "SHELL:--pre-js ${js}")
  endforeach()
  target_link_options(${target} PRIVATE
    --shell-file ${page_dir}/index.html
    ${pre_js}
    -sFORCE_FILESYSTEM=1
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,setValue,FS_createDataFile,FS_createPath,addRunDependency,removeRunDependency
    -sENVIRONMENT=web
    -sMINIFY_HTML=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${page_dir}/index.html ${page_dir}/page_art.js ${page_dir}/page_scaling.js
               ${page_dir}/board.js ${page_dir}/page.js
               ${arg_PRE_JS})
  string(REPLACE ";" "," sizes "${KEMBRIK_PAGE_ICON_SIZES}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${folder} -DSOURCE=${page_dir} -DICONS=${host_icons}
            -DART=${KEMBRIK_HOST_BUILD}/page/art.pack
            -DSIZES=${sizes}
            -P ${CMAKE_SOURCE_DIR}/cmake/page_files.cmake
    COMMENT "Putting the manifest, icons and service worker beside ${folder}/index.html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_dir}/manifest.webmanifest
               ${page_dir}/service_worker.js ${CMAKE_SOURCE_DIR}/cmake/page_files.cmake
               ${host_icon_files} ${KEMBRIK_HOST_BUILD}/page/art.pack)
endfunction()

kembrik_page(kembrik_page ${KEMBRIK_SITE_DIR} SOURCES ${page_dir}/no_test_hooks.cpp)
kembrik_page(kembrik_page_test ${KEMBRIK_PAGE_TEST_DIR}
             SOURCES ${PAGE_TEST_SRC} LIBRARIES kembrik_runner
             PRE_JS ${page_dir}/test/test_hooks.js)
