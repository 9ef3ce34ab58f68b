// The faces the kit's painters share: the gradient band one pixel in from each side, the frame
// with cut corners, the classic raised and sunken frame, and the colours of one look.
#pragma once

#include "kit/KX_Color.h"
#include "platform/TTypes.h"

class TCanvas;

// A vertical gradient over the rows top to top + height, one pixel in from the left and right
// edges of area.
void DrawBand(TCanvas& canvas, const TRect& area, int top, int height, TColor start, TColor end);
// The frame around area with its four corner pixels cut. Leaves the brush clear, so that a
// caption is written over the face.
void DrawCutFrame(TCanvas& canvas, const TRect& area, TColor color);

enum class TFrame { Raised, Sunken };
// The classic system-colour face filling area: light along the top and down the left when raised,
// dark there when sunken. Leaves the brush clear, like the cut frame.
void DrawClassicFrame(TCanvas& canvas, const TRect& area, TFrame frame);

// The colours one look paints with: the system's colours under the classic look (NoVisualStyle),
// the palette's otherwise. A painter picks them once per paint from one reading of the palette
// (ReadThemeValues), so that one picture never mixes two looks.
struct TKX_Look {
  bool Classic = false;
  TColor Text, SelectedText, DisabledText;
  TColor ItemBackground, Gutter, GutterLine;
  TColor SeparatorBackground, SeparatorLine, SeparatorGutter, SeparatorGutterLine;
};
TKX_Look LookOf(const TKX_Palette& palette);
