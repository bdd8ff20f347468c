// Names of the procedural pictures in the Sprites registry (ProceduralArt::RegisterAll makes
// them). Scene code looks sprites up with Sprites::Get(ArtNames::X).
//
// World sizes (SpriteRenderer at scale 1):
//   Block faces  256 px at 102.4 px/unit = 2.5 units square. The visible face is inset by
//                about 0.09 units on each side, so a block at the board's scale 1.052 leaves a
//                gap of about 0.2 units on the 2.62-unit cell pitch.
//   Block ring   same frame as the faces (2.5 units); a ring around the digits: the middle of its band a circle
//                of radius 0.94 units, 0.06 units above the centre; its inside (less the
//                band's half width) reaches BlockRingInside units from the block's centre.
//   Digits       128 x 180 px at 128 px/unit = 1.0 x 1.41 units: at the digit scale of 0.5
//                neighbouring digits stand side by side at a pitch of 0.5 units.
//   Coin         64 px at 100 px/unit = 0.64 units (the board marker).
//   Board mask / border: sliced; draw them with SpriteRenderer::size (the board is about
//                13.1 units square); 100 px/unit, corner radius 0.4 units.
// UI pictures are sized by their RectTransform; their pixel sizes only set the aspect:
//   icons 128 x 128, coin UI 128 x 128, panels and buttons sliced (see each below).
#pragma once
#include <array>
#include <string>

namespace ArtNames {

// Block faces, white/grey, tinted by the theme's colour pair.
inline constexpr const char* BlockAboveOutline = "BlockAboveOutline";   // upper face, Outline style: inset, the lower face shows as a band around it
inline constexpr const char* BlockAboveShadow = "BlockAboveShadow";     // upper face, Shadow style: the lower face shows as a lip below it
inline constexpr const char* BlockBelow = "BlockBelow";                 // lower face, both styles
inline constexpr const char* BlockRing = "BlockRing";                   // shown on 1024 and up
inline constexpr float BlockRingInside = 0.84f;
inline constexpr const char* BlockChained = "BlockChained";             // over a block in the chain being dragged
inline constexpr const char* BlockTarget = "BlockTarget";               // over the chain's last block, which takes the merge

// Coins: full-colour gold, drawn untinted (white).
inline constexpr const char* Coin = "Coin";       // board marker under a block
inline constexpr const char* CoinUI = "CoinUI";   // HUD coin icon and the flying coin

// The board: a rounded background (tinted maskColor) and a rounded frame (tinted borderColor).
// Both sliced, 100 px/unit.
inline constexpr const char* BoardMask = "BoardMask";
inline constexpr const char* BoardBorder = "BoardBorder";

// Icons, white, 128 x 128, meant to be tinted.
inline constexpr const char* IconDouble = "IconDouble";
inline constexpr const char* IconDestroy = "IconDestroy";
inline constexpr const char* IconUndo = "IconUndo";
inline constexpr const char* IconPause = "IconPause";
inline constexpr const char* IconShop = "IconShop";
inline constexpr const char* IconSoundOn = "IconSoundOn";
inline constexpr const char* IconSoundOff = "IconSoundOff";
inline constexpr const char* IconCrown = "IconCrown";
inline constexpr const char* IconTheme = "IconTheme";
inline constexpr const char* IconClose = "IconClose";
inline constexpr const char* IconPlay = "IconPlay";
inline constexpr const char* IconRestart = "IconRestart";
inline constexpr const char* IconVideo = "IconVideo";
inline constexpr const char* IconStar = "IconStar";
inline constexpr const char* IconStats = "IconStats";

// Menus, white, sliced (use Image::Type::Sliced).
inline constexpr const char* Panel = "Panel";           // rounded panel, 128 px, corner 40 px
inline constexpr const char* Button = "Button";         // pill button, 128 x 128, corner 60 px
inline constexpr const char* Circle = "Circle";         // round button background, 128 px, not sliced
inline constexpr const char* White = "White";           // plain square for backgrounds and covers
inline constexpr const char* Shade = "Shade";           // soft drop shadow for panels, sliced

// Level bar: a rounded track (Sliced) and its fill (Filled, Horizontal), 256 x 48 pills with
// 24-pixel end borders; a rounded box for the level numbers (128 px, corner 30, sliced at 36).
inline constexpr const char* LvBarBg = "LvBarBg";
inline constexpr const char* LvBarFill = "LvBarFill";
inline constexpr const char* LvBox = "LvBox";

// Continue offer: the countdown ring (Image::Type::Filled, Radial360) and its faint track.
inline constexpr const char* ContinueRing = "ContinueRing";
inline constexpr const char* ContinueRingBg = "ContinueRingBg";

// Digit sprites for block numbers, white, tinted by the theme's number colour. The art
// registers blank placeholders of the right size; the SDL backend replaces them with glyphs of
// the game's font.
inline constexpr std::array<char, 17> DigitChars{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                 '+', 'K', 'M', 'B', 'T', 'P', 'E'};
inline constexpr int DigitPixelWidth = 128, DigitPixelHeight = 180;
inline constexpr float DigitPixelsPerUnit = 128;
// "Digit0" … "Digit9", "Digit+", "DigitK", "DigitM", …
inline std::string Digit(char c) { return std::string("Digit") + c; }

}  // namespace ArtNames
