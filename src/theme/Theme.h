// One colour theme: the colours of the scene, the menus and the blocks, and the block style.
#pragma once
#include "engine/Math.h"
#include "profile/Setting.h"
#include "theme/BlockColor.h"
#include "theme/BlockStyle.h"
#include "theme/ThemeId.h"

#include <string>
#include <vector>

struct Sprite;

struct Theme {
    static constexpr int DefaultBlockColorCount = 11;

    ThemeId id = ThemeId::Default;
    Color bgColor;
    Color maskColor;
    Color borderColor;
    Color numberColor;
    Color uiTxtColor;
    Color lvObjColor;
    Color lvBgColor;
    Color nextLvBgColor;
    Color itemAboveColor;
    Color itemBelowColor;
    Color crownColor;
    Color continueColor;
    BlockStyle blockStyle = BlockStyle::Outline;
    std::vector<BlockColor> blockColors = std::vector<BlockColor>(DefaultBlockColorCount);
    Sprite* shopInnerImg = nullptr;
    // Shown by the theme menu; not part of the look itself.
    std::string displayName;

    int price() const { return Setting::ThemePrice; }
};
