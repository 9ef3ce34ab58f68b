/*
 * Measures and paints a menu row in the system colours: check column, caption, then shortcut at
 * the right. Measuring and painting share the same column constants, so a change to the layout has
 * to be made in both. The menu window also takes the measured size as the start for an item's own
 * measure handler. The sub-menu arrow is drawn by a separate call, in room the window adds to the
 * width.
 */
#include "platform/menu/MenuPlainLook.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "platform/menu/TMenuItem.h"

namespace {

constexpr int CheckColumn = 20;    // a 16 pixel picture with 2 pixels either side
constexpr int RightMargin = 8;     // after the caption or the shortcut
constexpr int ShortCutGap = 16;    // between the caption and the shortcut
constexpr int MinimumTextRoom = 16;  // a row is never lower than a picture
constexpr int RowPadding = 4;      // above and below the text together
constexpr int SeparatorHeight = 7;
constexpr int SeparatorWidth = 10;

// DT_CALCRECT draws nothing: it stretches the empty rect to the text, and the call returns the
// line's height.
TSize MeasureLine(TCanvas& canvas, const std::string& text) {
  TRect rect{0, 0, 0, 0};
  const int height = canvas.DrawText(text, rect, DT_CALCRECT | DT_SINGLELINE);
  return {rect.Right, height};
}

// Disabled wins over selected, in step with DrawPlainItem, which gives a disabled item no
// highlight bar.
TColor TextColor(const TMenuItem& item, bool selected) {
  if (!item.Enabled) return clGrayText;
  return selected ? clHighlightText : clMenuText;
}

// A tick seven pixels wide, centred in the check column.
void DrawTick(TCanvas& canvas, const TRect& rect, TColor color) {
  const int x = rect.Left + (CheckColumn - 7) / 2;
  const int y = rect.Top + (rect.Height() - 7) / 2;
  canvas.Pen.Color = color;
  // Three strokes, each a pixel lower, give the tick its thickness.
  for (int row = 0; row < 3; ++row) {
    canvas.MoveTo(x, y + 2 + row);
    canvas.LineTo(x + 3, y + 5 + row);
    canvas.LineTo(x + 7, y + 1 + row);
  }
}

}  // namespace

TSize MeasurePlainItem(const TMenuItem& item, TCanvas& canvas) {
  if (item.IsLine()) return {SeparatorWidth, SeparatorHeight};
  const TSize caption = MeasureLine(canvas, item.Caption);
  const TSize shortCut = MeasureLine(canvas, ShortCutToText(item.ShortCut));
  // A caption 60 wide gives 20 + 60 + 8 = 88; a shortcut 40 wide adds 16 + 40, making 144.
  int width = CheckColumn + caption.Width + RightMargin;
  if (shortCut.Width > 0) width += ShortCutGap + shortCut.Width;
  return {width, std::max(caption.Height, MinimumTextRoom) + RowPadding};
}

void DrawPlainItem(const TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
  canvas.Brush.Style = bsSolid;
  if (item.IsLine()) {
    canvas.Brush.Color = clMenu;
    canvas.FillRect(rect);
    const int y = rect.Top + rect.Height() / 2 - 1;
    canvas.Pen.Color = clBtnShadow;
    canvas.MoveTo(rect.Left + 1, y);
    canvas.LineTo(rect.Right - 1, y);
    canvas.Pen.Color = clBtnHighlight;
    canvas.MoveTo(rect.Left + 1, y + 1);
    canvas.LineTo(rect.Right - 1, y + 1);
    return;
  }
  const bool highlighted = selected && item.Enabled;
  canvas.Brush.Color = highlighted ? clHighlight : clMenu;
  canvas.FillRect(rect);
  const TColor text = TextColor(item, selected);
  const TImageList* images = item.GetImageList();
  // The tick and the picture share one column, so a checked item shows no picture.
  if (item.Checked) {
    DrawTick(canvas, rect, text);
  } else if (images != nullptr && item.ImageIndex >= 0) {
    images->Draw(canvas, rect.Left + (CheckColumn - images->Width()) / 2,
                 rect.Top + (rect.Height() - images->Height()) / 2, item.ImageIndex, item.Enabled);
  }
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = text;
  // Caption and shortcut share this rectangle, one from each end; only the measured width keeps
  // them apart.
  TRect textRect{rect.Left + CheckColumn, rect.Top, rect.Right - RightMargin, rect.Bottom};
  canvas.DrawText(item.Caption, textRect, DT_SINGLELINE | DT_VCENTER);
  canvas.DrawText(ShortCutToText(item.ShortCut), textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

void DrawSubMenuArrow(TCanvas& canvas, const TRect& rect, TColor color) {
  // Seven rows, widening to four pixels in the middle one.
  constexpr std::array<int, 7> widths = {1, 2, 3, 4, 3, 2, 1};
  // The arrow starts 10 pixels from the right edge.
  const int x = rect.Right - SubMenuArrowRoom + 2;
  const int y = rect.Top + (rect.Height() - static_cast<int>(widths.size())) / 2;
  canvas.Pen.Color = color;
  for (std::size_t row = 0; row < widths.size(); ++row) {
    canvas.MoveTo(x, y + static_cast<int>(row));
    canvas.LineTo(x + widths[row], y + static_cast<int>(row));
  }
}
