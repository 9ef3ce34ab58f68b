#include "platform/controls/TLabel.h"

#include <algorithm>

#include "platform/TCanvas.h"

namespace {

unsigned AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    case taLeftJustify: break;
  }
  return DT_LEFT;
}

// Measuring an empty caption would give a label of no size at all, which could never be seen
// or pointed at; it is measured as one space instead.
std::string MeasuredText(const std::string& caption) { return caption.empty() ? std::string(" ") : caption; }

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetAccessibleRole(arStaticText);
}

void TLabel::SetCaption(const std::string& value) {
  if (FCaption == value) return;
  Invalidate();
  FCaption = value;
  AdjustSize();
  Invalidate();
  NotifyAccessible(aeNameChange);
}

void TLabel::SetAutoSize(bool value) {
  FAutoSize = value;
  AdjustSize();
}

void TLabel::FontChanged() { AdjustSize(); }

void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  canvas.Font = Font();
  TRect rect{0, 0, 0, 0};
  canvas.DrawText(MeasuredText(FCaption), rect, DT_CALCRECT);
  // A label draws only inside itself: as wide as the text's advance, a bold last letter would
  // lose its last column of ink.
  const int inkRight = canvas.TextInkRight(MeasuredText(FCaption));
  SetBounds(Left(), Top(), std::max(rect.Width(), inkRight), rect.Height());
}

void TLabel::PaintTo(TCanvas& canvas) {
  canvas.Brush.Style = bsClear;
  const unsigned flags = AlignmentFlags(Alignment);
  TRect rect = ClientRect();
  if (Layout != tlTop) {
    TRect measured = rect;
    canvas.DrawText(FCaption, measured, flags | DT_CALCRECT);
    const int spare = Height() - measured.Height();
    rect = rect.Offset(0, Layout == tlBottom ? spare : spare / 2);
  }
  canvas.DrawText(FCaption, rect, flags);
}
