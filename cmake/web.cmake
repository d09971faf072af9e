# The page (the web preset, emscripten): build-web/index.html with its .js and
# .wasm, the art preloaded into the virtual file system's root, where the game
# reads it from its current folder.
kembrik_sources(WEB_BACKEND_SRC platform/web)
add_library(kembrik_web STATIC ${WEB_BACKEND_SRC})
target_link_libraries(kembrik_web PUBLIC kembrik_software PRIVATE kembrik_warnings)

set(page_dir ${CMAKE_SOURCE_DIR}/src/web)
kembrik_sources(PAGE_SRC web)
add_executable(kembrik_page ${PAGE_SRC})
set_target_properties(kembrik_page PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_libraries(kembrik_page PRIVATE kembrik_game kembrik_web kembrik_runner
                      kembrik_all_headers kembrik_warnings)
target_link_options(kembrik_page PRIVATE
  --shell-file ${page_dir}/index.html
  --pre-js ${page_dir}/page.js
  --preload-file ${KEMBRIK_RUN_DIR}@/
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,setValue
  -sENVIRONMENT=web
  -sMINIFY_HTML=0)
set_property(TARGET kembrik_page APPEND PROPERTY LINK_DEPENDS
             ${page_dir}/index.html ${page_dir}/page.js ${KEMBRIK_ART_FILES})
add_dependencies(kembrik_page kembrik_art)
