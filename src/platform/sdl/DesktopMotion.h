// The desktop's wish for less motion, read without holding up the start: the settings portal's
// reduced-motion value, else GNOME's enable-animations (through the portal, then gsettings).
// A command that is missing, fails or says nothing useful leaves the wish unknown.
#pragma once
#include <optional>
#include <string>

namespace DesktopMotion {

// Reads in the background and hands the answer to SystemMotion.
void StartReading();

// What one command's output says: "(<uint32 1>,)" is reduced, "(<false>,)" or "false" is
// animations off (reduced), "(<uint32 0>,)", "(<true>,)" or "true" full motion.
std::optional<bool> ParseReducedMotion(const std::string& output);
std::optional<bool> ParseEnableAnimations(const std::string& output);

}  // namespace DesktopMotion
