#include "kit/KX_Menu.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kit/KX_Color.h"
#include "kit/KX_Style.h"
#include "kit/KX_Variables.h"
#include "platform/TCanvas.h"
#include "platform/controls/TImageList.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TPopupMenu.h"

namespace {

// The menu's own items are level 1; deeper items keep the menu's plain look.
constexpr int DeepestThemedLevel = 5;
// The lower band of a highlighted item without a hint.
constexpr int LowerBandHeight = 10;  // pixels

// The tick, relative to the image position; each segment leaves out its end pixel.
constexpr std::array<TPoint, 9> CheckMarkPath = {
    TPoint{4, 6}, {7, 9}, {12, 4}, {12, 6}, {7, 11}, {4, 8}, {4, 7}, {7, 10}, {12, 5}};

enum class TFontStyle { Regular, Bold };

// The whole style, as menus set it: bold or nothing else.
void SetFontStyle(TCanvas& canvas, TFontStyle style) {
  canvas.Font.Bold = style == TFontStyle::Bold;
  canvas.Font.Italic = false;
  canvas.Font.Underline = false;
}

const TMenuItem& ItemOf(TObject* sender) { return dynamic_cast<const TMenuItem&>(*sender); }

// The size of a text block, with the font's external leading on every line; empty text is 0 by 0.
TSize MeasureText(TCanvas& canvas, const std::string& text, unsigned flags = 0) {
  TRect rect{0, 0, 0, 0};
  const int height = canvas.DrawText(text, rect, DT_CALCRECT | DT_EXTERNALLEADING | flags);
  return {rect.Width(), height};
}

void DrawTextIn(TCanvas& canvas, const std::string& text, TRect rect, unsigned flags) {
  canvas.DrawText(text, rect, DT_EXTERNALLEADING | flags);
}

bool HasGutter(const TMenuItem& item, const TKX_Palette& theme) {
  return item.GetImageList() != nullptr || theme.AlwaysHasGutter;
}

// A menu made at run time may ask for a least width through its Tag; the items declared with
// a window belong to the window and do not.
void WidenToMenuTag(const TMenuItem& item, int& width) {
  if (const auto* menu = dynamic_cast<const TPopupMenu*>(item.Owner())) width = std::max(width, menu->Tag);
}

void DrawGutter(TCanvas& canvas, const TRect& item, TColor fill, TColor line, int gutterWidth) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = fill;
  // Up to the absolute x = GutterWidth, whatever the item's left edge.
  canvas.FillRect({item.Left, item.Top, gutterWidth, item.Bottom});
  canvas.Pen.Color = line;
  canvas.MoveTo(gutterWidth, item.Top);
  canvas.LineTo(gutterWidth, item.Bottom);
}

void DrawHighlight(TCanvas& canvas, const TRect& item, bool hasHint, int captionHeight, const TKX_Palette& theme) {
  if (hasHint) {
    const int split = item.Top + captionHeight + 2 * theme.MenuMarginY;
    DrawBand(canvas, item, item.Top, split - item.Top, theme.GradientStart1, theme.GradientEnd1);
    DrawBand(canvas, item, split, item.Bottom - split, theme.GradientStart2, theme.GradientEnd2);
  } else {
    DrawBand(canvas, item, item.Top, item.Height() - LowerBandHeight, theme.GradientStart1, theme.GradientEnd1);
    DrawBand(canvas, item, item.Bottom - LowerBandHeight, LowerBandHeight, theme.GradientStart2, theme.GradientEnd2);
  }
  canvas.RemoveClipRegion();
  if (theme.NoVisualStyle) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clMenuHighlight;
    canvas.FillRect(item);
  } else {
    DrawCutFrame(canvas, item, theme.SelectionBorderColor);
  }
}

// A checked item with Tag 1 is a toggle that is on.
void DrawToggleFace(TCanvas& canvas, const TRect& item, const TKX_Palette& theme) {
  if (theme.NoVisualStyle) {
    canvas.Brush.Style = bsClear;
    canvas.Pen.Color = clHighlight;
    canvas.Rectangle(item);
    return;
  }
  DrawBand(canvas, item, item.Top, item.Height(), theme.GradientStart3, theme.GradientEnd3);
  DrawCutFrame(canvas, item, theme.SelectionBorderColor);
}

TColor TextColor(const TMenuItem& item, bool selected, const TKX_Look& look) {
  if (!item.Enabled) return look.DisabledText;
  return selected ? look.SelectedText : look.Text;
}

