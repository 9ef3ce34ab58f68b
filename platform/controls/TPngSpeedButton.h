// A flat button that shows a PNG picture with alpha, centred over the form's background, and no
// frame. A disabled one keeps its picture in its own colours: it says that it cannot be pressed
// by taking no clicks, as every disabled control, while its hint still comes up as a tooltip.
#pragma once

#include <string>

#include "platform/TBitmap.h"
#include "platform/TControl.h"

class TPngSpeedButton : public TControl {
public:
  // 23 by 22, with no picture.
  explicit TPngSpeedButton(TComponent* owner);

  // Shows the compiled-in PNG picture of that name; throws when there is none.
  void LoadPng(const std::string& name);
  const TBitmap& Picture() const { return FPicture; }

  void PaintTo(TCanvas& canvas) override;
  // A push button named by its hint, as its picture says nothing in words.
  std::string AccessibleName() const override { return Hint; }

private:
  std::string FName;
  TBitmap FPicture;  // premultiplied 0xAARRGGBB
  mutable TBitmap ScaledPicture;  // made for the last scale above 1x it was painted at
};
