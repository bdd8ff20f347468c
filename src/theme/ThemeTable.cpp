// The nine themes. In the first eight, each theme's eleven block colour pairs walk round the
// hue circle and cycle through three lightness levels, so neighbouring numbers (2048 and the
// 4096 that wraps to pair 0 included) differ in lightness, not only in hue; every face keeps
// its digits at a contrast of 4.5:1 or more. The ninth is the free high-contrast theme.
// Light themes use dark digits on light-to-mid faces (the lightest ones softer, so they don't
// glare), dark themes white digits on deep faces.
#include "theme/ThemeTable.h"

#include "text/Translation.h"

#include <array>
#include <utility>

namespace {

using Pair = std::pair<unsigned, unsigned>;   // upper face, lower face (0xRRGGBB)
using Pairs = std::array<Pair, Theme::DefaultBlockColorCount>;

struct Palette {
    const char* name;
    BlockStyle style;
    unsigned bg, mask, border, number, uiTxt, lvObj, lvBg, nextLvBg, itemAbove, itemBelow, crown,
        continueTimer;
    Pairs pairs;
};

constexpr std::array<Palette, ThemeTable::Count> Palettes{{
    {TrNoop("Daybreak"), BlockStyle::Outline,
     0xFAF6EF, 0xEDE3D3, 0xD8C8B0, 0x3A2E26, 0x5B4636, 0xE08A3C, 0xE6DCCB, 0xB9A68C, 0x6B5443,
     0x4A3A2E, 0xF2B630, 0xE07A4F,
     {{{0xE57B73, 0xC35550}, {0xF2B280, 0xD08E58}, {0xF5E7B2, 0xD1C28A}, {0x7AA658, 0x548531},
       {0x74D1A8, 0x44AF83}, {0x9FF6F4, 0x70D2D0}, {0x2AA7C6, 0x25839A}, {0x84C5FF, 0x41A3E8},
       {0xE6E4FF, 0xBFBDF6}, {0xC881C7, 0xA85CA8}, {0xFFA6C1, 0xE37D9D}}}},
    {TrNoop("Midnight"), BlockStyle::Shadow,
     0x12141C, 0x1C2030, 0x2C3248, 0xFFFFFF, 0xE6E9F2, 0x5B8CFF, 0x262B3D, 0x3A4160, 0xC9D1E8,
     0x8A93AE, 0xFFC94A, 0x5B8CFF,
     {{{0x003B53, 0x002435}, {0x0B53A4, 0x003D7B}, {0x935FB0, 0x784795}, {0x6F0046, 0x48002C},
       {0x9A2C39, 0x7E0A24}, {0xAF5F2F, 0x934717}, {0x443600, 0x2B2100}, {0x3D5E00, 0x2B4400},
       {0x01864D, 0x006B3C}, {0x003E3A, 0x002724}, {0x005E6C, 0x00444F}}}},
    {TrNoop("Lagoon"), BlockStyle::Outline,
     0xEAF4F7, 0xD4E6EC, 0xA9C9D4, 0x12283A, 0x1E4258, 0x1A9BB0, 0xCFE2E8, 0x8FB5C2, 0x24506A,
     0x163447, 0xF0B429, 0x1A9BB0,
     {{{0x1C9EA1, 0x167A7D}, {0x54C1E4, 0x1B9EC1}, {0xC3DDFF, 0x94BAE6}, {0x9086CC, 0x6C64AE},
       {0xDDA1D1, 0xBC7DB1}, {0xFFCED8, 0xE7A5B3}, {0xCE7866, 0xAC5442}, {0xDBAB7A, 0xB78853},
       {0xE1DCAE, 0xBDB988}, {0x699B5E, 0x437B38}, {0x6BC4A8, 0x3BA285}}}},
    {TrNoop("Grove"), BlockStyle::Shadow,
     0x14201A, 0x1D2E25, 0x2F4A3B, 0xFFFFFF, 0xE3F0E6, 0x6CC47A, 0x24372C, 0x3B5646, 0xCFE5D4,
     0x8BAA93, 0xF3C649, 0x6CC47A,
     {{{0x283D00, 0x1B2500}, {0x006235, 0x004825}, {0x00837A, 0x00685F}, {0x003D47, 0x00262D},
       {0x005B7F, 0x00425F}, {0x5472BC, 0x375AA1}, {0x4F2363, 0x370B4B}, {0x8E3361, 0x731749},
       {0xB85658, 0x9C3C41}, {0x5C2800, 0x391900}, {0x665301, 0x4B3C00}}}},
    {TrNoop("Candy"), BlockStyle::Shadow,
     0xFFF1F6, 0xF9DDE8, 0xEDB8CC, 0x3D1F3A, 0x6A2F5E, 0xE0609A, 0xF3D3E0, 0xD8A2BA, 0x7A3A6C,
     0x57284D, 0xF5B82E, 0xE0609A,
     {{{0xD175A1, 0xB14F80}, {0xF69E9D, 0xD57879}, {0xFFCFB5, 0xDFAA8C}, {0xAA9047, 0x876F1D},
       {0xA7BE7D, 0x829B56}, {0xB2E5C4, 0x8AC19F}, {0x11A49B, 0x067F78}, {0x41C5DF, 0x09A1B9},
       {0xB6DEFF, 0x83BCE5}, {0x7C8FD9, 0x536EBC}, {0xD4A5E0, 0xB281BF}}}},
    {TrNoop("Slate"), BlockStyle::Outline,
     0x232A33, 0x2D3641, 0x44505F, 0xF4F6F8, 0xDDE3EA, 0x7FA7D9, 0x36414E, 0x4E5C6D, 0xC3CCD7,
     0x8793A1, 0xE9C46A, 0x7FA7D9,
     {{{0x003840, 0x002226}, {0x005677, 0x003E56}, {0x526EAA, 0x365690}, {0x432559, 0x2B1042},
       {0x7E385E, 0x631F46}, {0xA8575C, 0x8D3F45}, {0x572405, 0x331500}, {0x624E12, 0x483700},
       {0x647639, 0x4B5E21}, {0x003B1D, 0x00240D}, {0x005B53, 0x00413B}}}},
    {TrNoop("Dune"), BlockStyle::Shadow,
     0xF5EBDA, 0xEADAC0, 0xD2B994, 0x3B2A1A, 0x5E4328, 0xC98A3D, 0xE4D3B7, 0xBFA37D, 0x6A4C2E,
     0x4A3520, 0xE3A72F, 0xC98A3D,
     {{{0xCC8653, 0xAA632D}, {0xCFBB76, 0xAC984D}, {0xD4EAB9, 0xAFC692}, {0x41A879, 0x1C8459},
       {0x4ACEC9, 0x28AAA4}, {0xAEECFF, 0x70CBE3}, {0x2A9EE0, 0x227CAE}, {0xB1B7FB, 0x8B93DD},
       {0xFDD7FF, 0xDBB1DE}, {0xDC759B, 0xBB4E7B}, {0xFEA39A, 0xDD7E75}}}},
    {TrNoop("Neon"), BlockStyle::Outline,
     0x0A0A12, 0x14141F, 0x2A1F4A, 0xFFFFFF, 0xF0E8FF, 0xFF3FA4, 0x1E1A30, 0x3A2F5C, 0x3FE0FF,
     0x1A9DB8, 0xFFD23F, 0xFF3FA4,
     {{{0x122895, 0x00135D}, {0x991189, 0x6E0061}, {0xDB286B, 0xAD004F}, {0x730800, 0x3C0E00},
       {0x794A00, 0x533200}, {0x757900, 0x585B00}, {0x004204, 0x0A2300}, {0x00614C, 0x004233},
       {0x008188, 0x006166}, {0x003C4E, 0x00212C}, {0x005891, 0x003C64}}}},
    // Free, for colour-blind players and anyone who wants the board to stand out: near-black
    // digits on bright faces over a black board. Any two faces stay apart (CIEDE2000 of 14 or
    // more) also as protanopia, deuteranopia and tritanopia see them, and neighbouring numbers
    // differ in lightness by at least 18 L*.
    {TrNoop("High Contrast"), BlockStyle::Outline,
     0x000000, 0x14141A, 0xFFFFFF, 0x111111, 0xFFFFFF, 0xFFD400, 0x2E2E38, 0x6A6A78, 0xFFFFFF,
     0xB0B0B0, 0xFFD400, 0xFFD400,
     {{{0xFFFFA9, 0xC5C674}, {0xAFA000, 0x776C00}, {0x10FFFC, 0x00C2C0}, {0x3F9DA9, 0x006873},
       {0xEAD900, 0xAFA200}, {0xEF2B8D, 0x9E0059}, {0xA9BE9D, 0x75896A}, {0xC33FEF, 0x8300AA},
       {0xD399FF, 0x9B65C6}, {0xDFFFE6, 0xA8C6AE}, {0x6E8850, 0x3D5622}}}},
}};

Theme MakeTheme(int index, const Palette& p) {
    Theme t;
    t.id = static_cast<ThemeId>(index);
    t.displayName = p.name;
    t.bgColor = Color::Hex(p.bg);
    t.maskColor = Color::Hex(p.mask);
    t.borderColor = Color::Hex(p.border);
    t.numberColor = Color::Hex(p.number);
    t.uiTxtColor = Color::Hex(p.uiTxt);
    t.lvObjColor = Color::Hex(p.lvObj);
    t.lvBgColor = Color::Hex(p.lvBg);
    t.nextLvBgColor = Color::Hex(p.nextLvBg);
    t.itemAboveColor = Color::Hex(p.itemAbove);
    t.itemBelowColor = Color::Hex(p.itemBelow);
    t.crownColor = Color::Hex(p.crown);
    t.continueColor = Color::Hex(p.continueTimer);
    t.blockStyle = p.style;
    for (std::size_t i = 0; i < p.pairs.size(); ++i)
        t.blockColors[i] = {Color::Hex(p.pairs[i].first), Color::Hex(p.pairs[i].second)};
    return t;
}

}  // namespace

std::vector<Theme> ThemeTable::Build() {
    std::vector<Theme> themes;
    themes.reserve(Palettes.size());
    for (std::size_t i = 0; i < Palettes.size(); ++i) themes.push_back(MakeTheme(static_cast<int>(i), Palettes[i]));
    return themes;
}