void DrawCheckMark(TCanvas& canvas, TPoint at, TColor color) {
  canvas.Pen.Color = color;
  canvas.MoveTo(at.X + CheckMarkPath[0].X, at.Y + CheckMarkPath[0].Y);
  for (std::size_t i = 1; i < CheckMarkPath.size(); ++i) canvas.LineTo(at.X + CheckMarkPath[i].X, at.Y + CheckMarkPath[i].Y);
}

// The picture place left of the caption: the item's own image, the checked image or the tick.
void DrawImages(TCanvas& canvas, const TMenuItem& item, TPoint at, const TKX_Palette& theme) {
  const TImageList* images = item.GetImageList();
  const bool ownImage = item.ImageIndex >= 0 && images != nullptr;
  if (!item.Enabled) {
    if (ownImage && !theme.NoDisabledIcon) images->Draw(canvas, at.X, at.Y, item.ImageIndex, false);
    return;
  }
  if (ownImage && (!item.Checked || item.Tag == 1 || theme.ShowCheckedIcon))
    images->Draw(canvas, at.X, at.Y, item.ImageIndex, true);
  if (!item.Checked || item.Tag == 1) return;
  if (!theme.NoVisualStyle && theme.CheckedImageIndex >= 0 && images != nullptr) {
    // An index the list does not hold leaves the place empty.
    if (images->Count() > theme.CheckedImageIndex) images->Draw(canvas, at.X, at.Y, theme.CheckedImageIndex, true);
    return;
  }
  DrawCheckMark(canvas, at, theme.FontColor);
}

// Painters live to the end of the program: the items call them for as long as their menus live.
std::vector<std::unique_ptr<TKX_Menu>>& Painters() {
  static std::vector<std::unique_ptr<TKX_Menu>> painters;
  return painters;
}

void BindItems(TMenuItem& parent, TKX_Menu& painter, int level) {
  if (level > DeepestThemedLevel) return;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem& item = parent.Items(i);
    item.OnMeasureItem = [&painter](TObject* s, TCanvas& c, int& w, int& h) { painter.MeasureItem(s, c, w, h); };
    item.OnDrawItem = [&painter](TObject* s, TCanvas& c, const TRect& r, bool selected) { painter.DrawItem(s, c, r, selected); };
    if (item.IsLine()) {
      item.OnMeasureItem = [&painter](TObject* s, TCanvas& c, int& w, int& h) { painter.MeasureSeparator(s, c, w, h); };
      item.OnDrawItem = [&painter](TObject* s, TCanvas& c, const TRect& r, bool selected) {
        painter.DrawSeparator(s, c, r, selected);
      };
    }
    BindItems(item, painter, level + 1);
  }
}

}  // namespace

void TKX_Menu::MeasureItem(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height) {
  const TMenuItem& item = ItemOf(Sender);
  const TKX_Palette theme = ReadThemeValues(nullptr);
  SetFontStyle(ACanvas, TFontStyle::Bold);
  TSize caption = MeasureText(ACanvas, item.Caption);
  const std::string shortCut = ShortCutToText(item.ShortCut);
  if (!shortCut.empty()) caption.Width += MeasureText(ACanvas, shortCut, DT_RIGHT).Width + 2 * theme.MenuMarginX;
  SetFontStyle(ACanvas, TFontStyle::Regular);
  const TSize hint = MeasureText(ACanvas, item.Hint);
  Width = std::max(caption.Width, hint.Width) + 2 * theme.MenuMarginX;
  if (HasGutter(item, theme)) Width += theme.GutterWidth;
  Height = hint.Height + caption.Height + 4 * theme.MenuMarginY;
  WidenToMenuTag(item, Width);
}

