// The drawing surface. Every shape is laid down as horizontal spans or single pixels in the
// target's design coordinates, each snapped to device pixels and clipped at that one point, so
// the pixel rules live in a few small functions.
#include "platform/TCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/SystemColors.h"
#include "platform/services/TTextEngine.h"

namespace {

std::uint32_t PixelOf(TColor color) { return ColorToPixel(static_cast<std::uint32_t>(PlainColor(color))); }

TRect DesignBoundsOf(const TBitmap& target) {
  const TSize size = DesignSizeOf(target);
  return {0, 0, size.Width, size.Height};
}

// Sets every pixel from first up to end. Fills are most of a repaint's time and bound by how
// fast the processor can store: where it has 32-byte stores they are used, as Qt's own fill does.
__attribute__((target_clones("avx2", "default"))) void FillPixels(std::uint32_t* first, std::uint32_t* end,
                                                                   std::uint32_t pixel) {
  // A fixed block per step: the compiler turns it into a few wide stores, where a plain loop
  // stays one store per pixel.
  for (; end - first >= 32; first += 32)
    for (int i = 0; i < 32; ++i) first[i] = pixel;
  for (; first < end; ++first) *first = pixel;
}

// Columns x0..x1-1 of row y, all in target pixels.
void FillSpan(TBitmap& target, const TRect& area, int x0, int x1, int y, std::uint32_t pixel) {
  if (y < area.Top || y >= area.Bottom) return;
  const int left = std::max(x0, area.Left);
  const int right = std::min(x1, area.Right);
  if (left < right) FillPixels(target.Row(y) + left, target.Row(y) + right, pixel);
}

void FillArea(TBitmap& target, const TRect& area, const TRect& rect, std::uint32_t pixel) {
  const TRect inside = rect.Intersect(area);
  if (inside.Left >= inside.Right || inside.Top >= inside.Bottom) return;
  // Whole rows lie one after another in the buffer: one fill covers them all.
  if (inside.Left == 0 && inside.Right == target.Width) {
    FillPixels(target.Row(inside.Top), target.Row(inside.Bottom), pixel);
    return;
  }
  for (int y = inside.Top; y < inside.Bottom; ++y) FillSpan(target, inside, inside.Left, inside.Right, y, pixel);
}

void PlotPixel(TBitmap& target, const TRect& area, TPoint p, std::uint32_t pixel) {
  if (area.Contains(p)) target.Row(p.Y)[p.X] = pixel;
}

// Where a drawing lands: the target, the device pixels it may paint, and how design pixels
// snap to them. At 1x a span is a span and a pixel a pixel; above, each becomes the device
// pixels between its snapped edges, so a shape is the design's pixels as blocks.
struct TSurface {
  TBitmap& Target;
  TRect Area;  // device pixels

