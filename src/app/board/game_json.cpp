/*
 * Builds the API's JSON object from a stored row and writes JSON as text; initials go through
 * codesAsText first, because a raw code above 127 is not UTF-8.
 */
#include "app/board/game_json.h"

#include "app/board/initials_text.h"
#include "app/board/log_line.h"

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
  // An indent of -1 keeps the text on one line.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
