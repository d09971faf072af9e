/*
 * Checks first that the replay ran to its end, then that the game's result matches the recording's
 * claim; either failure gives 1.
 */
#include "app/sim/verify_claim.h"

#include <cstdio>

#include "replay/game_snapshot.h"

int verifyClaim(const std::string& path, const ReplayPlayer& player, int framesRun) {
  // With 900 frames recorded, 899 run fails here even if the score already matches, so a replay
  // cut short is never compared.
  if (static_cast<std::uint32_t>(framesRun) < player.frameCount() || !player.finished()) {
    std::fprintf(stderr, "kembrik-sim: %s: the replay stopped at frame %d of %u\n", path.c_str(),
                 framesRun, static_cast<unsigned>(player.frameCount()));
    return 1;
  }
  const std::string difference = resultDifference(currentResult(), player.recording().claimed);
  if (difference.empty()) {
    const RecordedResult& claimed = player.recording().claimed;
    std::printf("verified: score %d, level %d\n", static_cast<int>(claimed.score),
                static_cast<int>(claimed.level));
    return 0;
  }
  std::fprintf(stderr, "kembrik-sim: %s: the replayed game does not end as claimed: %s\n",
               path.c_str(), difference.c_str());
  return 1;
}
