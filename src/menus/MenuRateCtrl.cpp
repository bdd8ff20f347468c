#include "menus/MenuRateCtrl.h"

#include "engine/Entity.h"

// The display count, the never control's turn and the store link come with the rate
// bookkeeping; for now the dialog only opens and closes.
void MenuRateCtrl::Show() {
    if (neverRateBtn) neverRateBtn->SetActive(false);
    entity().SetActive(true);
}

void MenuRateCtrl::Close() { entity().SetActive(false); }

void MenuRateCtrl::OnClickRate() { Close(); }

void MenuRateCtrl::OnClickLater() { Close(); }

void MenuRateCtrl::OnClickNever() { Close(); }
