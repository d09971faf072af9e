#include "app/board/game_json.h"

#include "app/board/log_line.h"

namespace {

// Initials are virtual-key codes, one byte each, some above 127 (the OEM
// keys): each byte is the character of that number, written in UTF-8.
std::string codesAsText(const std::string& codes) {
  std::string out;
  for (unsigned char c : codes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

nlohmann::json gameJson(const GameRow& g) {
  return {{"rank", g.rank},
          {"initials", codesAsText(g.initials)},
          {"score", g.score},
          {"level", g.level},
          {"shotsFired", g.shotsFired},
          {"shotHits", g.shotHits},
          {"shotsMissed", g.shotsMissed},
          {"date", isoTime(g.uploadedAtMs)},
          {"id", g.id},
          {"ticketed", g.ticketed}};
}

std::string jsonText(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
