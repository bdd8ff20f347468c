// The theme menu, opened from the game-over menu: the eight themes as swatches with a few
// sample blocks, the current one marked. An owned theme applies at once; one not yet bought
// costs its price once (theme 0 is always owned), and too few coins open the shop. The close
// control (and the back key, while the shop is not over it) returns to the game-over menu.
#pragma once
#include "engine/Math.h"
#include "menus/MenuBaseCtrl.h"

#include <array>
#include <vector>

class Entity;
class Image;
class Text;
struct Theme;
class ThemeCtrl;

class MenuThemeCtrl : public MenuBaseCtrl {
public:
    // The numbers the sample blocks of every swatch show.
    static constexpr std::array<int, 3> SampleNumbers{2, 16, 128};

    // One theme's card. Every reference may be left empty.
    struct Swatch {
        Image* frame = nullptr;            // the card's rim: lit on the current theme
        Image* face = nullptr;             // the theme's background colour
        Text* nameTxt = nullptr;
        std::array<Image*, SampleNumbers.size()> blockAbove{};
        std::array<Image*, SampleNumbers.size()> blockBelow{};
        std::array<Text*, SampleNumbers.size()> blockTxts{};
        Entity* priceTag = nullptr;        // shown while the theme is not owned
        Entity* ownedMark = nullptr;       // owned, not in use
        Entity* currentMark = nullptr;     // in use
    };

    // Scene references.
    std::vector<Swatch> swatches;   // at the index of their theme id
    Text* coinTxt = nullptr;
    std::vector<Text*> priceTxts;   // the price tags' texts, written from the theme price

    static constexpr Color CurrentFrameColor = Color::Hex(0xF2B630);
    static constexpr Color FrameColor = Color::Hex(0xD8CFC2);

    // A swatch was tapped: apply, buy or send to the shop.
    void OnClickTheme(int themeId);
    // Back to the game-over menu that opened this one.
    void OnClickClose();
    void OnBack() override { OnClickClose(); }
    static bool IsThemeOwned(int themeId);
    void Refresh();
    void UpdateCoinInfo();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void PaintSwatch(Swatch& swatch, const Theme& theme, const ThemeCtrl& themes) const;
    bool IsShopShowing() const;

    bool shopWasShowing = false;
};
