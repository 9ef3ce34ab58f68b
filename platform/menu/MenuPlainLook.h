// The menus' own look for items that bring no handlers of their own: flat classic menus in the
// system colours, with a column for a check mark or picture left of the caption.
#pragma once

#include "platform/TTypes.h"

class TCanvas;
class TMenuItem;

// The size an item needs, in the canvas's font.
TSize MeasurePlainItem(const TMenuItem& item, TCanvas& canvas);
void DrawPlainItem(const TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);
// Room that a level with sub-menus adds on the right of every item, for the arrow.
constexpr int SubMenuArrowRoom = 12;  // pixels
// The small arrow at the right end of an item that opens a sub-menu.
void DrawSubMenuArrow(TCanvas& canvas, const TRect& rect, TColor color);
