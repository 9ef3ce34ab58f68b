// How the design's coordinates become a screen's device pixels at its scale factor: one
// snapping rule for every edge, its inverse for the pointer, and the size of a buffer.
#pragma once

#include <cmath>

#include "platform/TTypes.h"

struct TDeviceScale {
  double Factor = 1;  // device pixels per design pixel

  bool IsUnit() const { return Factor == 1; }

  // Every edge snaps on its own, design times factor rounded half up, so that
  // two rectangles that share an edge in the design share it on the screen: no overlap, no gap.
  // At 1.5x design pixels alternate between one and two device pixels, 0-1 -> 0-2 (rounded
  // from 1.5), 1-2 -> 2-3, 2-3 -> 3-5 and so on.
  int Edge(int design) const { return IsUnit() ? design : static_cast<int>(std::floor(design * Factor + 0.5)); }
  TRect Rect(const TRect& design) const {
    return {Edge(design.Left), Edge(design.Top), Edge(design.Right), Edge(design.Bottom)};
  }

  // The design pixel whose snapped span holds a device pixel: the one v with Edge(v) <= device <
  // Edge(v + 1). A click on the last device pixel of a button is on the button.
  int DesignPixelAt(int device) const {
    if (IsUnit()) return device;
    return static_cast<int>(std::ceil((device + 0.5) / Factor)) - 1;
  }
  TPoint DesignPointAt(TPoint device) const { return {DesignPixelAt(device.X), DesignPixelAt(device.Y)}; }
  // The design pixels that together cover a rectangle of device pixels.
  TRect DesignRectAt(const TRect& device) const {
    if (device.IsEmpty()) return {};
    return {DesignPixelAt(device.Left), DesignPixelAt(device.Top), DesignPixelAt(device.Right - 1) + 1,
            DesignPixelAt(device.Bottom - 1) + 1};
  }

  // The device pixels a buffer of design size needs: rounded up, so that no design pixel is cut.
  int BufferSize(int design) const {
    return IsUnit() ? design : static_cast<int>(std::ceil(design * Factor - 1e-9));
  }
};
