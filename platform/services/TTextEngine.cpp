// Text measuring and drawing through Qt's font engine, straight into the canvas's pixel buffer.
// The glyphs are laid out here, one for each character at a whole-pixel advance, and drawn at
// exactly those positions: a text is as wide as the sum of its parts, however the canvas splits
// it to wrap lines or move the pen, and its ink lies where it was measured.
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/services/TTextEngine.h"

namespace {

// A font resolved once: Qt's font, which finds faces for characters its own face lacks; that face
// as a raw font, for glyphs and advances; the box metrics the canvas lays text out with; and how
// much wider than its face a made-up bold draws each glyph.
struct TQtFont {
  QFont Font;
  QRawFont Face;
  TFontMetrics Metrics;
  double BoldWidening = 0;  // pixels
};

// One glyph of a laid-out text: its face, its index there, and how far it moves the pen.
struct TGlyph {
  QRawFont Face;
  quint32 Index = 0;
  int Advance = 0;  // pixels
};

int ReadU16(const QByteArray& table, int offset) {
  return (static_cast<std::uint8_t>(table[offset]) << 8) | static_cast<std::uint8_t>(table[offset + 1]);
}

int ReadS16(const QByteArray& table, int offset) { return static_cast<std::int16_t>(ReadU16(table, offset)); }

// Whether the face's makers hinted it: TrueType keeps its hinting programs in these tables.
bool HasOwnHinting(const QRawFont& face) {
  return !face.fontTable("fpgm").isEmpty() || !face.fontTable("prep").isEmpty();
}

QFont MakeQFont(const TFont& font) {
  QFont qfont(QString::fromStdString(font.Name));
  qfont.setPixelSize(std::max(font.Height, 1));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  qfont.setKerning(false);
  // Grey anti-aliasing gives the same pixels on every screen and in the test host's frames.
  qfont.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  // A face is hinted as its makers meant, as on the desktop. Wine's Tahoma carries no hinting,
  // and the hinter that stands in for it also moves and widens stems sideways: at 11 pixels the
  // advance of an "e" grew from 5.8 to 7 pixels while a space stayed 3, and words ran together.
  // Such a face is hinted up and down only, so each glyph keeps its design width.
  qfont.setHintingPreference(QFont::PreferFullHinting);
  if (!HasOwnHinting(QRawFont::fromFont(qfont))) qfont.setHintingPreference(QFont::PreferVerticalHinting);
  return qfont;
}

// The metrics the Windows desktop gives a face: its text box runs from the font's Windows ascent
// to its Windows descent, which by their purpose hold every glyph, and the screens were laid out
// with those heights. Qt's own metrics follow the typographic ascent, which for Tahoma is two
// pixels less at 11 pixels and lets accents and the big score stick out of the box.
std::optional<TFontMetrics> WindowsMetrics(const QRawFont& face, int emPixels) {
  const QByteArray os2 = face.fontTable("OS/2");
  const QByteArray hhea = face.fontTable("hhea");
  const int unitsPerEm = qRound(face.unitsPerEm());
  if (os2.size() < 78 || hhea.size() < 10 || unitsPerEm <= 0) return std::nullopt;
  auto scale = [&](int units) { return (2 * units * emPixels + unitsPerEm) / (2 * unitsPerEm); };
  const int winAscent = ReadU16(os2, 74);
  const int winDescent = ReadU16(os2, 76);
  const int lineAscent = ReadS16(hhea, 4);
  const int lineDescent = -ReadS16(hhea, 6);
  const int lineGap = ReadS16(hhea, 8);
  TFontMetrics metrics;
  metrics.Ascent = scale(winAscent);
  metrics.Descent = scale(winDescent);
  metrics.Height = metrics.Ascent + metrics.Descent;
  metrics.ExternalLeading = std::max(scale(lineGap - (winAscent + winDescent - lineAscent - lineDescent)), 0);
  return metrics;
}

TFontMetrics MetricsOf(const QFont& qfont, const QRawFont& face) {
  if (std::optional<TFontMetrics> windows = WindowsMetrics(face, qfont.pixelSize())) return *windows;
  const QFontMetrics measurer(qfont);
  TFontMetrics metrics;
  metrics.Ascent = measurer.ascent();
  metrics.Descent = measurer.descent();
  metrics.Height = metrics.Ascent + metrics.Descent;
  metrics.ExternalLeading = std::max(measurer.leading(), 0);
  return metrics;
}

// Qt makes a bold from a face lighter than bold by thickening each outline by a 24th of the em,
// towards the right, and leaves the advances as they were, so bold letters touched and the space
// between words shrank to a pixel. Each advance is widened by the same amount instead, which also
// brings bold lines close to the widths of a real bold Tahoma.
double BoldWidening(const QRawFont& face, bool bold) {
  const QByteArray os2 = face.fontTable("OS/2");
  constexpr int BoldWeight = 700;
  if (!bold || os2.size() < 6 || ReadU16(os2, 4) >= BoldWeight) return 0;
  return face.pixelSize() / 24;
}

// Paints measure a lot with few fonts, so each font is resolved once. The cache goes with the Qt
// application, whose end takes the font engines with it.
using TFontCache = std::map<TFontShape, TQtFont>;
TFontCache* FontCache = nullptr;

void DropFontCache() {
  delete FontCache;
  FontCache = nullptr;
}

const TQtFont& CachedFont(const TFont& font) {
  if (!FontCache) {
    FontCache = new TFontCache;
    qAddPostRoutine(DropFontCache);
  }
  TFontShape key = ShapeOf(font);
  auto found = FontCache->find(key);
  if (found == FontCache->end()) {
    const QFont qfont = MakeQFont(font);
    const QRawFont face = QRawFont::fromFont(qfont);
    TQtFont resolved{qfont, face, MetricsOf(qfont, face), BoldWidening(face, font.Bold)};
    found = FontCache->emplace(std::move(key), std::move(resolved)).first;
  }
  return found->second;
}

// A whole-pixel advance rounded from the one the face's engine gives: the hinted advance of a face
// hinted by its makers, which is whole already, and the design advance of the others. A space is
// rounded up: letters not hinted sideways may each reach a pixel into it with their anti-aliased
// edges, and the gap between two words must stay wider than any gap between two letters.
int WholeAdvance(double advance, char32_t character) {
  return static_cast<int>(QChar::isSpace(character) ? std::ceil(advance) : std::round(advance));
}

// The glyph Qt falls back to for a character the font's face lacks, from another installed face;
// the missing-glyph box when no face has it.
std::pair<QRawFont, quint32> FallbackGlyph(const TQtFont& font, char32_t character) {
  QTextLayout layout(QString::fromUcs4(&character, 1), font.Font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns())
    if (!run.glyphIndexes().isEmpty()) return {run.rawFont(), run.glyphIndexes().front()};
  return {font.Face, 0};
}

// One glyph for each character, looked up in the face's character map without shaping: no
// ligatures and no kerning, so the glyphs of a text are the glyphs of its parts.
std::vector<TGlyph> LayOutGlyphs(const TQtFont& font, const QString& text) {
  const QList<uint> characters = text.toUcs4();
  const QList<quint32> indexes = font.Face.glyphIndexesForString(text);
  const QList<QPointF> advances = font.Face.advancesForGlyphIndexes(indexes);
  std::vector<TGlyph> glyphs;
  glyphs.reserve(characters.size());
  for (qsizetype i = 0; i < characters.size() && i < indexes.size(); ++i) {
    if (indexes[i] != 0) {
      glyphs.push_back({font.Face, indexes[i], WholeAdvance(advances[i].x() + font.BoldWidening, characters[i])});
      continue;
    }
    const auto [face, index] = FallbackGlyph(font, characters[i]);
    const double advance = face.advancesForGlyphIndexes({index}).value(0).x();
    glyphs.push_back({face, index, WholeAdvance(advance + BoldWidening(face, font.Font.bold()), characters[i])});
  }
  return glyphs;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Draws the glyphs with the pen starting at origin, one run for each stretch of glyphs from the
// same face.
void DrawGlyphs(QPainter& painter, QPointF origin, const std::vector<TGlyph>& glyphs, bool underline) {
  int pen = 0;
  for (std::size_t first = 0; first < glyphs.size();) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    std::size_t next = first;
    for (; next < glyphs.size() && glyphs[next].Face == glyphs[first].Face; ++next) {
      indexes.push_back(glyphs[next].Index);
      positions.push_back(QPointF(pen, 0));
      pen += glyphs[next].Advance;
    }
    QGlyphRun run;
    run.setRawFont(glyphs[first].Face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    run.setUnderline(underline);
    painter.drawGlyphRun(origin, run);
    first = next;
  }
}

// A text laid out once per font: its glyphs, its width, and a box round all the ink it can leave,
// from its top left corner (empty when it leaves none).
struct TLaidOutText {
  std::vector<TGlyph> Glyphs;
  int Width = 0;
  TRect Ink;
  mutable std::optional<int> InkRight;  // found on the first asking
};

// The glyphs' outlines as the face gives them, with room for anti-aliasing and a made-up bold's
// thickening, and the underline's band below them. Only this box is kept of a drawing and
// checked before it is copied again: the text's whole box would add its empty leading and
// descent.
TRect InkBox(const TQtFont& font, const std::vector<TGlyph>& glyphs, int width, bool underline) {
  const int ascent = font.Metrics.Ascent;
  TRect ink = underline ? TRect{0, ascent, width, font.Metrics.Height} : TRect{};
  int pen = 0;
  for (const TGlyph& glyph : glyphs) {
    const QRectF bounds = glyph.Face.boundingRect(glyph.Index);
    if (!bounds.isEmpty())
      ink = ink.Union({pen + static_cast<int>(std::floor(bounds.left())), ascent + static_cast<int>(std::floor(bounds.top())),
                       pen + static_cast<int>(std::ceil(bounds.right())),
                       ascent + static_cast<int>(std::ceil(bounds.bottom()))});
    pen += glyph.Advance;
  }
  if (ink.IsEmpty()) return {};
  const int room = 2 + font.Font.pixelSize() / 8;
  return {ink.Left - room, ink.Top - room, ink.Right + room, ink.Bottom + room};
}

// Screens show a few dozen texts; a program that writes ever new ones (a score that counts up)
// starts the cache afresh now and then instead of growing.
constexpr std::size_t MaxKeptTexts = 1024;
constexpr std::size_t MaxKeptPixels = 2 * 1024 * 1024;  // 8 MB of drawings

using TTextKey = std::pair<TFontShape, std::string>;
std::map<TTextKey, TLaidOutText>* TextCache = nullptr;

struct TDrawingKey {
  TFontShape Font;
  std::string Text;
  TColor Color;
  int X, Y;
  TRect Clip;
  auto Tie() const { return std::tie(Font, Text, Color, X, Y, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom); }
  friend bool operator<(const TDrawingKey& a, const TDrawingKey& b) { return a.Tie() < b.Tie(); }
};

// Pixels of a patch given as runs along its rows, with their values run after run.
struct TPixelRuns {
  struct TRun {
    int Row, Left, Length;  // in the patch
  };
  std::vector<TRun> Runs;  // row by row, left to right
  std::vector<std::uint32_t> Values;

  // Adds the runs of row `row` (width pixels from `pixels`) where `differs(x)` holds. A run
  // goes on over a gap of fewer than Bridged pixels to the next: a text's edge pixels come in
  // short runs, and each run copied or compared costs a call, more than a few pixels do.
  template <typename TDiffers>
  void AddRow(int row, const std::uint32_t* pixels, int width, TDiffers&& differs) {
    constexpr int Bridged = 16;
    for (int x = 0; x < width;) {
      if (!differs(x)) {
        ++x;
        continue;
      }
      const int left = x;
      for (int gap = 0; x < width && gap < Bridged; ++x) gap = differs(x) ? 0 : gap + 1;
      int right = x;
      while (!differs(right - 1)) --right;
      Values.insert(Values.end(), pixels + left, pixels + right);
      Runs.push_back({row, left, right - left});
    }
  }
  void Trim() {
    Runs.shrink_to_fit();
    Values.shrink_to_fit();
  }
  std::size_t Size() const { return Values.size() + Runs.size() * 3; }
};

// A drawing as the pixels it was drawn over and the pixels it changed. Texts mostly lie on a
// plain colour or a band of one colour a row, and ink a third of their box, so that is all that
// is kept of them: the same drawing over the same pixels changes exactly those pixels again.
// A run may take in a few pixels that did not change: it is copied only over the very pixels
// it was drawn over, where those still hold what they held then.
struct TKeptDrawing {
  TRect Patch;
  std::vector<std::uint32_t> RowPixels;  // what each row of the patch was drawn over: its first pixel,
  TPixelRuns OtherPixels;                // but for these
  TPixelRuns Changed;                    // the pixels the drawing changed, with their new values

  std::size_t Size() const { return RowPixels.size() + OtherPixels.Size() + Changed.Size(); }
};

std::map<TDrawingKey, TKeptDrawing>* DrawingCache = nullptr;
std::size_t KeptPixels = 0;

void DropTextCaches() {
  delete TextCache;
  TextCache = nullptr;
  delete DrawingCache;
  DrawingCache = nullptr;
  KeptPixels = 0;
}

const TLaidOutText& CachedText(const TFont& font, std::string_view text) {
  if (!TextCache) {
    TextCache = new std::map<TTextKey, TLaidOutText>;
    DrawingCache = new std::map<TDrawingKey, TKeptDrawing>;
    qAddPostRoutine(DropTextCaches);
  }
  TTextKey key{ShapeOf(font), std::string(text)};
  auto found = TextCache->find(key);
  if (found != TextCache->end()) return found->second;
  if (TextCache->size() >= MaxKeptTexts) TextCache->clear();
  const TQtFont& cached = CachedFont(font);
  TLaidOutText laidOut;
  laidOut.Glyphs = LayOutGlyphs(cached, ToQString(text));
  for (const TGlyph& glyph : laidOut.Glyphs) laidOut.Width += glyph.Advance;
  laidOut.Ink = InkBox(cached, laidOut.Glyphs, laidOut.Width, font.Underline);
  return TextCache->emplace(std::move(key), std::move(laidOut)).first->second;
}

std::vector<std::uint32_t> ReadPatch(const TBitmap& bitmap, const TRect& patch) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(patch.Width()) * patch.Height());
  for (int y = patch.Top; y < patch.Bottom; ++y)
    pixels.insert(pixels.end(), bitmap.Row(y) + patch.Left, bitmap.Row(y) + patch.Right);
  return pixels;
}

