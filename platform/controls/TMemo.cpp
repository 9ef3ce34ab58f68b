#include "platform/controls/TMemo.h"

#include "platform/TCanvas.h"

namespace {

// The read-only box looks like the desktop's themed text box: a thin grey frame on a window
// coloured field, with the text set a few pixels in from the frame.
constexpr TColor FrameColor = 0x00B3ADAB;
constexpr int TextInsetX = 4;
constexpr int TextInsetY = 3;

}  // namespace

TMemo::TMemo(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 185, 89);
  SetAccessibleRole(arReadOnlyText);
}

void TMemo::SetLines(std::vector<std::string> lines) {
  FLines = std::move(lines);
  Invalidate();
  NotifyAccessible(aeNameChange);
}

std::string TMemo::Text() const {
  std::string text;
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    if (i > 0) text += '\n';
    text += FLines[i];
  }
  return text;
}

void TMemo::PaintTo(TCanvas& canvas) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWindow;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = FrameColor;
  canvas.Rectangle(ClientRect());

  canvas.Brush.Style = bsClear;
  TRect rect{TextInsetX, TextInsetY, Width() - TextInsetX, Height() - TextInsetY};
  canvas.DrawText(Text(), rect, DT_WORDBREAK | DT_NOPREFIX);
}
