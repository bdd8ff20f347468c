// Pointer handlers of the UI: a press and a release on the same element make a click.
#pragma once
#include "engine/Component.h"
#include <functional>
#include <vector>

// Components that react to a click on their element (or a child of it) derive from this.
class PointerClickHandler : public Component {
public:
    virtual void OnPointerClick() = 0;
    bool interactable = true;
};

class Button : public PointerClickHandler {
public:
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
    void OnPointerClick() override;
};
