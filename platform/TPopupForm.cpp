#include "platform/TPopupForm.h"

#include <algorithm>

#include "platform/TApplication.h"
#include "platform/THost.h"

TPopupForm::TPopupForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetShowInTaskbar(false);
}

namespace {

int PlaceAlong(int at, int length, int begin, int end) {
  if (at >= begin && at + length <= end) return at;
  if (at - length >= begin && at <= end) return at - length;
  return std::max(std::min(at, end - length), begin);
}

}  // namespace

// The screen, not the work area: kept off a panel at the top, a menu opened from it would stand
// a panel's height below the pointer.
void TPopupForm::Popup(TPoint screen) {
  const TRect area = Application->Host().ScreenArea(screen);
  MoveClientTo(PlaceAtPoint(screen, {ClientWidth(), ClientHeight()}, area));
  Show();
}

TPoint PlaceAtPoint(TPoint point, TSize size, const TRect& area) {
  return {PlaceAlong(point.X, size.Width, area.Left, area.Right),
          PlaceAlong(point.Y, size.Height, area.Top, area.Bottom)};
}
