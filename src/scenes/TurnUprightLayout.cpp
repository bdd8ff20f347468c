// The notice of a phone turned on its side: a canvas of its own that follows the whole screen,
// drawn above every menu and the rewarded video.
#include "scenes/LayoutKit.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "menus/TurnUprightCtrl.h"
#include "text/Translation.h"

namespace layout {

void BuildTurnUpright() {
    constexpr int AboveEverything = 20'000;
    Entity* root = Entity::Create("TurnUprightCanvas");
    auto* rect = root->AddComponent<RectTransform>();
    const float w = Screen::width() > 0 ? static_cast<float>(Screen::width()) : 1080;
    const float h = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1920;
    rect->sizeDelta = {Canvas::ReferenceWidth, Canvas::ReferenceWidth * h / w};
    root->AddComponent<Canvas>()->sortingOrder = AboveEverything;
    auto* ctrl = root->AddComponent<TurnUprightCtrl>();

    Entity* notice = Stretch("TurnUprightNotice", root);
    ctrl->notice = notice;
    ctrl->bg = AddImage(Backdrop("Bg", notice), ArtNames::White, Paper, true);
    ctrl->txt = Label("TurnUprightText", notice, Centre, {0, 0}, {960, 360}, Tr("Turn your phone upright"), 80, UiInk,
                      true);
    notice->SetActive(false);
}

}  // namespace layout
