// JSON for the saved game, settings and telemetry: member order is part of the formats.
#pragma once
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