// Whether every pixel from first up to end is pixel. The check of a big title's patch over a
// plain background was a third of the title screen's repaint, one compare and branch a pixel:
// eight pixels a step, their differences gathered without a branch, go at the speed of reading.
__attribute__((target_clones("avx2", "default"))) bool AllPixelsAre(const std::uint32_t* first,
                                                                    const std::uint32_t* end, std::uint32_t pixel) {
  using TBlock = std::uint32_t __attribute__((vector_size(32)));
  const TBlock wanted = TBlock{} + pixel;
  TBlock differences{};
  for (; end - first >= 8; first += 8) {
    TBlock block;
    std::memcpy(&block, first, sizeof block);
    differences |= block ^ wanted;
  }
  std::uint32_t rest = 0;
  for (int i = 0; i < 8; ++i) rest |= differences[i];
  for (; first < end; ++first) rest |= *first ^ pixel;
  return rest == 0;
}

// Whether the patch holds what the drawing was drawn over: each row its one pixel but for the
// runs of others, read at the speed of reading.
bool IsOverKeptPixels(const TBitmap& target, const TKeptDrawing& kept) {
  const TRect& patch = kept.Patch;
  auto other = kept.OtherPixels.Runs.begin();
  const auto others = kept.OtherPixels.Runs.end();
  const std::uint32_t* otherValue = kept.OtherPixels.Values.data();
  for (int row = 0; row < patch.Height(); ++row) {
    const std::uint32_t* pixels = target.Row(patch.Top + row) + patch.Left;
    const std::uint32_t pixel = kept.RowPixels[static_cast<std::size_t>(row)];
    int x = 0;
    for (; other != others && other->Row == row; ++other) {
      if (!AllPixelsAre(pixels + x, pixels + other->Left, pixel) ||
          !std::equal(otherValue, otherValue + other->Length, pixels + other->Left))
        return false;
      otherValue += other->Length;
      x = other->Left + other->Length;
    }
    if (!AllPixelsAre(pixels + x, pixels + patch.Width(), pixel)) return false;
  }
  return true;
}

