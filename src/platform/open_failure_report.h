// How each system's openRegularFile reports a refusal: into the caller's
// OpenFailure when one is given, else into a scratch one, so that every check
// on the way is one line returning the null the opener hands back.
#pragma once

#include <cstdio>

#include "platform/file_system.h"

class OpenFailureReport {
 public:
  explicit OpenFailureReport(OpenFailure* why) : failure_(why ? *why : scratch_) {
    failure_ = OpenFailure{};
  }
  OpenFailureReport(const OpenFailureReport&) = delete;
  OpenFailureReport& operator=(const OpenFailureReport&) = delete;

  std::FILE* operator()(bool missing, const char* reason) {
    failure_.missing = missing;
    failure_.reason = reason;
    return nullptr;
  }

 private:
  OpenFailure scratch_;  // declared first: failure_ may refer to it
  OpenFailure& failure_;
};
