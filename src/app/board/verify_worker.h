// Verification in a process of its own: the server starts its own binary in
// worker mode for each recording, hands it the bytes on stdin and reads one
// JSON verdict from stdout. A crash or a runaway replay ends that process
// only, and the limits below end a runaway one.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "app/board/board_verify.h"

struct WorkerLimits {
  std::string executable;  // this server's own binary
  VerifyLimits verify;
  unsigned cpuSeconds = 30;                // RLIMIT_CPU
  std::uint64_t memoryBytes = 512u << 20;  // RLIMIT_AS
  unsigned wallMs = 60000;                 // killed when it takes longer than this
};

// The worker side: reads the recording from stdin, writes the verdict line.
int runVerifyWorker(const VerifyLimits& limits);

// The server side: a verdict always, a refusal naming what went wrong when
// the worker crashed, ran out of time or memory, or said nothing sensible.
// alive, when given, is called every aliveEveryMs while the worker runs.
RecordingVerdict verifyInWorker(std::span<const std::uint8_t> bytes, const WorkerLimits& limits,
                                const std::function<void()>& alive = {}, int aliveEveryMs = 1000);

// False in a sanitizer build, whose workers cannot run under a limit of
// their address space: memoryBytes is then not applied.
bool workerMemoryLimited();

// The worker's command line arguments after the executable.
std::string workerModeFlag();