bool CopyKeptDrawing(TBitmap& target, const TDrawingKey& key, const TRect& patch) {
  const auto found = DrawingCache->find(key);
  if (found == DrawingCache->end() || !(found->second.Patch == patch) || !IsOverKeptPixels(target, found->second))
    return false;
  const TPixelRuns& changed = found->second.Changed;
  const std::uint32_t* value = changed.Values.data();
  for (const TPixelRuns::TRun& run : changed.Runs) {
    std::copy_n(value, run.Length, target.Row(patch.Top + run.Row) + patch.Left + run.Left);
    value += run.Length;
  }
  return true;
}

// What a drawing changed in the patch of the target, and what it was drawn over. What is kept
// is held at its own size: a big title's patch is larger than all its kept pixels together.
TKeptDrawing Difference(const TRect& patch, const std::vector<std::uint32_t>& before, const TBitmap& after) {
  TKeptDrawing kept{patch, {}, {}, {}};
  const int width = patch.Width();
  for (int row = 0; row < patch.Height(); ++row) {
    const std::uint32_t* was = before.data() + static_cast<std::size_t>(row) * width;
    const std::uint32_t* now = after.Row(patch.Top + row) + patch.Left;
    kept.RowPixels.push_back(was[0]);
    kept.OtherPixels.AddRow(row, was, width, [&](int x) { return was[x] != was[0]; });
    kept.Changed.AddRow(row, now, width, [&](int x) { return now[x] != was[x]; });
  }
  kept.OtherPixels.Trim();
  kept.Changed.Trim();
  return kept;
}

