// A verdict as the worker process hands it to the server: one JSON object.
#pragma once

#include <nlohmann/json.hpp>

#include "app/board/board_verify.h"

nlohmann::json verdictToJson(const BoardVerdict& verdict);
// Throws nlohmann::json::exception when a field is missing or of the wrong type.
BoardVerdict verdictFromJson(const nlohmann::json& j);
