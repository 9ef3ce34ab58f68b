// The score graph's anti-aliased line: Xiaolin Wu's walk in real coordinates, each pixel mixed
// with what the surface already holds there.
#pragma once

#include "platform/TTypes.h"

class TCanvas;

// The share W (0..1) of A in each channel, rounded half to even; weight 1 gives A, 0 gives B.
// Channels are taken as they are: system colours are not resolved.
TColor MixColors(TColor A, TColor B, float W);

// From (X1, Y1) toward (X2, Y2), coordinates 0 or more, in the design's coordinates; the walk
// runs over the surface's device pixels. For whole-number ends, the end with
// the smaller major-axis coordinate is left out and the other drawn, whichever way the line
// runs. Reads and writes only the pixels it visits; the pen is neither used nor moved. A line
// with a coordinate beyond a million pixels either way, infinite or not a number, draws nothing.
void DrawSmoothLine(TColor Color, TCanvas& Surface, float X1, float Y1, float X2, float Y2);
