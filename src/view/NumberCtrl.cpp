#include "view/NumberCtrl.h"
#include "engine/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/ThemeCtrl.h"
#include "view/NumberSpriteSource.h"
#include "view/PoolCtrl.h"
#include "view/SortingLayer.h"

namespace {
// Longer than any abbreviated number, so the list never reallocates during play.
constexpr std::size_t DigitsCapacity = 8;
}

float NumberCtrl::DigitSize(std::size_t length) {
    if (length < 5) return DigitSizeShort;
    if (length == 5) return DigitSizeFive;
    return DigitSizeLong;
}

void NumberCtrl::ReserveDigits() {
    if (digits.capacity() >= DigitsCapacity) return;
    digits.reserve(DigitsCapacity);
    entity().ReserveChildren(entity().childCount() + DigitsCapacity);
}

void NumberCtrl::SetValue(std::string_view str) {
    ReserveDigits();
    const std::size_t length = str.size();
    const float d = DigitSize(length);

    while (digits.size() > length) RemoveDigit(digits.back());
    while (digits.size() < length) {
        Entity* digit = PoolCtrl::Instance ? PoolCtrl::Instance->GetObject(EntityType::Digit) : nullptr;
        if (!digit) break;   // no digit pool in this scene: show what we have
        digits.push_back(digit);
        digit->transform().SetParent(&transform(), false);
    }

    const Color color = ThemeCtrl::Instance ? ThemeCtrl::Instance->CurTheme().numberColor : Color::White();
    const float count = static_cast<float>(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        Transform& t = digits[i]->transform();
        if (auto* renderer = digits[i]->GetComponent<SpriteRenderer>()) {
            renderer->sprite = source ? source->Get(NumberSpriteSource::CharCode(str[i])) : nullptr;
            renderer->color = color;
        }
        t.SetLocalScale({d, d, 1});
        t.SetLocalPosition({offsetX + d * static_cast<float>(i) + d * 0.5f - d * count * 0.5f, y, 0});
    }
}

void NumberCtrl::ClearValue() {
    while (!digits.empty()) RemoveDigit(digits.back());
}

void NumberCtrl::RemoveDigit(Entity* digit) {
    digit->transform().SetParent(nullptr, true);
    if (PoolCtrl::Instance) PoolCtrl::Instance->ReleaseObject(digit);
    std::erase(digits, digit);
}

void NumberCtrl::SetSortingLayerBeforeShooting() { SetDigitsLayer(SortingLayer::BulletBlockDigit); }

void NumberCtrl::SetSortingLayerAfterShooting() { SetDigitsLayer(SortingLayer::BlockDigit); }

void NumberCtrl::SetDigitsLayer(int layer) {
    for (Entity* digit : digits)
        if (auto* renderer = digit->GetComponent<SpriteRenderer>()) renderer->sortingLayer = layer;
}
