/*
 * Builds the name from kRulesRevision, so raising it makes playableHere refuse older recordings.
 */
#include "replay/build_name.h"

std::string buildName() {
  return "kembrik rules " + std::to_string(kRulesRevision);
}
