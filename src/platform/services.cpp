/*
 * Keeps one process-wide pointer to the platform services; the installer keeps ownership, and
 * installing null removes them.
 */
#include "platform/services.h"

#include <cstdio>
#include <cstdlib>

namespace {
Services* installed = nullptr;
}

Services& services() {
  if (!installed) {
    std::fputs("kembrik: no platform services installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void installServices(Services* s) {
  installed = s;
}

bool servicesInstalled() {
  return installed != nullptr;
}
