# The recording reader on arbitrary bytes, seeded with a few recordings that
# kembrik_replay_seeds writes (included by fuzz/CMakeLists.txt, which defines
# kembrik_fuzzer and the kembrik_fuzzers target).
set(KEMBRIK_REPLAY_FUZZ_SECONDS 20 CACHE STRING "How long the recording fuzz test runs")

set(replay_seed_dir ${CMAKE_CURRENT_BINARY_DIR}/replay_seeds)
kembrik_fuzzer(replay ${KEMBRIK_REPLAY_FUZZ_SECONDS} ${replay_seed_dir} replay_fuzz.cpp
               kembrik_game)

add_executable(kembrik_replay_seeds make_replay_seeds.cpp)
target_link_libraries(kembrik_replay_seeds PRIVATE kembrik_game kembrik_warnings)
add_custom_command(
  OUTPUT ${replay_seed_dir}/.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${replay_seed_dir}
  COMMAND kembrik_replay_seeds ${replay_seed_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${replay_seed_dir}/.stamp
  DEPENDS kembrik_replay_seeds
  COMMENT "Writing recording seeds for the fuzzer")
add_custom_target(kembrik_replay_fuzz_seeds DEPENDS ${replay_seed_dir}/.stamp)
add_dependencies(kembrik_fuzzers kembrik_replay_fuzz kembrik_replay_fuzz_seeds)

# The verification on a real recording of this build edited by the input
# (made in the process, so it plays whatever build this is), within a small
# frame budget; the reader's seeds serve as edits.
kembrik_fuzzer(verify ${KEMBRIK_REPLAY_FUZZ_SECONDS} ${replay_seed_dir} verify_fuzz.cpp
               kembrik_runner)
add_dependencies(kembrik_fuzzers kembrik_verify_fuzz)
