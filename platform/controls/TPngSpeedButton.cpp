#include "platform/controls/TPngSpeedButton.h"

#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/services/PngFiles.h"

TPngSpeedButton::TPngSpeedButton(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 23, 22);
  SetAccessibleRole(arPushButton);
}

void TPngSpeedButton::LoadPng(const std::string& name) {
  TBitmap picture = LoadPngAsset(name);
  if (picture.Pixels.empty()) throw TPlatformError("Cannot load the picture '" + name + "'");
  FName = name;
  FPicture = std::move(picture);
  ScaledPicture = {};
  Invalidate();
}

// Halves truncate toward zero, so a picture one pixel wider than the button loses its last
// column rather than its first. Above 1x the picture is made at the canvas's scale and placed
// by its design size.
void TPngSpeedButton::PaintTo(TCanvas& canvas) {
  const TDeviceScale& scale = canvas.Scale();
  if (!scale.IsUnit() && ScaledPicture.Scale.Factor != scale.Factor) ScaledPicture = LoadPictureAsset(FName, scale);
  canvas.Draw((Width() - FPicture.Width) / 2, (Height() - FPicture.Height) / 2,
              scale.IsUnit() ? FPicture : ScaledPicture);
}
