// Spells a short text (digits and a suffix letter) as a centred row of pooled digit sprites
// on its block, tinted with the current theme's number colour.
#pragma once
#include "engine/Component.h"

#include <cstddef>
#include <string_view>
#include <vector>

class Entity;
class NumberSpriteSource;

class NumberCtrl : public Component {
public:
    static constexpr float DigitSizeShort = 0.5f;   // up to four characters
    static constexpr float DigitSizeFive = 0.4f;
    static constexpr float DigitSizeLong = 0.3f;    // six and more

    // Block template configuration.
    const NumberSpriteSource* source = nullptr;
    float y = 0;          // local height of the row
    float offsetX = 0;    // local x of the row's centre

    // Room for the longest number, here and among the block's children, so that showing a
    // number during play never allocates. The block template calls it; SetValue does on first use.
    void ReserveDigits();
    void SetValue(std::string_view str);
    // The same, the row made smaller where it must so that every digit lies inside a circle of
    // `radius` (local units) around the row's centre: a number inside the block's ring. 0: no
    // limit.
    void SetValue(std::string_view str, float radius);
    void ClearValue();
    void SetSortingLayerBeforeShooting();
    void SetSortingLayerAfterShooting();

    const std::vector<Entity*>& GetDigits() const { return digits; }
    static float DigitSize(std::size_t length);
    // The size at which a row of `length` digits fits a circle of `radius`, never above DigitSize.
    static float DigitSizeWithin(std::size_t length, float radius);

private:
    void RemoveDigit(Entity* digit);
    void SetDigitsLayer(int layer);

    std::vector<Entity*> digits;   // left to right
};
