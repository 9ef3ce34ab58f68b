// The score graph: the frame, the line through the last games and the average of all, read
// afresh from the score store at every paint.
#include "game/ScoreGraph.h"

#include <algorithm>
#include <utility>

#include "game/ScoreTally.h"
#include "game/SmoothLine.h"
#include "kit/KX_Color.h"
#include "kit/Translation.h"
#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/services/TLocale.h"

namespace {

constexpr int Margin = 10;      // pixels kept free below the lowest point and right of the flat line
constexpr int LeftEdge = 20;    // x of the oldest point drawn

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

// A label costs about 9 us, so writing one for every tenth value of a range of four billion
// kept the window from answering for half an hour; the run is bounded instead.
void DrawValueLabels(TCanvas& canvas, const TScoreScale& scale, const TScoreSummary& summary) {
  const TLabelRun run = LabelledValues(summary.Min, summary.Max);
  for (std::int64_t i = 0, v = run.First; i < run.Count; ++i, v += run.Step)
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

TLabelRun LabelledValues(std::int64_t min, std::int64_t max) {
  TLabelRun run;
  run.Step = LabelStep(max - min);
  run.First = FirstLabelledValue(min, static_cast<int>(run.Step));
  if (run.First > max) return run;
  run.Count = (max - run.First) / run.Step + 1;
  if (run.Count <= MaxValueLabels) return run;
  const std::int64_t stride = (run.Count + MaxValueLabels - 1) / MaxValueLabels;
  run.Step *= stride;
  run.Count = (run.Count - 1) / stride + 1;
  return run;
}

// ---- Scores ----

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

// ---- Drawing ----

TShownScores DrawScoreGraph(TCanvas& canvas, TSize size, TRegistry& store) {
  canvas.Brush.Style = bsClear;
  canvas.Pen.Color = LineColor;
  canvas.Rectangle(0, 0, size.Width, size.Height);
  canvas.Pen.Color = FontColor;

  TScoreTally tally = TallyScores(store);
  if (tally.Count == 0) {
    canvas.TextOut(10, 10, Translate(NoScoresText));
    return {};
  }
  const std::span<const std::int32_t> drawn = tally.Newest;
  const TScoreScale scale =
      MakeScoreScale(size.Width, size.Height, tally.Summary.Min, tally.Summary.Max, static_cast<int>(drawn.size()));
  if (scale.IsFlat()) {
    DrawFlatLine(canvas, size.Width, size.Height, drawn.size());
  } else {
    DrawScoreLine(canvas, scale, drawn);
  }
  DrawValueLabels(canvas, scale, tally.Summary);
  return {AverageText(tally.Summary.Sum, tally.Count, DecimalSeparator()), std::move(tally.Newest)};
}

std::string DescribeScoreGraph(const std::optional<std::string>& averageLine, std::span<const std::int32_t> scores) {
  if (!averageLine) return Translate(NoScoresText);
  std::string list;
  for (std::size_t i = 0; i < scores.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(scores[i]);
  // TRANSLATORS: what a screen reader says of the graph. %1$s is the average's line, such as
  // "Average score: 12.33"; %2$s the scores drawn, oldest first, such as "12, 15, 9".
  return FormatText(Translate("%1$s. Scores, oldest to newest: %2$s."), {*averageLine, list});
}
