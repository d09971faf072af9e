// The name a recording carries of the build that made it. A replay runs only
// on a build of the same name: the rules' code is the same (its revision) and
// so is their arithmetic. The C library's float functions differ in their
// last bits between systems, so the system, processor and C library are part
// of the name for as long as the rules call them.
#pragma once

#include <string>

// Raised whenever a change to the rules' code makes old recordings play out
// differently.
constexpr int kRulesRevision = 1;

// For example "kembrik rules 1 linux-x86_64-glibc".
std::string buildName();