void KeepDrawing(TDrawingKey key, TKeptDrawing drawing) {
  if (KeptPixels + drawing.Size() > MaxKeptPixels) {
    DrawingCache->clear();
    KeptPixels = 0;
  }
  KeptPixels += drawing.Size();
  auto& kept = (*DrawingCache)[std::move(key)];
  KeptPixels -= kept.Size();
  kept = std::move(drawing);
}

}  // namespace

TFontMetrics MeasureFont(const TFont& font) { return CachedFont(font).Metrics; }

int MeasureTextWidth(const TFont& font, std::string_view text) {
  if (text.empty()) return 0;
  return CachedText(font, text).Width;
}

bool HasEveryGlyph(const TFont& font, std::string_view text) {
  const QString characters = ToQString(text);
  const std::vector<TGlyph> glyphs = LayOutGlyphs(CachedFont(font), characters);
  const QList<uint> codes = characters.toUcs4();
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].Index == 0 && codes[static_cast<qsizetype>(i)] >= 0x20) return false;
  return true;
}

// The outlines tell only roughly where anti-aliasing and a made-up bold leave ink, so the text is
// drawn, black on white, and the last column it touched is found.
int MeasureTextInkRight(const TFont& font, std::string_view text) {
  if (text.empty()) return 0;
  const TLaidOutText& laidOut = CachedText(font, text);
  if (laidOut.InkRight) return *laidOut.InkRight;
  const TRect box = laidOut.Ink;
  constexpr std::uint32_t White = ColorToPixel(0x00FFFFFF);
  TBitmap scratch(box.Width(), box.Height(), White);
  RenderText(scratch, {0, 0, box.Width(), box.Height()}, -box.Left, -box.Top, font, text, 0x00000000);
  int right = 0;
  for (int y = 0; y < scratch.Height; ++y)
    for (int x = scratch.Width - 1; x >= right; --x)
      if (scratch.Row(y)[x] != White) {
        right = x + 1;
        break;
      }
  laidOut.InkRight = right + box.Left;
  return *laidOut.InkRight;
}

