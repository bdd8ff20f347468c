/*
 * Shows the rate dialog and closes it on each answer; a showing is counted before the never button
 * is decided, so that decision already includes it.
 */
#include "menus/MenuRateCtrl.h"

#include "engine/Entity.h"
#include "services/SocialUtil.h"

void MenuRateCtrl::Show() {
    SocialUtil::IncreaseRateDialogDisplayNum();
    if (neverRateBtn) neverRateBtn->SetActive(SocialUtil::ShouldDisplayNeverRateBtn());
    entity().SetActive(true);
}

void MenuRateCtrl::Close() { entity().SetActive(false); }

void MenuRateCtrl::OnClickRate() {
    Close();
    SocialUtil::Rate();
}

void MenuRateCtrl::OnClickLater() { Close(); }

void MenuRateCtrl::OnClickNever() {
    SocialUtil::NeverRate();
    Close();
}
