#include "platform/TPopupForm.h"

#include <algorithm>

#include "platform/TApplication.h"
#include "platform/THost.h"

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetShowInTaskbar(false);
}

void TPopupForm::Popup(TPoint screen) {
  const TRect area = Application->Host().WorkArea(screen);
  MoveClientTo(KeepInside(screen, {ClientWidth(), ClientHeight()}, area));
  Show();
}

TPoint KeepInside(TPoint point, TSize size, const TRect& area) {
  return {std::max(std::min(point.X, area.Right - size.Width), area.Left),
          std::max(std::min(point.Y, area.Bottom - size.Height), area.Top)};
}
