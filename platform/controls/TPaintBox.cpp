/*
 * Lends the caller's canvas to OnPaint for the length of one PaintTo call; the pointer behind
 * Canvas() is set before Paint and null again after it, so Canvas() asserts at other times.
 */
#include "platform/controls/TPaintBox.h"

#include <cassert>

#include "platform/TCanvas.h"

TPaintBox::TPaintBox(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

TCanvas& TPaintBox::Canvas() const {
  assert(PaintCanvas != nullptr && "a paint box's canvas exists only while it paints");
  return *PaintCanvas;
}

void TPaintBox::PaintTo(TCanvas& canvas) {
  PaintCanvas = &canvas;
  // Cleared on the way out even when a paint handler fails.
  struct TReset {
    TCanvas*& Pointer;
    ~TReset() { Pointer = nullptr; }
  } reset{PaintCanvas};
  Paint();
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}
