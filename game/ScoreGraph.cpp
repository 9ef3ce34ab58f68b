// The score graph: the frame, the line through the last games and the average of all, read
// afresh from the score store at every paint.
#include "game/ScoreGraph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "game/ScoreStore.h"
#include "game/SmoothLine.h"
#include "game/Unit1.h"
#include "kit/KX_Color.h"
#include "platform/TCanvas.h"
#include "platform/TLabel.h"
#include "platform/TPaintBox.h"
#include "platform/TPlatformError.h"
#include "platform/TRegistry.h"

namespace {

constexpr int MaxPoints = 50;  // the most recent games drawn
constexpr int Margin = 10;      // pixels kept free below the lowest point and right of the flat line
constexpr int LeftEdge = 20;    // x of the oldest point drawn

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Turns UTF-8 text into code points in the locale's lower case, into a buffer that is reused
// from string to string. A byte that starts no valid sequence reads as U+FFFD.
class TCaseFolder {
public:
  explicit TCaseFolder(const std::locale& locale) : CType(std::use_facet<std::ctype<wchar_t>>(locale)) {
    // Names are mostly ASCII: their lower case is looked up once, not asked of the locale for
    // every character of every name. Asked, not assumed, as a Turkish "I" does not lower to "i".
    for (wchar_t c = 0; c < 0x80; ++c) AsciiLower[c] = CType.tolower(c);
  }

  void Fold(std::string_view text, std::wstring& folded) const {
    // Never more code points than bytes: sized once, written through, cut to length at the end.
    folded.resize(text.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      if (lead < 0x80) {
        folded[length++] = AsciiLower[lead];
        ++i;
        continue;
      }
      const int sequence = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
      char32_t code = sequence == 2 ? lead & 0x1F : sequence == 3 ? lead & 0x0F : lead & 0x07;
      bool valid = sequence != 0 && i + static_cast<std::size_t>(sequence) <= text.size();
      for (int k = 1; valid && k < sequence; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
      }
      folded[length++] = CType.tolower(static_cast<wchar_t>(valid ? code : ReplacementCharacter));
      i += valid ? static_cast<std::size_t>(sequence) : 1;
    }
    folded.resize(length);
  }

private:
  const std::ctype<wchar_t>& CType;
  wchar_t AsciiLower[0x80];
};

// Whether list is in order already, as the store mostly lists its names: one comparison per
// neighbour, where sorting would turn every name into a collation key first.
bool IsInOrder(std::span<const std::string> list, const TCaseFolder& folder, const std::collate<wchar_t>& collate) {
  std::wstring previous;
  std::wstring current;
  for (std::size_t i = 0; i < list.size(); ++i) {
    folder.Fold(list[i], current);
    if (i > 0 && collate.compare(previous.data(), previous.data() + previous.size(), current.data(),
                                 current.data() + current.size()) > 0)
      return false;
    previous.swap(current);
  }
  return true;
}

// Each string is folded and turned into its collation key once; the sort then costs plain
// comparisons of keys, not a locale-aware comparison of two strings at every step.
void SortByKeys(std::span<std::string> list, const TCaseFolder& folder, const std::collate<wchar_t>& collate) {
  std::vector<std::pair<std::wstring, std::string>> keyed;
  keyed.reserve(list.size());
  std::wstring folded;
  for (std::string& text : list) {
    folder.Fold(text, folded);
    keyed.emplace_back(collate.transform(folded.data(), folded.data() + folded.size()), std::move(text));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].second);
}

std::string EncodeUtf8(char32_t code) {
  std::string encoded;
  if (code < 0x80) {
    encoded.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    encoded.push_back(static_cast<char>(0xC0 | (code >> 6)));
    encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    encoded.push_back(static_cast<char>(0xE0 | (code >> 12)));
    encoded.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    encoded.push_back(static_cast<char>(0xF0 | (code >> 18)));
    encoded.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    encoded.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return encoded;
}

// The scores under names, in the order of the names. A value that is not a score ends the
// reading with the store's error.
std::vector<std::int32_t> ReadScores(TRegistry& store, std::span<const std::string> names) {
  std::vector<std::int32_t> scores;
  scores.reserve(names.size());
  for (const std::string& name : names) scores.push_back(store.ReadInteger(name));
  return scores;
}

// The pen position carries the previous point from one line to the next; the first line
// starts and ends on the first point and draws nothing.
void DrawScoreLine(TCanvas& canvas, const TScoreScale& scale, std::span<const std::int32_t> scores) {
  canvas.MoveTo(scale.X(0), scale.Y(scores.front()));
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const TPoint from = canvas.PenPos();
    const int x = scale.X(static_cast<int>(i));
    const int y = scale.Y(scores[i]);
    DrawSmoothLine(FontColor, canvas, static_cast<float>(from.X), static_cast<float>(from.Y), static_cast<float>(x),
                   static_cast<float>(y));
    canvas.MoveTo(x, y);
  }
}

// All scores are equal: one horizontal pen line across the middle, drawn once per game.
void DrawFlatLine(TCanvas& canvas, int width, int height, std::size_t count) {
  canvas.MoveTo(LeftEdge, height / 2);
  for (std::size_t i = 0; i < count; ++i) {
    canvas.LineTo(LeftEdge, height / 2);
    canvas.LineTo(width - Margin, height / 2);
  }
}