// Paints draw the same few texts over the same faces again and again, and tracing the glyphs
// is most of a repaint: the 100 pixel title alone took three quarters of one. A drawing is kept
// with the pixels it was drawn over and the pixels it left, and the same text drawn again over
// the same pixels is copied, which gives exactly the pixels Qt would.
void RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, std::string_view text,
                TColor color) {
  const TRect area = clip.Intersect({0, 0, target.Width, target.Height});
  if (area.IsEmpty() || text.empty()) return;
  const TLaidOutText& laidOut = CachedText(font, text);
  const TRect patch = area.Intersect(laidOut.Ink.Offset(x, y));
  if (patch.IsEmpty()) return;
  TDrawingKey key{ShapeOf(font), std::string(text), color, x, y, area};
  if (CopyKeptDrawing(target, key, patch)) return;
  std::vector<std::uint32_t> before = ReadPatch(target, patch);
  const TQtFont& cached = CachedFont(font);
  // Wraps the buffer without copying: both store 0xFFRRGGBB words.
  QImage image(reinterpret_cast<uchar*>(target.Pixels.data()), target.Width, target.Height,
               static_cast<qsizetype>(target.Width) * 4, QImage::Format_RGB32);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
    painter.setPen(QColor::fromRgb(ColorToPixel(static_cast<std::uint32_t>(color))));
    DrawGlyphs(painter, QPointF(x, y + cached.Metrics.Ascent), laidOut.Glyphs, font.Underline);
  }
  KeepDrawing(std::move(key), Difference(patch, before, target));
}
