// The drawing surface: exact integer lines, rectangles, fills and pixel access over a 32-bit
// buffer, with text measured and drawn through the host's font engine.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/TBitmap.h"
#include "platform/SystemColors.h"
#include "platform/TFont.h"
#include "platform/TTypes.h"

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;  // the width is always one pixel
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// DrawText flags, with their usual values.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

// Units draw in the design's coordinates; the canvas lays every shape down in the target's
// device pixels at the target's scale. At 1x the two are the same pixels.
class TCanvas {
public:
  // Draws on the whole of target.
  explicit TCanvas(TBitmap& target);
  // Draws with (0, 0) at origin of target and clipped to clip; both in the design's coordinates
  // of the target.
  TCanvas(TBitmap& target, TPoint origin, TRect clip);

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Lines: the end pixel is never painted.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return PenPosition; }
  void Polyline(std::span<const TPoint> points);  // leaves the pen position alone

  // Shapes: outlines in the pen, insides in the brush, both skipped when clear.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
  void FillRect(const TRect& rect);  // brush only, no outline
  // The keyboard focus cue: every other pixel of rect's outline in the pen colour, starting at
  // its top left corner and going round it, so that the dots run on across the corners.
  void DrawFocusRect(const TRect& rect);

  // Text: one line with its top left at (x, y); moves the pen to (x + width, y). Above 1x text
  // is laid out and drawn at the device's size; a width is its device width in design pixels,
  // rounded up, so that the ink stays inside what was measured.
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  // How far right of x the ink of TextOut(x, y, text) reaches; a bold or italic last letter may
  // reach past TextWidth.
  int TextInkRight(std::string_view text) const;
  int TextHeight(std::string_view text) const;
  TSize TextExtent(std::string_view text) const;
  // Formatted text; returns the height of the text block. With DT_CALCRECT it only measures,
  // setting rect's right and bottom edges.
  int DrawText(std::string_view text, TRect& rect, unsigned flags);

  // 0x00BBGGRR; reading outside the drawable area gives 0xFFFFFFFF, writing there does nothing.
  // Above 1x a design pixel reads as the first of its device pixels and is written to all.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // A picture of premultiplied 0xAARRGGBB pixels with its top left at (x, y), laid over what is
  // there: transparent parts leave it, half transparent ones blend with it. A picture made at
  // the target's scale is laid down pixel for pixel; any other is stretched to its design size.
  void Draw(int x, int y, const TBitmap& picture);

  // Lets later drawing reach the whole target, not just the control or item being painted.
  void RemoveClipRegion();
  TRect ClipRect() const;  // in this canvas's coordinates

  // ---- Device pixels, for drawing finer than a design pixel ----
  const TDeviceScale& Scale() const { return Target.Scale; }
  // As GetPixel and SetPixel, in device pixels from where the canvas's origin lands.
  TColor GetDevicePixel(int x, int y) const;
  void SetDevicePixel(int x, int y, TColor color);
  // A row of pixels as a buffer holds them, from device pixel (x, y) on: what was drawn on
  // another buffer of the same scale, copied back without a conversion for each pixel.
  void SetDevicePixels(int x, int y, std::span<const std::uint32_t> pixels);

private:
  TBitmap& Target;
  TPoint Origin;
  TRect Clip;  // the target's design coordinates
  TPoint PenPosition;

  // What may be painted: the clip, cut to the buffer as it is now; in design coordinates and in
  // device pixels.
  TRect DrawableArea() const;
  TRect DeviceArea() const { return DeviceView().Area; }

  // The device area and where the origin lands, worked out again only when the buffer or the
  // clip changes: the smooth line asks for them at every pixel it visits, and working them out
  // each time took a third of a repaint of the graph at 2x.
  struct TDeviceView {
    int Width = -1;
    int Height = -1;
    double Factor = 0;
    TRect Area;
    TPoint Origin;
  };
  mutable TDeviceView View;
  const TDeviceView& DeviceView() const;
};

inline const TCanvas::TDeviceView& TCanvas::DeviceView() const {
  if (View.Width == Target.Width && View.Height == Target.Height && View.Factor == Target.Scale.Factor) return View;
  const TRect drawable = DrawableArea();
  View = {Target.Width, Target.Height, Target.Scale.Factor,
          DeviceRectOf(Target, drawable).Intersect({0, 0, Target.Width, Target.Height}),
          {Target.Scale.Edge(Origin.X), Target.Scale.Edge(Origin.Y)}};
  return View;
}

inline TRect TCanvas::DrawableArea() const {
  const TSize size = DesignSizeOf(Target);
  return Clip.Intersect({0, 0, size.Width, size.Height});
}

// Defined here so that they inline: the graph's smooth line reads and mixes every pixel it
// visits, and a call for each read and write cost a fifth of its time.
inline TColor TCanvas::GetDevicePixel(int x, int y) const {
  const TDeviceView& view = DeviceView();
  const TPoint p{x + view.Origin.X, y + view.Origin.Y};
  if (!view.Area.Contains(p)) return static_cast<TColor>(0xFFFFFFFFu);
  return static_cast<TColor>(PixelToColor(Target.Row(p.Y)[p.X]));
}

inline void TCanvas::SetDevicePixel(int x, int y, TColor color) {
  const TDeviceView& view = DeviceView();
  const TPoint p{x + view.Origin.X, y + view.Origin.Y};
  if (!view.Area.Contains(p)) return;
  Target.Row(p.Y)[p.X] = ColorToPixel(static_cast<std::uint32_t>(PlainColor(color)));
}

// The kept graph copies back a thousand short runs at every repaint.
inline void TCanvas::SetDevicePixels(int x, int y, std::span<const std::uint32_t> pixels) {
  const TDeviceView& view = DeviceView();
  const int row = y + view.Origin.Y;
  const int start = x + view.Origin.X;
  const int left = start < view.Area.Left ? view.Area.Left : start;
  const int end = start + static_cast<int>(pixels.size());
  const int right = end > view.Area.Right ? view.Area.Right : end;
  if (row < view.Area.Top || row >= view.Area.Bottom) return;
  std::uint32_t* target = Target.Row(row);
  for (int i = left; i < right; ++i) target[i] = pixels[static_cast<std::size_t>(i - start)];
}
