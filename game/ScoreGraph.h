// The score graph: its drawing on any canvas, and its arithmetic and text: where a score lands
// in the box, which values get a label and how the average is written. The paint handler is TForm1::PaintBox1Paint.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TPlatformError.h"
#include "platform/TTypes.h"

class TCanvas;
class TRegistry;

// ---- Drawing ----

// TRANSLATORS: written inside the empty graph's frame, 489 by 361 pixels, Tahoma 10 px bold; a
// screen reader says it of the empty graph too.
inline constexpr const char* NoScoresText = MarkedForTranslation("No scores found.");

// What one paint of the graph shows: the average of all scores as the label writes it (nothing
// when no score is stored) and the scores the line goes through, oldest first.
struct TShownScores {
  std::optional<std::string> Average;
  std::vector<std::int32_t> Scores;
};

// Draws the graph of the scores under store's open key on a canvas of the given size: the frame,
// then "No scores found." or the line through the last 50 games with the value labels. A value
// that is not a score ends the drawing with the store's error.
TShownScores DrawScoreGraph(TCanvas& canvas, TSize size, TRegistry& store);

// The graph in words, as a sighted player reads it, for assistive technologies: the average
// line, then the scores shown from oldest to newest; "No scores found." without an average.
std::string DescribeScoreGraph(const std::optional<std::string>& averageLine, std::span<const std::int32_t> scores);

// ---- Scale ----

// Where the points of one paint land in a box of Width by Height pixels. Min and Max are the
// least and greatest of all stored scores, Count the number of points drawn.
struct TScoreScale {
  int Height = 0;
  std::int64_t Min = 0;
  std::int64_t Range = 0;          // Max - Min; 0 is the flat case
  std::int64_t PixelsPerPoint = 0;  // 0 in the flat case and for ranges beyond the box
  std::int64_t Spacing = 0;         // pixels between neighbouring points

  bool IsFlat() const { return Range == 0; }
  int X(int i) const;
  int Y(std::int64_t v) const;
  // Where the label of v is written: above the value's level, or beside the flat line.
  int LabelY(std::int64_t v) const;
};

TScoreScale MakeScoreScale(int width, int height, std::int32_t min, std::int32_t max, int count);

// ---- Labels ----

// The distance between labelled values for a range: every value below 30, then multiples of
// 2, of 5 from 70 and of 10 from 120.
int LabelStep(std::int64_t range);
// The least multiple of step that is min or more; zero and multiples below it count too.
std::int64_t FirstLabelledValue(std::int64_t min, int step);

// The most labels one paint writes. Only a range beyond the box's height asks for more, and
// those labels all land on one row, where a thousand of them are already one unreadable smear.
inline constexpr std::int64_t MaxValueLabels = 1000;

// The values that get a label: Count values from First, Step apart.
struct TLabelRun {
  std::int64_t First = 0;
  std::int64_t Step = 1;
  std::int64_t Count = 0;
};

// Every labelled value from min to max, as LabelStep and FirstLabelledValue choose them, while
// they number MaxValueLabels or fewer (every range below 10,000); beyond that the step is widened
// to a multiple of itself so that at most MaxValueLabels are written, spread over the range.
TLabelRun LabelledValues(std::int64_t min, std::int64_t max);

// ---- Scores ----

// sum / count cut toward zero to whole hundredths, with trailing zeros of the hundredths left
// out: 4.2, 12.5, 12, 12.33, 0.05. count is 1 or more.
std::string AverageText(std::int64_t sum, std::int64_t count, std::string_view decimalSeparator);
