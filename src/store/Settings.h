// What a player or packager sets in settings.json: the telemetry endpoint and the ad tuning.
#pragma once
#include <filesystem>
#include <string>

struct AdSettings {
    std::string appId;
    std::string rewardedUnitId;
    float loadSeconds = 1.5f;
    float fillRate = 1.0f;     // share of loads that get a video, in [0, 1]
    float videoSeconds = 5.0f;
};

struct Settings {
    std::string telemetryEndpoint;   // empty: no telemetry is sent
    AdSettings ads;

    // Every member is optional. A missing file gives the defaults silently; a malformed file or
    // a bad member is logged with the file and the member, and gives the defaults as a whole.
    static Settings Load(const std::filesystem::path& file);
    // The settings in force for this run; the defaults until the app installs its own.
    static const Settings& Current();
    static void Install(Settings settings);
};
