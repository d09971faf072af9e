// The name a recording carries of the build that made it. A replay runs only
// on a build of the same name, that is the same revision of the rules' code.
// Their arithmetic is the same on every system the game is built for (IEEE
// single and double precision, no fused multiply-adds, the game's own sin,
// cos and atan2 rather than the C library's), so the name leaves the system
// out: a recording made on one plays the same on all of them.
#pragma once

#include <string>

// Raised whenever a change to the rules' code makes old recordings play out
// differently.
constexpr int kRulesRevision = 1;

// "kembrik rules 1".
std::string buildName();
