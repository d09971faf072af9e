// A board row as the API writes it.
#pragma once

#include <nlohmann/json.hpp>

#include "app/board/board_store.h"

nlohmann::json gameJson(const GameRow& row);
// Text for a reply: bytes that are not UTF-8 are replaced, never thrown on.
std::string jsonText(const nlohmann::json& j);
