// Text measuring and drawing through Qt's font engine, straight into the canvas's pixel buffer.
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "platform/TTextEngine.h"

namespace {

struct TQtFont {
  QFont Font;
  TFontMetrics Metrics;
  QFontMetrics Measurer;
};

using TFontKey = std::tuple<std::string, int, bool, bool, bool>;

TFontKey KeyOf(const TFont& font) { return {font.Name, font.Height, font.Bold, font.Italic, font.Underline}; }

QFont MakeQFont(const TFont& font) {
  QFont qfont(QString::fromStdString(font.Name));
  qfont.setPixelSize(std::max(font.Height, 1));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  qfont.setUnderline(font.Underline);
  // Whole-pixel advances and no kerning, as on the desktop the screens were designed for: a text
  // is exactly as wide as its characters, however the caller splits it to measure.
  qfont.setKerning(false);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  // Grey anti-aliasing gives the same pixels on every screen and in the test host's frames.
  qfont.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return qfont;
}

int ReadU16(const QByteArray& table, int offset) {
  return (static_cast<std::uint8_t>(table[offset]) << 8) | static_cast<std::uint8_t>(table[offset + 1]);
}

int ReadS16(const QByteArray& table, int offset) { return static_cast<std::int16_t>(ReadU16(table, offset)); }

// The metrics the Windows desktop gives a face: its text box runs from the font's Windows ascent
// to its Windows descent, which by their purpose hold every glyph, and the screens were laid out
// with those heights. Qt's own metrics follow the typographic ascent, which for Tahoma is two
// pixels less at 11 pixels and lets accents and the big score stick out of the box.
std::optional<TFontMetrics> WindowsMetrics(const QFont& qfont) {
  const QRawFont raw = QRawFont::fromFont(qfont);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray hhea = raw.fontTable("hhea");
  const int unitsPerEm = qRound(raw.unitsPerEm());
  if (os2.size() < 78 || hhea.size() < 10 || unitsPerEm <= 0) return std::nullopt;
  const int emPixels = qfont.pixelSize();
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

TFontMetrics MetricsOf(const QFont& qfont, const QFontMetrics& measurer) {
  if (std::optional<TFontMetrics> windows = WindowsMetrics(qfont)) return *windows;
  TFontMetrics metrics;
  metrics.Ascent = measurer.ascent();
  metrics.Descent = measurer.descent();
  metrics.Height = metrics.Ascent + metrics.Descent;
  metrics.ExternalLeading = std::max(measurer.leading(), 0);
  return metrics;
}

// Paints measure a lot with few fonts, so each font is resolved once. The cache goes with the Qt
// application, whose end takes the font engines with it.
using TFontCache = std::map<TFontKey, TQtFont>;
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
  TFontKey key = KeyOf(font);
  auto found = FontCache->find(key);
  if (found == FontCache->end()) {
    const QFont qfont = MakeQFont(font);
    const QFontMetrics measurer(qfont);
    found = FontCache->emplace(std::move(key), TQtFont{qfont, MetricsOf(qfont, measurer), measurer}).first;
  }
  return found->second;
}

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TFontMetrics MeasureFont(const TFont& font) { return CachedFont(font).Metrics; }

int MeasureTextWidth(const TFont& font, std::string_view text) {
  if (text.empty()) return 0;
  return CachedFont(font).Measurer.horizontalAdvance(ToQString(text));
}

void RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, std::string_view text,
                TColor color) {
  const TRect area = clip.Intersect({0, 0, target.Width, target.Height});
  if (area.IsEmpty() || text.empty()) return;
  const TQtFont& cached = CachedFont(font);
  // Wraps the buffer without copying: both store 0xFFRRGGBB words.
  QImage image(reinterpret_cast<uchar*>(target.Pixels.data()), target.Width, target.Height,
               static_cast<qsizetype>(target.Width) * 4, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
  painter.setFont(cached.Font);
  painter.setPen(QColor::fromRgb(ColorToPixel(static_cast<std::uint32_t>(color))));
  painter.drawText(QPoint(x, y + cached.Metrics.Ascent), ToQString(text));
}