void DrawValueLabels(TCanvas& canvas, const TScoreScale& scale, const TScoreSummary& summary) {
  const int step = LabelStep(scale.Range);
  for (std::int64_t v = FirstLabelledValue(summary.Min, step); v <= summary.Max; v += step)
    canvas.TextOut(2, scale.LabelY(v), std::to_string(v));
}

}  // namespace

// ---- Scale ----

int TScoreScale::X(int i) const { return static_cast<int>(LeftEdge + i * Spacing); }

int TScoreScale::Y(std::int64_t v) const { return static_cast<int>(Height - Margin - (v - Min) * PixelsPerPoint); }

int TScoreScale::LabelY(std::int64_t v) const { return IsFlat() ? Height / 2 - 5 : Y(v) - 7; }

TScoreScale MakeScoreScale(int width, int height, std::int32_t min, std::int32_t max, int count) {
  TScoreScale scale;
  scale.Height = height;
  scale.Min = min;
  scale.Range = static_cast<std::int64_t>(max) - min;
  if (scale.Range != 0) scale.PixelsPerPoint = (height - 2 * Margin) / scale.Range;
  // A single point needs no spacing. It is only drawn unflat when its score is below 0, which
  // no game writes, and dividing by count - 1 would then end the program.
  if (count > 1) scale.Spacing = (width - LeftEdge) / (count - 1);
  return scale;
}

// ---- Labels ----

int LabelStep(std::int64_t range) {
  if (range < 30) return 1;
  if (range < 70) return 2;
  if (range < 120) return 5;
  return 10;
}

std::int64_t FirstLabelledValue(std::int64_t min, int step) {
  const std::int64_t below = min % step;  // takes the sign of min
  if (below == 0) return min;
  return below > 0 ? min - below + step : min - below;
}

// ---- Scores ----

TScoreSummary SummarizeScores(std::span<const std::int32_t> scores) {
  TScoreSummary summary;
  for (const std::int32_t score : scores) {
    summary.Min = std::min(summary.Min, score);
    summary.Max = std::max(summary.Max, score);
    summary.Sum += score;
  }
  return summary;
}

std::string AverageText(std::int64_t sum, std::int64_t count, std::string_view decimalSeparator) {
  // Whole hundredths from the integer quotient and remainder: exact, where a real quotient
  // such as 0.29 can land a hair below and lose a hundredth, and free of overflow.
  const std::int64_t hundredths = sum / count * 100 + sum % count * 100 / count;
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const std::int64_t fraction = magnitude % 100;
  if (fraction == 0) return text;
  text += decimalSeparator;
  text += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return text;
}

// ---- The user's locale ----

const std::locale& UserLocale() {
  // The environment does not change while the program runs. A locale it names that is not
  // installed makes the standard library throw; the program then works as in the C locale.
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

std::string DecimalSeparator(const std::locale& locale) {
  // The wide facet, as some locales' separator takes more than one byte.
  return EncodeUtf8(static_cast<char32_t>(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point()));
}

void SortStrings(std::span<std::string> list, const std::locale& locale) {
  const TCaseFolder folder(locale);
  const auto& collate = std::use_facet<std::collate<wchar_t>>(locale);
  if (!IsInOrder(list, folder, collate)) SortByKeys(list, folder, collate);
}

// ---- The paint ----

void TForm1::PaintBox1Paint(TObject*) {
  TCanvas& canvas = PaintBox1->Canvas();
  const int width = PaintBox1->Width();
  const int height = PaintBox1->Height();
  canvas.Brush.Style = bsClear;
  canvas.Pen.Color = LineColor;
  canvas.Rectangle(0, 0, width, height);
  canvas.Pen.Color = FontColor;

  TRegistry store;
  store.OpenKey(ScoresKey, true);
  std::vector<std::string> names = store.GetValueNames();
  if (names.empty()) {
    canvas.TextOut(10, 10, "No scores found.");
    store.CloseKey();
    return;
  }
  SortStrings(names);
  std::vector<std::int32_t> scores;
  try {
    scores = ReadScores(store, names);
  } catch (const TPlatformError&) {
    // Showing the message repaints the graph, which would read the same value and show it
    // again without end: it is shown once each time the graph comes up.
    if (ScoreErrorReported) return;
    ScoreErrorReported = true;
    throw;
  }
  const TScoreSummary summary = SummarizeScores(scores);
  Label3->SetCaption("Average score: " +
                     AverageText(summary.Sum, static_cast<std::int64_t>(scores.size()), DecimalSeparator(UserLocale())));

  const std::span<const std::int32_t> drawn =
      std::span<const std::int32_t>(scores).last(std::min<std::size_t>(scores.size(), MaxPoints));
  const TScoreScale scale = MakeScoreScale(width, height, summary.Min, summary.Max, static_cast<int>(drawn.size()));
  if (scale.IsFlat()) {
    DrawFlatLine(canvas, width, height, drawn.size());
  } else {
    DrawScoreLine(canvas, scale, drawn);
  }
  DrawValueLabels(canvas, scale, summary);
  store.CloseKey();
}

void TForm1::BeginGraphShowing() { ScoreErrorReported = false; }
