// The eight themes. Each theme's eleven block colour pairs walk round the hue circle and cycle
// through three lightness levels, so neighbouring numbers (2048 and the 4096 that wraps to
// pair 0 included) differ in lightness, not only in hue; all faces keep the digits readable.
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
     {{{0xD46D65, 0xB34743}, {0xE2A372, 0xC0804B}, {0xE5D7A3, 0xC1B37C}, {0x6C974A, 0x467723},
       {0x65C299, 0x33A075}, {0x8FE6E4, 0x60C3C1}, {0x0098B7, 0x06758C}, {0x69B7F6, 0x2995D8},
       {0xD5D3FE, 0xB0AEE6}, {0xB973B8, 0x994E99}, {0xF395B2, 0xD36E8F}}}},
    {TrNoop("Midnight"), BlockStyle::Shadow,
     0x12141C, 0x1C2030, 0x2C3248, 0xFFFFFF, 0xE6E9F2, 0x5B8CFF, 0x262B3D, 0x3A4160, 0xC9D1E8,
     0x8A93AE, 0xFFC94A, 0x5B8CFF,
     {{{0x054C69, 0x01344A}, {0x2F64B7, 0x014D98}, {0xA671C3, 0x8B58A8}, {0x841857, 0x63003E},
       {0xAF3F49, 0x922333}, {0xC47140, 0xA75828}, {0x574500, 0x3D2F00}, {0x4F6F15, 0x375600},
       {0x27995E, 0x007E48}, {0x00504A, 0x003733}, {0x087080, 0x005663}}}},
    {TrNoop("Lagoon"), BlockStyle::Outline,
     0xEAF4F7, 0xD4E6EC, 0xA9C9D4, 0x12283A, 0x1E4258, 0x1A9BB0, 0xCFE2E8, 0x8FB5C2, 0x24506A,
     0x163447, 0xF0B429, 0x1A9BB0,
     {{{0x0D989B, 0x097477}, {0x4CBBDE, 0x0698BB}, {0xB9D7FD, 0x8EB4E0}, {0x8A80C6, 0x665FA8},
       {0xD79BCB, 0xB677AB}, {0xFEC6D1, 0xE09FAD}, {0xC77260, 0xA54E3D}, {0xD4A574, 0xB1824E},
       {0xDBD6A8, 0xB7B382}, {0x639558, 0x3D7533}, {0x65BEA2, 0x349C7F}}}},
    {TrNoop("Grove"), BlockStyle::Shadow,
     0x14201A, 0x1D2E25, 0x2F4A3B, 0xFFFFFF, 0xE3F0E6, 0x6CC47A, 0x24372C, 0x3B5646, 0xCFE5D4,
     0x8BAA93, 0xF3C649, 0x6CC47A,
     {{{0x344E00, 0x243600}, {0x127543, 0x005A30}, {0x01978C, 0x017B71}, {0x064E5A, 0x01363F},
       {0x036D97, 0x005376}, {0x6884D0, 0x4C6BB4}, {0x613375, 0x481C5C}, {0xA24572, 0x862B5A},
       {0xCD6869, 0xB04E51}, {0x72360A, 0x522300}, {0x796416, 0x5E4C00}}}},
    {TrNoop("Candy"), BlockStyle::Shadow,
     0xFFF1F6, 0xF9DDE8, 0xEDB8CC, 0x3D1F3A, 0x6A2F5E, 0xE0609A, 0xF3D3E0, 0xD8A2BA, 0x7A3A6C,
     0x57284D, 0xF5B82E, 0xE0609A,
     {{{0xCF739F, 0xAF4D7E}, {0xF49C9B, 0xD37677}, {0xFECDB2, 0xDDA88A}, {0xA88E45, 0x856D1B},
       {0xA5BC7B, 0x809954}, {0xB0E3C2, 0x88BF9D}, {0x0AA299, 0x007D76}, {0x3EC3DD, 0x009FB7},
       {0xB1DCFF, 0x81BAE3}, {0x7A8DD7, 0x516CBA}, {0xD2A3DE, 0xB07FBD}}}},
    {TrNoop("Slate"), BlockStyle::Outline,
     0x232A33, 0x2D3641, 0x44505F, 0xF4F6F8, 0xDDE3EA, 0x7FA7D9, 0x36414E, 0x4E5C6D, 0xC3CCD7,
     0x8793A1, 0xE9C46A, 0x7FA7D9,
     {{{0x054E58, 0x01363D}, {0x006D95, 0x075472}, {0x6A85C3, 0x4F6CA8}, {0x59396F, 0x402357},
       {0x964E74, 0x7B355B}, {0xC26E72, 0xA6555A}, {0x6F381A, 0x542102}, {0x7A6328, 0x604B10},
       {0x7B8D4E, 0x617436}, {0x04522B, 0x00391B}, {0x007369, 0x005850}}}},
    {TrNoop("Dune"), BlockStyle::Shadow,
     0xF5EBDA, 0xEADAC0, 0xD2B994, 0x3B2A1A, 0x5E4328, 0xC98A3D, 0xE4D3B7, 0xBFA37D, 0x6A4C2E,
     0x4A3520, 0xE3A72F, 0xC98A3D,
     {{{0xBD7947, 0x9B5721}, {0xC1AD69, 0x9E8B41}, {0xC6DCAB, 0xA1B885}, {0x319A6C, 0x00774D},
       {0x38C0BB, 0x089C97}, {0x91E0F7, 0x61BDD5}, {0x0091D2, 0x006FA1}, {0xA3A9ED, 0x7D86CF},
       {0xF0C8F2, 0xCDA3D0}, {0xCD688E, 0xAD416E}, {0xEF968D, 0xCE7169}}}},
    {TrNoop("Neon"), BlockStyle::Outline,
     0x0A0A12, 0x14141F, 0x2A1F4A, 0xFFFFFF, 0xF0E8FF, 0xFF3FA4, 0x1E1A30, 0x3A2F5C, 0x3FE0FF,
     0x1A9DB8, 0xFFD23F, 0xFF3FA4,
     {{{0x383CAD, 0x00228B}, {0xB333A1, 0x910081}, {0xF74882, 0xD11A64}, {0x9B0604, 0x660800},
       {0x975E00, 0x704400}, {0x8C9100, 0x6E7200}, {0x005909, 0x003A00}, {0x007960, 0x005946},
       {0x0E9AA2, 0x02797F}, {0x005269, 0x013545}, {0x006FB4, 0x025185}}}},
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
