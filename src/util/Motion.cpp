/*
 * Asks the stored setting first, where a saved false also counts, then the system, then assumes
 * false.
 */
#include "util/Motion.h"

#include "os/SystemMotion.h"
#include "profile/Setting.h"

bool Motion::IsReduced() {
    if (const auto choice = Setting::GetReduceMotion()) return *choice;
    return SystemMotion::WantsReduced().value_or(false);
}

void Motion::SetReduced(bool reduced) { Setting::SetReduceMotion(reduced); }
