// The server's log: one JSON object a line on stderr (time, event, fields),
// whole lines even from several threads. Never given a key or a ticket.
#pragma once

#include <nlohmann/json.hpp>

void logLine(const char* event, nlohmann::json fields = nlohmann::json::object());

// Milliseconds since the Unix epoch, and the same as ISO 8601 UTC.
long long nowMs();
std::string isoTime(long long ms);
