/*
 * Names the colours and the shared shadow settings used for drawing. Hex turns 0xRRGGBB values
 * into Rgba constants at compile time, all of them opaque, so a translucent variant comes from
 * WithAlpha at the point of use. PipColor picks from six of these constants, so changing one of
 * them also recolours the pips.
 */
#pragma once
// The game's colours, one name per use.
#include "Paint.h"

namespace assetgen::palette {

constexpr Rgba kBackgroundTop = Hex(0xFFF4E6);
constexpr Rgba kBackgroundBottom = Hex(0xFFE0CC);
constexpr Rgba kBoardPlate = Hex(0xF3DCC3);
constexpr Rgba kCell = Hex(0xFBEBDB);
constexpr Rgba kCellShade = Hex(0xE7C9A9);
constexpr Rgba kDieBody = Hex(0xFFFFFF);
constexpr Rgba kDieSide = Hex(0xE9E4F0);
constexpr Rgba kInk = Hex(0x3B3355);  // outlines, headings, dark shadows
constexpr Rgba kBodyText = Hex(0x5C5470);
constexpr Rgba kRed = Hex(0xE8505B);
constexpr Rgba kOrange = Hex(0xF5A623);
constexpr Rgba kGold = Hex(0xD4B106);
constexpr Rgba kGreen = Hex(0x2BB673);
constexpr Rgba kBlue = Hex(0x3C8CE7);
constexpr Rgba kViolet = Hex(0x8E5CD9);
constexpr Rgba kGem = Hex(0x31D7E8);
constexpr Rgba kGemFacet = Hex(0xB8F6FF);
constexpr Rgba kBomb = Hex(0x2E2A3D);
constexpr Rgba kPrimaryTop = Hex(0xFF7A59);
constexpr Rgba kPrimaryEdge = Hex(0xD9573B);
constexpr Rgba kSecondaryTop = Hex(0x5DADE2);
constexpr Rgba kSecondaryEdge = Hex(0x3A87BA);
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kPig = Hex(0xFFB1C1);
constexpr Rgba kPigShade = Hex(0xF38BA4);
constexpr Rgba kSkin = Hex(0xFFD9BF);
constexpr Rgba kCoin = Hex(0xFFC83D);

// Pip colour of numbers 1 to 6.
inline Rgba PipColor(int number) {
    // Number 1 reads index 0 and 6 reads index 5, while 7 wraps round to red. Callers must pass at
    // least 1.
    constexpr Rgba kPips[] = {kRed, kOrange, kGold, kGreen, kBlue, kViolet};
    return kPips[(number - 1) % 6];
}

// The soft drop shadow of raised things (0, 10 px, blur 24 px, 25 %).
constexpr double kShadowDy = 10, kShadowBlur = 24, kShadowAlpha = 0.25;

}  // namespace assetgen::palette
