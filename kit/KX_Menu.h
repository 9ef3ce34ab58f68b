// The kit's owner-drawn menu: a light item background, an icon gutter, a two-band gradient
// highlight under a thin frame with cut corners, a bold caption over a second line of hint text,
// check marks, and separators that are a thin two-tone rule or a bold titled band.
#pragma once

#include "platform/TComponent.h"
#include "platform/TTypes.h"

class TCanvas;
class TPopupMenu;

// The measure and paint handlers that ApplyMenuTheme binds to a menu's items. It keeps nothing:
// each call reads the item and the palette as they are at that moment.
class TKX_Menu : public TObject {
public:
  void MeasureItem(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height);
  void DrawItem(TObject* Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
  void MeasureSeparator(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height);
  // Selected plays no part: a separator is never highlighted.
  void DrawSeparator(TObject* Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected);
};

// Switches the menu to the kit's painting: no separator is hidden, the items are owner-drawn,
// and every item of the first five levels gets a painter's handlers. Call it once the items
// exist; items added later, and deeper ones, keep the menu's plain look. The painter lives
// until the program ends.
void ApplyMenuTheme(TPopupMenu& Menu);
