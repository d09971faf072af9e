// The desktop game's side of a high-score board: its address (given on the
// command line or kept in settings.ini; there is none by default, and
// nothing leaves the machine without one), a start ticket asked for before
// the game starts up, and a recording sent for the board to verify. HTTP by
// libcurl, JSON by nlohmann-json.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The settings value that holds the board's address.
constexpr const char* kBoardValue = "KembrikBoard";

// An address the client will talk to: http:// or https://, printable, no
// more than 1,000 characters. The address without its trailing slashes in
// base; false with the reason otherwise.
bool boardAddress(const std::string& url, std::string& base, std::string& error);

// The address kept in the settings file at settingsPath (empty for none).
std::string savedBoardAddress(const std::string& settingsPath);

struct BoardTicket {
  std::string ticket;
  std::uint32_t startClock = 0;
};

// POST /api/tickets, waiting at most timeoutMs: the ticket, or nothing (the
// session is then unticketed) after a line on stderr saying why.
std::optional<BoardTicket> askForTicket(const std::string& base, long timeoutMs);

// kembrik --submit: sends the recording at path to the board and prints its
// answer. 0 when the board took the game, 1 when it refused it or could not
// be reached, 2 when the file cannot be sent.
int submitRecording(const std::string& path, const std::string& base);