  void Fill(const TRect& design, std::uint32_t pixel) const {
    FillArea(Target, Area, DeviceRectOf(Target, design), pixel);
  }
  // Columns x0..x1-1 of row y, in the target's design coordinates.
  void Span(int x0, int x1, int y, std::uint32_t pixel) const {
    if (Target.Scale.IsUnit()) FillSpan(Target, Area, x0, x1, y, pixel);
    else Fill({x0, y, x1, y + 1}, pixel);
  }
  void Plot(TPoint p, std::uint32_t pixel) const {
    if (Target.Scale.IsUnit()) PlotPixel(Target, Area, p, pixel);
    else Fill({p.X, p.Y, p.X + 1, p.Y + 1}, pixel);
  }
};

// Source over destination, the source premultiplied by its alpha; the result stays opaque.
std::uint32_t BlendOver(std::uint32_t source, std::uint32_t below) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 0) return below;
  std::uint32_t result = 0xFF000000u;
  for (const int shift : {0, 8, 16}) {
    const std::uint32_t over = (source >> shift) & 0xFFu;
    const std::uint32_t under = (below >> shift) & 0xFFu;
    result |= (over + (under * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

// Calls plot for every pixel of the line from a to b, both ends included. The walk always starts
// at the same end whichever way the caller drew it, so a line drawn backwards covers the same
// pixels as drawn forwards; the callers then leave out the end pixel they were asked to.
template <typename Plot>
void WalkLine(TPoint a, TPoint b, Plot&& plot) {
  if (b.X < a.X || (b.X == a.X && b.Y < a.Y)) std::swap(a, b);
  const int dx = b.X - a.X;
  const int dy = std::abs(b.Y - a.Y);
  const int stepY = b.Y < a.Y ? -1 : 1;
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int x = a.X, y = a.Y; x <= b.X; ++x) {
      plot(TPoint{x, y});
      if (error > 0) {
        y += stepY;
        error -= 2 * dx;
      }
      error += 2 * dy;
    }
  } else {
    int error = 2 * dx - dy;
    for (int y = a.Y, x = a.X, i = 0; i <= dy; ++i, y += stepY) {
      plot(TPoint{x, y});
      if (error > 0) {
        ++x;
        error -= 2 * dy;
      }
      error += 2 * dx;
    }
  }
}

// The pen line from a to b without b, in the target's design coordinates.
void DrawLine(const TSurface& surface, TPoint a, TPoint b, std::uint32_t pixel) {
  if (a.Y == b.Y) {  // rows of gradients and frames: one span
    if (b.X > a.X) surface.Span(a.X, b.X, a.Y, pixel);
    else surface.Span(b.X + 1, a.X + 1, a.Y, pixel);
    return;
  }
  WalkLine(a, b, [&](TPoint p) {
    if (p != b) surface.Plot(p, pixel);
  });
}

// How far row `row` of a height-row shape is cut in from each side by corner ellipses of
// cornerWidth x cornerHeight. The ellipse runs through the centres of the corner box's edge
// pixels, so a 3 x 3 corner cuts exactly the corner pixel.
int CornerInset(int row, int height, int cornerWidth, int cornerHeight) {
  const double radiusX = (cornerWidth - 1) / 2.0;
  const double radiusY = (cornerHeight - 1) / 2.0;
  const int fromEdge = std::min(row, height - 1 - row);
  const double dy = radiusY - fromEdge;
  if (radiusX <= 0 || radiusY <= 0 || dy <= 0) return 0;
  const double halfWidth = radiusX * std::sqrt(1 - (dy / radiusY) * (dy / radiusY));
  return static_cast<int>(std::ceil(radiusX - halfWidth - 1e-9));
}

struct TShapePaint {
  const std::uint32_t* Outline = nullptr;  // null: clear pen
  const std::uint32_t* Inside = nullptr;   // null: clear brush
};

// A rectangle over columns left..right-1 and rows top..bottom-1 with optional cut corners: the
// pixels of the shape that touch its outside (above, below or beside) are the outline, the rest
// the inside.
void DrawShape(const TSurface& surface, const TRect& shape, int cornerWidth, int cornerHeight, TShapePaint paint) {
  const int width = shape.Width();
  const int height = shape.Height();
  if (width <= 0 || height <= 0) return;
  cornerWidth = std::min(cornerWidth, width);
  cornerHeight = std::min(cornerHeight, height);
  auto inset = [&](int row) { return CornerInset(row, height, cornerWidth, cornerHeight); };
  for (int row = 0; row < height; ++row) {
    const int y = shape.Top + row;
    const int left = shape.Left + inset(row);
    const int right = shape.Right - inset(row);
    int insideLeft = right;
    int insideRight = right;
    if (row > 0 && row < height - 1) {
      const int neighbourInset = std::max(inset(row - 1), inset(row + 1));
      insideLeft = std::max(left + 1, shape.Left + neighbourInset);
      insideRight = std::min(right - 1, shape.Right - neighbourInset);
      if (insideLeft >= insideRight) insideLeft = insideRight = right;
    }
    if (paint.Inside) surface.Span(insideLeft, insideRight, y, *paint.Inside);
    if (paint.Outline) {
      surface.Span(left, insideLeft, y, *paint.Outline);
      surface.Span(insideRight, right, y, *paint.Outline);
    }
  }
}

// ---- Text layout ----

struct TTextLine {
  std::string Text;
  std::size_t Underlined = std::string::npos;  // byte offset of the underlined character
};

std::size_t CharacterLength(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - offset);
}

