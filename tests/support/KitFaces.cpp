#include "tests/support/KitFaces.h"

#include <cstdint>

#include "kit/KX_Color.h"

TColor BandRowColor(TColor start, TColor end, int row, int height) {
  return BlendColors(start, end, static_cast<std::uint8_t>(256 * row / height));
}

TOutlinePlace OutlinePlace(int x, int y, int width, int height) {
  const bool edgeColumn = x == 0 || x == width - 1;
  const bool edgeRow = y == 0 || y == height - 1;
  if (edgeColumn && edgeRow) return TOutlinePlace::Corner;
  return edgeColumn || edgeRow ? TOutlinePlace::Edge : TOutlinePlace::Inside;
}

// Each edge is drawn as pen lines that leave out their end pixels, so the light edges end one
// pixel short of the bottom-left corner, which the dark ones take.
TColor ClassicFramePixel(TClassicFrame frame, int width, int height, int x, int y) {
  const TColor light = frame == TClassicFrame::Raised ? clWhite : ResolveColor(clBtnShadow);
  const TColor dark = frame == TClassicFrame::Raised ? ResolveColor(clBtnShadow) : clWhite;
  if (y == 0 || (x == 0 && y < height - 1)) return light;
  if (y == height - 1 || x == width - 1) return dark;
  return ResolveColor(clBtnFace);
}
