#include "engine/ui/Button.h"

void Button::OnPointerClick() {
    if (!interactable) return;
    const auto actions = onClick;   // an action may change the list
    for (const auto& a : actions) if (a) a();
}