// "&&" shows one ampersand; a single one is not shown and underlines the character after it.
TTextLine StripPrefixes(std::string_view text) {
  TTextLine line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      line.Text += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      line.Text += '&';
      ++i;
    } else if (i + 1 < text.size() && line.Underlined == std::string::npos) {
      line.Underlined = line.Text.size();
    }
  }
  return line;
}

// Splits at "\r\n", "\n" or "\r"; a break at the very end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

TTextLine PieceOf(const TTextLine& line, std::size_t start, std::size_t end) {
  TTextLine piece{line.Text.substr(start, end - start)};
  if (line.Underlined != std::string::npos && line.Underlined >= start && line.Underlined < end)
    piece.Underlined = line.Underlined - start;
  return piece;
}

// Text at a scale is measured and drawn in the font at the device's size: the same face, its em
// height scaled and rounded, with the engine's whole-pixel advances and spacing rules at that
// size. Widths are told to the design in its pixels, rounded up.
struct TTextScale {
  TFont Device;
  TDeviceScale Scale;

  TTextScale(const TFont& font, const TDeviceScale& scale) : Device(font), Scale(scale) {
    if (!scale.IsUnit()) Device.Height = std::max(1, static_cast<int>(std::lround(font.Height * scale.Factor)));
  }
  int DesignWidth(int device) const {
    return Scale.IsUnit() ? device : static_cast<int>(std::ceil(device / Scale.Factor - 1e-9));
  }
  int Width(std::string_view text) const { return DesignWidth(MeasureTextWidth(Device, text)); }
};

// Breaks a line at spaces into pieces no wider than width; a word wider than that keeps a piece
// of its own. The spaces at a break are dropped.
void WrapLine(const TTextLine& line, int width, const TTextScale& measure, std::vector<TTextLine>& pieces) {
  const std::string& text = line.Text;
  std::size_t pieceStart = 0;
  std::size_t pieceEnd = std::string::npos;  // end of the last word taken into the piece
  std::size_t wordStart = text.find_first_not_of(' ');
  while (wordStart != std::string::npos) {
    const std::size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
    if (pieceEnd != std::string::npos &&
        measure.Width(std::string_view(text).substr(pieceStart, wordEnd - pieceStart)) > width) {
      pieces.push_back(PieceOf(line, pieceStart, pieceEnd));
      pieceStart = wordStart;
    }
    pieceEnd = wordEnd;
    wordStart = text.find_first_not_of(' ', wordEnd);
  }
  pieces.push_back(PieceOf(line, pieceStart, pieceEnd == std::string::npos ? text.size() : pieceEnd));
}

std::vector<TTextLine> LayOutText(std::string_view text, int width, unsigned flags, const TTextScale& measure) {
  std::vector<std::string_view> sources;
  if (flags & DT_SINGLELINE) {
    if (!text.empty()) sources.push_back(text);
  } else {
    sources = SplitLines(text);
  }
  std::vector<TTextLine> lines;
  for (std::string_view source : sources) {
    TTextLine line = flags & DT_NOPREFIX ? TTextLine{std::string(source)} : StripPrefixes(source);
    if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)) WrapLine(line, width, measure, lines);
    else lines.push_back(std::move(line));
  }
  return lines;
}

// A text laid out in lines, and the width of each.
struct TTextBlock {
  std::vector<TTextLine> Lines;
  std::vector<int> Widths;
};

// Paints lay out the same texts again and again: measuring every word of a wrapped text at every
// paint was a third of the instructions screen's repaint. A layout is kept for everything it
// depends on; a program that writes ever new texts starts the cache afresh now and then.
const TTextBlock& LaidOutBlock(std::string_view text, int width, unsigned flags, const TTextScale& measure) {
  using TKey = std::tuple<TFontShape, double, std::string, int, unsigned>;
  static std::map<TKey, TTextBlock> kept;
  constexpr std::size_t MaxKept = 256;
  TKey key{ShapeOf(measure.Device), measure.Scale.Factor, std::string(text), width, flags};
  if (const auto found = kept.find(key); found != kept.end()) return found->second;
  if (kept.size() >= MaxKept) kept.clear();
  TTextBlock block{LayOutText(text, width, flags, measure), {}};
  for (const TTextLine& line : block.Lines) block.Widths.push_back(measure.Width(line.Text));
  return kept.emplace(std::move(key), std::move(block)).first->second;
}

}  // namespace

