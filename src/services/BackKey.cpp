/*
 * Filters the engine's back key through AdCtrl; without an AdCtrl, no video counts as showing.
 */
#include "services/BackKey.h"

#include "engine/Input.h"
#include "services/AdCtrl.h"

bool BackKey::IsDown() {
    if (!Input::GetBackKeyDown()) return false;
    return !(AdCtrl::Instance && AdCtrl::Instance->IsShowingRewardVideo());
}

void BackKey::Use() { Input::UseBackKey(); }
