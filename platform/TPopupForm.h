// A frameless form placed at a screen point, as menus are: it closes on a press outside it or on
// Escape, and it takes input while another form is shown modally.
#pragma once

#include "platform/TForm.h"

class TPopupForm : public TForm {
public:
  explicit TPopupForm(TComponent* owner);

  // Shows the form with its top left corner at screen, moved as little as needed to lie inside
  // the work area there.
  void Popup(TPoint screen);

  bool IsPopup() const override { return true; }
};

// Where a box of size placed at point lands when it is kept inside area; a box larger than the
// area keeps its top left corner in it.
TPoint KeepInside(TPoint point, TSize size, const TRect& area);