void TKX_Menu::DrawItem(TObject* Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected) {
  const TMenuItem& item = ItemOf(Sender);
  const TKX_Palette theme = ReadThemeValues(nullptr);
  const TKX_Look look = LookOf(theme);
  const bool gutter = HasGutter(item, theme);
  const bool hasHint = !item.Hint.empty();
  SetFontStyle(ACanvas, TFontStyle::Bold);
  // The bold caption's height places the hint and splits the highlight, also when the caption
  // is drawn regular.
  const int captionHeight = MeasureText(ACanvas, item.Caption).Height;

  ACanvas.Brush.Style = bsSolid;
  ACanvas.Brush.Color = look.ItemBackground;
  ACanvas.FillRect(ARect);
  if (gutter) DrawGutter(ACanvas, ARect, look.Gutter, look.GutterLine, theme.GutterWidth);
  if (Selected && item.Enabled) DrawHighlight(ACanvas, ARect, hasHint, captionHeight, theme);
  else if (item.Tag == 1 && item.Checked) DrawToggleFace(ACanvas, ARect, theme);

  ACanvas.Brush.Style = bsClear;
  SetFontStyle(ACanvas, hasHint ? TFontStyle::Bold : TFontStyle::Regular);
  ACanvas.Font.Color = TextColor(item, Selected, look);
  const int textLeft = ARect.Left + theme.MenuMarginX + (gutter ? theme.GutterWidth : 0);
  // A caption alone sits one pixel further right and lower.
  const int nudge = hasHint ? 0 : 1;
  const TRect captionRect{textLeft + nudge, ARect.Top + theme.MenuMarginY + nudge, ARect.Right - theme.MenuMarginX, ARect.Bottom};
  DrawTextIn(ACanvas, item.Caption, captionRect, 0);
  const std::string shortCut = ShortCutToText(item.ShortCut);
  if (!shortCut.empty()) DrawTextIn(ACanvas, shortCut, captionRect, DT_RIGHT);
  SetFontStyle(ACanvas, TFontStyle::Regular);
  if (hasHint)
    DrawTextIn(ACanvas, item.Hint,
               {textLeft, ARect.Top + captionHeight + 2 * theme.MenuMarginY, ARect.Right - theme.MenuMarginX, ARect.Bottom}, 0);

  DrawImages(ACanvas, item, {ARect.Left + theme.MenuMarginX, ARect.Top + theme.MenuMarginY}, theme);
}

void TKX_Menu::MeasureSeparator(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height) {
  const TMenuItem& item = ItemOf(Sender);
  const TKX_Palette theme = ReadThemeValues(nullptr);
  if (!item.Hint.empty()) {
    SetFontStyle(ACanvas, TFontStyle::Bold);
    const TSize title = MeasureText(ACanvas, item.Hint);
    Height = title.Height + 4 * theme.MenuMarginY;
    Width = title.Width + 2 * theme.MenuMarginX + theme.SeparatorLeading;
  } else {
    Height = 2;
    Width = 10;
  }
  WidenToMenuTag(item, Width);
}

// On a plain separator, 2 high, the two lines cover the fill: one row of LineColor over one of
// the item background. On a titled band they are its lower edge. AlwaysHasGutter plays no part.
void TKX_Menu::DrawSeparator(TObject* Sender, TCanvas& ACanvas, const TRect& ARect, bool) {
  const TMenuItem& item = ItemOf(Sender);
  const bool images = item.GetImageList() != nullptr;
  const TKX_Palette theme = ReadThemeValues(nullptr);
  const TKX_Look look = LookOf(theme);
  ACanvas.Brush.Style = bsSolid;
  ACanvas.Brush.Color = look.SeparatorBackground;
  ACanvas.FillRect(ARect);
  ACanvas.Pen.Color = look.SeparatorLine;
  ACanvas.MoveTo(ARect.Left, ARect.Bottom - 2);
  ACanvas.LineTo(ARect.Right, ARect.Bottom - 2);
  ACanvas.Pen.Color = look.ItemBackground;
  ACanvas.MoveTo(ARect.Left, ARect.Bottom - 1);
  ACanvas.LineTo(ARect.Right, ARect.Bottom - 1);

  if (!item.Hint.empty()) {
    ACanvas.Brush.Style = bsClear;
    SetFontStyle(ACanvas, TFontStyle::Bold);
    ACanvas.Font.Color = look.Text;
    DrawTextIn(ACanvas, item.Hint,
               {ARect.Left + theme.MenuMarginX + (images ? theme.SeparatorLeading : 0), ARect.Top, ARect.Right - theme.MenuMarginX, ARect.Bottom},
               DT_SINGLELINE | DT_VCENTER);
  } else if (images) {
    DrawGutter(ACanvas, ARect, look.SeparatorGutter, look.SeparatorGutterLine, theme.GutterWidth);
  }
}

void ApplyMenuTheme(TPopupMenu& Menu) {
  TKX_Menu& painter = *Painters().emplace_back(std::make_unique<TKX_Menu>());
  // The tray menu's first item is its title band: a separator that must stay.
  Menu.AutoLineReduction = maManual;
  Menu.OwnerDraw = true;
  BindItems(Menu.Items(), painter, 1);
}
