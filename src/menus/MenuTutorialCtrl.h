// The tutorial: a few short pages with pictures, shown on the very first play and from the
// pause menu. The next control turns the page and closes the tutorial on the last one; the
// close control closes it on any page. Each opening starts on the first page.
#pragma once
#include "menus/MenuBaseCtrl.h"
#include "text/Translation.h"

#include <vector>

class Entity;
class Text;

class MenuTutorialCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    std::vector<Entity*> pages;       // in reading order
    std::vector<Entity*> pageDots;    // one per page: the lit dot of the page shown
    Text* nextTxt = nullptr;          // the next control's caption

    // In English; shown translated.
    static constexpr const char* NextCaption = TrNoop("NEXT");
    static constexpr const char* LastCaption = TrNoop("PLAY");

    void OnClickNext();
    void OnClickClose() { Hide(); }
    int GetCurPage() const { return curPage; }
    void ShowPage(int page);

protected:
    void OnEnable() override;

private:
    int curPage = 0;
};
