# Run by CPack once it has installed the package's files into its staging
# folder, before it packs the .deb: the layout Debian's policy asks of a game.
# The programs go to /usr/games, the man pages are compressed, and the
# copyright file and changelog go to /usr/share/doc/kembrik. A plain
# `cmake --install` keeps bin/ and the uncompressed pages, which suit any
# prefix.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program kembrik kembrik-sim)
  file(RENAME "${usr}/bin/${program}" "${usr}/games/${program}")
endforeach()
file(REMOVE_RECURSE "${usr}/bin")  # it held the programs alone

# gzip -n: no name or time inside, so the same files give the same package.
function(gzip_into source target)
  execute_process(COMMAND gzip -9n -c "${source}" OUTPUT_FILE "${target}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source}: ${failed}")
  endif()
endfunction()

file(GLOB pages "${usr}/share/man/man6/*.6")
foreach(page ${pages})
  gzip_into("${page}" "${page}.gz")
  file(REMOVE "${page}")
endforeach()

set(doc "${usr}/share/doc/kembrik")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_KEMBRIK_PACKAGING_DIR}/copyright" DESTINATION "${doc}")
gzip_into("${CPACK_KEMBRIK_CHANGELOG}" "${doc}/changelog.gz")
# Files as Debian's packages hold them: readable by all, written by root.
file(GLOB_RECURSE staged "${usr}/share/doc/*")
file(CHMOD ${staged} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