TCanvas::TCanvas(TBitmap& target) : Target(target), Clip(DesignBoundsOf(target)) {}

TCanvas::TCanvas(TBitmap& target, TPoint origin, TRect clip)
    : Target(target), Origin(origin), Clip(clip.Intersect(DesignBoundsOf(target))) {}

void TCanvas::MoveTo(int x, int y) { PenPosition = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  if (Pen.Style == psSolid) {
    DrawLine({Target, DeviceArea()}, {PenPosition.X + Origin.X, PenPosition.Y + Origin.Y}, {x + Origin.X, y + Origin.Y},
             PixelOf(Pen.Color));
  }
  PenPosition = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (Pen.Style != psSolid) return;
  const TSurface surface{Target, DeviceArea()};
  const std::uint32_t pixel = PixelOf(Pen.Color);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const TPoint& from = points[i - 1];
    const TPoint& to = points[i];
    DrawLine(surface, {from.X + Origin.X, from.Y + Origin.Y}, {to.X + Origin.X, to.Y + Origin.Y}, pixel);
  }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) { RoundRect(x1, y1, x2, y2, 0, 0); }

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const std::uint32_t outline = PixelOf(Pen.Color);
  const std::uint32_t inside = PixelOf(Brush.Color);
  TShapePaint paint;
  if (Pen.Style == psSolid) paint.Outline = &outline;
  if (Brush.Style == bsSolid) paint.Inside = &inside;
  DrawShape({Target, DeviceArea()}, TRect{x1, y1, x2, y2}.Offset(Origin.X, Origin.Y), cornerWidth, cornerHeight, paint);
}

// Fills even with a clear brush: a fill is always asked for on purpose, and the callers set the
// brush colour for it.
void TCanvas::FillRect(const TRect& rect) {
  TSurface{Target, DeviceArea()}.Fill(rect.Offset(Origin.X, Origin.Y), PixelOf(Brush.Color));
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  if (rect.Width() < 2 || rect.Height() < 2) return;
  const std::uint32_t pixel = PixelOf(Pen.Color);
  const TSurface surface{Target, DeviceArea()};
  const TRect shape = rect.Offset(Origin.X, Origin.Y);
  const int right = shape.Right - 1;
  const int bottom = shape.Bottom - 1;
  // Round the outline clockwise, each pixel once, plotting the even steps.
  int step = 0;
  const auto plot = [&](int x, int y) {
    if (step++ % 2 == 0) surface.Plot({x, y}, pixel);
  };
  for (int x = shape.Left; x < right; ++x) plot(x, shape.Top);
  for (int y = shape.Top; y < bottom; ++y) plot(right, y);
  for (int x = right; x > shape.Left; --x) plot(x, bottom);
  for (int y = bottom; y > shape.Top; --y) plot(shape.Left, y);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const int width = TextWidth(text);
  const TSurface surface{Target, DeviceArea()};
  const TPoint at{x + Origin.X, y + Origin.Y};
  if (Brush.Style == bsSolid) surface.Fill(Bounds(at.X, at.Y, width, TextHeight(text)), PixelOf(Brush.Color));
  RenderText(Target, surface.Area, Scale().Edge(at.X), Scale().Edge(at.Y), TTextScale(Font, Scale()).Device, text,
             PlainColor(Font.Color));
  PenPosition = {x + width, y};
}

int TCanvas::TextWidth(std::string_view text) const { return TTextScale(Font, Scale()).Width(text); }

int TCanvas::TextInkRight(std::string_view text) const {
  const TTextScale measure(Font, Scale());
  return measure.DesignWidth(MeasureTextInkRight(measure.Device, text));
}

int TCanvas::TextHeight(std::string_view) const { return MeasureFont(Font).Height; }

TSize TCanvas::TextExtent(std::string_view text) const { return {TextWidth(text), TextHeight(text)}; }

