/*
 * Shows one tutorial page at a time by switching the page entities on and off; curPage is the only
 * record of the position, and ShowPage alone changes it.
 */
#include "menus/MenuTutorialCtrl.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

void MenuTutorialCtrl::OnEnable() { ShowPage(0); }

void MenuTutorialCtrl::OnClickNext() {
    if (curPage + 1 >= static_cast<int>(pages.size())) {
        Hide();
        return;
    }
    ShowPage(curPage + 1);
}

void MenuTutorialCtrl::ShowPage(int page) {
    if (pages.empty()) return;
    // The early return above matters here: with no pages the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    curPage = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == curPage);
    for (std::size_t i = 0; i < pageDots.size(); ++i)
        if (pageDots[i]) pageDots[i]->SetActive(static_cast<int>(i) == curPage);
    if (nextTxt) nextTxt->text = Tr(curPage + 1 == static_cast<int>(pages.size()) ? LastCaption : NextCaption);
}
