// A list of equally sized pictures with alpha, drawn in their own colours or greyed.
#pragma once

#include <string>
#include <vector>

#include "platform/TBitmap.h"
#include "platform/TComponent.h"

class TCanvas;

class TImageList : public TComponent {
public:
  TImageList(TComponent* owner, int width = 16, int height = 16);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(Images.size()); }

  // Adds the compiled-in PNG picture of that name; throws when it is missing or of another size.
  void AddPng(const std::string& name);
  // Draws picture index with its top left at (x, y), made at the canvas's scale; transparent
  // parts leave the canvas as it was. Disabled pictures are drawn grey and half transparent.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

private:
  int FWidth;
  int FHeight;
  std::vector<std::string> Names;
  std::vector<TBitmap> Images;  // premultiplied 0xAARRGGBB
  // The pictures made for the last scale above 1x a canvas asked for.
  mutable std::vector<TBitmap> ScaledImages;
};
