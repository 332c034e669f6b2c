// The look of the built-in skin images in one place: the palette and the
// metrics every image family draws with. Re-tune here, run qxskin-art, and
// every picture follows.
#pragma once

#include "platform/gfx/Color.h"

namespace qx::art {

constexpr TColor32 Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return Color32(r, g, b, a); }

namespace palette {
// The accent: checked marks, selections, focus, the hot border.
inline constexpr TColor32 Accent = Rgb(36, 132, 224);
inline constexpr TColor32 AccentHot = Rgb(84, 162, 238);
inline constexpr TColor32 AccentPressed = Rgb(22, 100, 180);
inline constexpr TColor32 AccentSoft = Rgb(214, 232, 251);  // light tint of the accent on white
inline constexpr TColor32 AccentBorder = Rgb(104, 164, 232);

// Neutral faces (push buttons, tabs, scroll buttons) and their borders.
inline constexpr TColor32 Face = Rgb(246, 248, 250);
inline constexpr TColor32 FaceHot = Rgb(255, 255, 255);
inline constexpr TColor32 FacePressed = Rgb(226, 232, 239);
inline constexpr TColor32 FaceDisabled = Rgb(240, 241, 243);
inline constexpr TColor32 Border = Rgb(190, 199, 210);
inline constexpr TColor32 BorderPressed = Rgb(150, 164, 181);
inline constexpr TColor32 BorderDisabled = Rgb(216, 220, 226);
inline constexpr TColor32 Separator = Rgb(208, 215, 223);
inline constexpr TColor32 Track = Rgb(228, 233, 239);
inline constexpr TColor32 TrackBorder = Rgb(204, 212, 221);
inline constexpr TColor32 Field = Rgb(255, 255, 255);  // the inside of edits and boxes

// Glyphs (arrows, marks, icons) on light faces.
inline constexpr TColor32 Glyph = Rgb(82, 92, 105);
inline constexpr TColor32 GlyphMuted = Rgb(140, 150, 163);
inline constexpr TColor32 GlyphDisabled = Rgb(190, 197, 206);
inline constexpr TColor32 OnAccent = Rgb(255, 255, 255);

// The title strip the system buttons sit on (the skin form's default title
// colour) and what they draw there.
inline constexpr TColor32 Title = Rgb(70, 195, 255);
inline constexpr TColor32 OnTitle = Rgb(255, 255, 255);
inline constexpr TColor32 TitleHotVeil = Rgb(255, 255, 255, 56);
inline constexpr TColor32 TitlePressedVeil = Rgb(0, 40, 80, 52);

// Meanings.
inline constexpr TColor32 Danger = Rgb(224, 62, 66);
inline constexpr TColor32 DangerHot = Rgb(236, 84, 88);
inline constexpr TColor32 DangerPressed = Rgb(186, 38, 44);
inline constexpr TColor32 Success = Rgb(40, 164, 96);
inline constexpr TColor32 Warning = Rgb(238, 156, 28);
inline constexpr TColor32 Question = Rgb(104, 112, 204);

// Scroll thumbs.
inline constexpr TColor32 Thumb = Rgb(186, 195, 206);
inline constexpr TColor32 ThumbHot = Rgb(124, 174, 234);
inline constexpr TColor32 ThumbDown = Accent;

// Overlays on pictures (image slider arrows) and the form shadow.
inline constexpr TColor32 Scrim = Rgb(16, 24, 32, 60);
inline constexpr TColor32 ScrimHot = Rgb(16, 24, 32, 120);
inline constexpr TColor32 Shadow = Rgb(20, 36, 56);
}  // namespace palette

namespace metrics {
inline constexpr double Radius = 3;        // push buttons, flat buttons, tabs, boxes
inline constexpr double MenuRadius = 4;    // menu and progress bar
inline constexpr double PanelRadius = 6;   // the floating panel
inline constexpr double Stroke = 1.5;      // glyph lines
inline constexpr double BoldStroke = 2.0;  // check marks, large chevrons
inline constexpr int ShadowSpread = 8;     // the form shadow's reach outside the form
inline constexpr int ShadowAlpha = 64;     // its opacity at the form's edge
}  // namespace metrics

}  // namespace qx::art
