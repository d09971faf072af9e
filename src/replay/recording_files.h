// Recordings on disk: read whole (a folder, FIFO or device is refused, never
// waited on) and saved whole (the old file or the new one, never half).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_file.h"

// Reads a file's bytes, no more than a recording may hold; on failure one
// line naming the file.
bool readRecordingBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                        std::string& error);

// Reads and decodes a file; on failure one line naming the file.
bool readRecordingFile(const std::string& path, Recording& out, std::string& error);

bool saveRecordingFile(const std::string& path, const Recording& recording);
