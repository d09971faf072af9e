# The recording reader on arbitrary bytes, seeded with a few recordings that
# kembrik_replay_seeds writes (included by fuzz/CMakeLists.txt, which defines
# kembrik_fuzzer, kembrik_fuzz_seeds and the kembrik_fuzzers target).
set(KEMBRIK_REPLAY_FUZZ_SECONDS 20 CACHE STRING "How long the recording fuzz test runs")

kembrik_fuzz_seeds(replay make_replay_seeds.cpp recording kembrik_game)
kembrik_fuzzer(replay ${KEMBRIK_REPLAY_FUZZ_SECONDS} ${replay_seeds} replay_fuzz.cpp kembrik_game)

# The verification on a real recording of this build edited by the input
# (made in the process, so it plays whatever build this is), within a small
# frame budget; the reader's seeds serve as edits.
kembrik_fuzzer(verify ${KEMBRIK_REPLAY_FUZZ_SECONDS} ${replay_seeds} verify_fuzz.cpp
               kembrik_runner)
# It plays its game through the tests' script of one (unit/support/recorded_game.h).
target_include_directories(kembrik_verify_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tests)
