# For a cross build: the generators are host programs, so the art and the
# embedded sources come from the host build at KEMBRIK_HOST_BUILD (configured
# and built with the default preset first, as scripts/setup.sh does). Included
# by tools/CMakeLists.txt in place of the generator steps; provides the same
# kembrik_art, kembrik_generated and kembrik_glyph_tables targets.
set(host_tools ${KEMBRIK_HOST_BUILD}/tools)
set(host_sources ${host_tools}/wave_data.cpp ${host_tools}/icon_data.cpp)
set(host_glyphs ${host_tools}/baked_glyphs.cpp)  # baked by the host's FreeType fonts
# The resource script (and the icons and waves beside it) for windres.
set(KEMBRIK_RESOURCE_SCRIPT ${KEMBRIK_HOST_BUILD}/windows-resources/kembrik.rc)
set(KEMBRIK_RESOURCE_SCRIPT ${KEMBRIK_RESOURCE_SCRIPT} PARENT_SCOPE)
list(TRANSFORM KEMBRIK_ART_NAMES PREPEND ${KEMBRIK_HOST_BUILD}/run/ OUTPUT_VARIABLE host_art)
foreach(file ${host_sources} ${host_glyphs} ${host_art} ${KEMBRIK_RESOURCE_SCRIPT})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "A cross build takes the generated files from the host build, and "
                        "${file} is missing: build the host first (scripts/setup.sh default).")
  endif()
endforeach()

list(TRANSFORM KEMBRIK_ART_NAMES PREPEND ${KEMBRIK_RUN_DIR}/ OUTPUT_VARIABLE art_files)
add_custom_command(
  OUTPUT ${art_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEMBRIK_RUN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${host_art} ${KEMBRIK_RUN_DIR}
  DEPENDS ${host_art}
  COMMENT "Copying the host build's pictures into ${KEMBRIK_RUN_DIR}")
add_custom_target(kembrik_art DEPENDS ${art_files})

add_library(kembrik_generated STATIC ${host_sources})
target_link_libraries(kembrik_generated PRIVATE kembrik_game_headers kembrik_interface_headers
                      kembrik_warnings)

add_library(kembrik_glyph_tables STATIC ${host_glyphs})
target_link_libraries(kembrik_glyph_tables PRIVATE kembrik_glyphs kembrik_warnings)
