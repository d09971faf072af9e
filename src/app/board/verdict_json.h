// A verdict as the worker process hands it to the server: one JSON object.
#pragma once

#include <nlohmann/json.hpp>

#include "app/sim/recording_verdict.h"

nlohmann::json verdictToJson(const RecordingVerdict& verdict);
// Throws nlohmann::json::exception when a field is missing or of the wrong type.
RecordingVerdict verdictFromJson(const nlohmann::json& j);