int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned flags) {
  const TFontMetrics metrics = MeasureFont(Font);
  const int lineHeight = metrics.Height + ((flags & DT_EXTERNALLEADING) ? metrics.ExternalLeading : 0);
  const TTextScale measure(Font, Scale());
  const TTextBlock& block = LaidOutBlock(text, rect.Width(), flags, measure);
  const std::vector<TTextLine>& lines = block.Lines;
  const std::vector<int>& widths = block.Widths;
  const int blockHeight = lineHeight * static_cast<int>(lines.size());
  if (flags & DT_CALCRECT) {
    rect.Right = rect.Left + (widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end()));
    rect.Bottom = rect.Top + blockHeight;
    return blockHeight;
  }

  // Vertical placement moves the whole block, so it works for wrapped text as well.
  int y = rect.Top;
  if (flags & DT_VCENTER) y += (rect.Height() - blockHeight) / 2;
  else if (flags & DT_BOTTOM) y = rect.Bottom - blockHeight;
  TRect area = DrawableArea();
  if (!(flags & DT_NOCLIP)) area = area.Intersect(rect.Offset(Origin.X, Origin.Y));
  const TSurface surface{Target, DeviceRectOf(Target, area)};
  const TColor color = PlainColor(Font.Color);
  const TDeviceScale& scale = Scale();
  // The underline sits one design pixel below the baseline, as thick as a design pixel.
  const int deviceAscent = MeasureFont(measure.Device).Ascent;
  const int underlineGap = scale.Edge(1);
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
    int x = rect.Left;
    if (flags & DT_RIGHT) x = rect.Right - widths[i];
    else if (flags & DT_CENTER) x += (rect.Width() - widths[i]) / 2;
    const TPoint at{x + Origin.X, y + Origin.Y};
    if (Brush.Style == bsSolid) surface.Fill(Bounds(at.X, at.Y, widths[i], lineHeight), PixelOf(Brush.Color));
    const TPoint device{scale.Edge(at.X), scale.Edge(at.Y)};
    RenderText(Target, surface.Area, device.X, device.Y, measure.Device, lines[i].Text, color);
    const TTextLine& line = lines[i];
    if (line.Underlined == std::string::npos) continue;
    // Under the one character it marks.
    const std::string_view shown(line.Text);
    const int start = MeasureTextWidth(measure.Device, shown.substr(0, line.Underlined));
    const int end =
        MeasureTextWidth(measure.Device, shown.substr(0, line.Underlined + CharacterLength(shown, line.Underlined)));
    const int top = device.Y + deviceAscent + underlineGap;
    FillArea(Target, surface.Area, {device.X + start, top, device.X + end, top + underlineGap},
             ColorToPixel(static_cast<std::uint32_t>(color)));
  }
  return blockHeight;
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  const TSize size = DesignSizeOf(picture);
  const TRect place = DeviceRectOf(Target, Bounds(x + Origin.X, y + Origin.Y, size.Width, size.Height));
  const TRect area = DeviceArea().Intersect(place);
  // A picture made at another scale is stretched, each device pixel taking the nearest of its.
  const bool stretched = picture.Width != place.Width() || picture.Height != place.Height();
  for (int row = area.Top; row < area.Bottom; ++row) {
    const int sourceRow = stretched ? (row - place.Top) * picture.Height / place.Height() : row - place.Top;
    const std::uint32_t* source = picture.Row(sourceRow);
    std::uint32_t* target = Target.Row(row);
    for (int column = area.Left; column < area.Right; ++column) {
      const int sourceColumn =
          stretched ? (column - place.Left) * picture.Width / place.Width() : column - place.Left;
      target[column] = BlendOver(source[sourceColumn], target[column]);
    }
  }
}

void TCanvas::RemoveClipRegion() {
  Clip = DesignBoundsOf(Target);
  View = {};
}

TRect TCanvas::ClipRect() const { return DrawableArea().Offset(-Origin.X, -Origin.Y); }

TColor TCanvas::GetPixel(int x, int y) const {
  const TPoint p{x + Origin.X, y + Origin.Y};
  if (!DrawableArea().Contains(p)) return static_cast<TColor>(0xFFFFFFFFu);
  const TRect device = DeviceRectOf(Target, {p.X, p.Y, p.X + 1, p.Y + 1});
  return static_cast<TColor>(PixelToColor(Target.Row(device.Top)[device.Left]));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  const TPoint p{x + Origin.X, y + Origin.Y};
  if (!DrawableArea().Contains(p)) return;
  TSurface{Target, DeviceArea()}.Plot(p, ColorToPixel(static_cast<std::uint32_t>(PlainColor(color))));
}
