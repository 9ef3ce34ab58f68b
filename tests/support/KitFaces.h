// The kit's faces as the tests expect them, pixel by pixel, written from the look's rules rather
// than from the painters: the gradient band, the frame with cut corners and the classic frame.
#pragma once

#include "platform/TTypes.h"

// Row row of a band of height rows from start to end: each row mixes row/height of the way, so
// the last row stops short of end.
TColor BandRowColor(TColor start, TColor end, int row, int height);

// Where a pixel lies on a width x height outline with cut corners: the corner pixels are left as
// they were, the rest of the edge takes the frame's colour.
enum class TOutlinePlace { Inside, Edge, Corner };
TOutlinePlace OutlinePlace(int x, int y, int width, int height);

// The classic system-colour face: light along the top and down the left, dark along the bottom
// and up the right (the other way round when sunken), button face inside.
enum class TClassicFrame { Raised, Sunken };
TColor ClassicFramePixel(TClassicFrame frame, int width, int height, int x, int y);
