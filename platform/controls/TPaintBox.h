// A control that is only a place to paint: its owner draws on its canvas in OnPaint.
#pragma once

#include "platform/TControl.h"

class TPaintBox : public TControl {
public:
  explicit TPaintBox(TComponent* owner);

  TNotifyEvent OnPaint;

  // The surface of the paint in progress; only valid while the control paints.
  TCanvas& Canvas() const;

  void PaintTo(TCanvas& canvas) override;

protected:
  // The control's own painting, on Canvas(); the base fires OnPaint.
  virtual void Paint();

private:
  TCanvas* PaintCanvas = nullptr;
};
