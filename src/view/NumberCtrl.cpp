/*
 * Shows a string as a row of sprites, borrowing one pooled entity per character through
 * PoolCtrl::Instance. SetValue picks the size from the text's length, returns or borrows digits
 * until the row fits, then rewrites the picture, colour, scale and position of every digit it
 * holds. Digits leave the row through RemoveDigit, which gives them back. The sorting layer
 * methods reach only the digits held at the time of the call.
 */
#include "view/NumberCtrl.h"
#include "assets/art/ArtNames.h"
#include "engine/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/ThemeCtrl.h"
#include "view/NumberSpriteSource.h"
#include "view/PoolCtrl.h"
#include "view/SortingLayer.h"

#include <algorithm>
#include <cmath>

namespace {
// Longer than any abbreviated number, so the list never reallocates during play.
constexpr std::size_t DigitsCapacity = 8;
// A digit picture's height over its width (128 x 180 px).
constexpr float DigitAspect = static_cast<float>(ArtNames::DigitPixelHeight) / static_cast<float>(ArtNames::DigitPixelWidth);
}

float NumberCtrl::DigitSize(std::size_t length) {
    if (length < 5) return DigitSizeShort;
    if (length == 5) return DigitSizeFive;
    return DigitSizeLong;
}

float NumberCtrl::DigitSizeWithin(std::size_t length, float radius) {
    const float d = DigitSize(length);
    // Written as a negated test so that a NaN radius also means no limit.
    if (!(radius > 0) || length == 0) return d;
    // A digit's picture at size d is d wide and DigitAspect * d tall, so the row's corner lies
    // d * hypot(length / 2, DigitAspect / 2) from its centre.
    const float halfW = static_cast<float>(length) * 0.5f, halfH = DigitAspect * 0.5f;
    // Three digits in a radius of 0.7: the corner factor is sqrt(1.5² + 0.703²), about 1.657, so
    // the size drops from 0.5 to about 0.42.
    return std::min(d, radius / std::sqrt(halfW * halfW + halfH * halfH));
}

void NumberCtrl::ReserveDigits() {
    // The vector's capacity doubles as the mark that the children's room was reserved too, so that
    // happens once.
    if (digits.capacity() >= DigitsCapacity) return;
    digits.reserve(DigitsCapacity);
    entity().ReserveChildren(entity().childCount() + DigitsCapacity);
}

void NumberCtrl::SetValue(std::string_view str) { SetValue(str, 0); }

void NumberCtrl::SetValue(std::string_view str, float radius) {
    ReserveDigits();
    const std::size_t length = str.size();
    const float d = DigitSizeWithin(length, radius);

    while (digits.size() > length) RemoveDigit(digits.back());
    while (digits.size() < length) {
        Entity* digit = PoolCtrl::Instance ? PoolCtrl::Instance->GetObject(EntityType::Digit) : nullptr;
        if (!digit) break;   // no digit pool in this scene: show what we have
        digits.push_back(digit);
        digit->transform().SetParent(&transform(), false);
    }

    const Color color = ThemeCtrl::Instance ? ThemeCtrl::Instance->CurTheme().numberColor : Color::White();
    // Counts the digits held, not the characters asked for, so a row the pool could not complete
    // is still centred.
    const float count = static_cast<float>(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        Transform& t = digits[i]->transform();
        if (auto* renderer = digits[i]->GetComponent<SpriteRenderer>()) {
            // A character without a picture gets code -1, for which Get returns null.
            renderer->sprite = source ? source->Get(NumberSpriteSource::CharCode(str[i])) : nullptr;
            renderer->color = color;
        }
        t.SetLocalScale({d, d, 1});
        // Three digits of size 0.5 are centred at -0.5, 0 and 0.5 from offsetX.
        t.SetLocalPosition({offsetX + d * static_cast<float>(i) + d * 0.5f - d * count * 0.5f, y, 0});
    }
}

void NumberCtrl::ClearValue() {
    while (!digits.empty()) RemoveDigit(digits.back());
}

void NumberCtrl::RemoveDigit(Entity* digit) {
    // Detached first, so that a digit waiting in the pool is no longer a child of this block.
    digit->transform().SetParent(nullptr, true);
    if (PoolCtrl::Instance) PoolCtrl::Instance->ReleaseObject(digit);
    std::erase(digits, digit);
}

// Lifts the digits above those of resting blocks and above the coin markers.
void NumberCtrl::SetSortingLayerBeforeShooting() { SetDigitsLayer(SortingLayer::BulletBlockDigit); }

void NumberCtrl::SetSortingLayerAfterShooting() { SetDigitsLayer(SortingLayer::BlockDigit); }

void NumberCtrl::SetDigitsLayer(int layer) {
    for (Entity* digit : digits)
        if (auto* renderer = digit->GetComponent<SpriteRenderer>()) renderer->sortingLayer = layer;
}
