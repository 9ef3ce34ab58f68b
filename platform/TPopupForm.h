// A frameless form placed at a screen point, as menus are: it closes on a press outside it or on
// Escape, and it takes input while another form is shown modally.
#pragma once

#include "platform/TForm.h"

class TPopupForm : public TForm {
public:
  explicit TPopupForm(TComponent* owner);

  // Shows the form with its top left corner at screen where it fits on the screen there; see
  // PlaceAtPoint.
  void Popup(TPoint screen);

  bool IsPopup() const override { return true; }
};

// Where a box of size placed at point lands on area: with its top left corner at the point where
// it fits; along an axis where it does not, flipped to end at the point; where neither fits,
// moved inside, a box larger than the area keeping its top left corner in it.
TPoint PlaceAtPoint(TPoint point, TSize size, const TRect& area);
