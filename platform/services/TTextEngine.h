// Text measuring and drawing through the host's font engine; the canvas is its only user.
#pragma once

#include <string_view>

#include "platform/TBitmap.h"
#include "platform/TFont.h"
#include "platform/TTypes.h"

struct TFontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height = 0;  // ascent + descent
  int ExternalLeading = 0;
};

TFontMetrics MeasureFont(const TFont& font);
int MeasureTextWidth(const TFont& font, std::string_view text);
// Whether some installed face has every character of text, so that none is drawn as the
// missing-glyph box: a translation's check that its script can be shown.
bool HasEveryGlyph(const TFont& font, std::string_view text);

// How far right of the pen's start one line of text leaves ink: a bold or italic last letter may
// reach a pixel or two past the text's width.
int MeasureTextInkRight(const TFont& font, std::string_view text);
// Draws one line of text with its top left at (x, y) of target, only inside clip (target
// pixels), in color (plain 0x00BBGGRR).
void RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, std::string_view text,
                TColor color);
