// The window of one open level of a popup menu: it measures the level's items, sizes itself to
// the widest, paints every item through its handler (or the plain look) on a fresh canvas,
// highlights under the pointer and with the arrow keys, runs the chosen item and opens
// sub-menus as the window of the next level.
#pragma once

#include <memory>
#include <vector>

#include "platform/TPopupForm.h"

class TMenuItem;
class TPopupMenu;

class TMenuWindow : public TPopupForm {
public:
  // depth 1 shows the menu's own items, 2 a sub-menu of them, and so on.
  TMenuWindow(TPopupMenu& menu, int depth);
  ~TMenuWindow() override;

  // Shows the items of parent with the window's top left corner at a screen point, kept
  // inside the work area.
  void OpenAt(TMenuItem& parent, TPoint screen);
  // Shows the items of parent beside anchor (screen pixels: the level above, across the item
  // that opens this one): to its right where they fit, else to its left.
  void OpenBeside(TMenuItem& parent, const TRect& anchor);

  // The items shown, top to bottom, and the highlighted one; null when none is.
  const std::vector<TMenuItem*>& ShownItems() const { return Items; }
  TMenuItem* Selected() const;
  // Where an item lies in the window, in client pixels; empty when it is not shown.
  TRect ItemRect(const TMenuItem& item) const;

  TAccessibleRole AccessibleRole() const override { return arMenu; }

protected:
  void MouseMove(TShiftState shift, int x, int y) override;

private:
  class TItemView;
  friend class TItemView;

  void Build(TMenuItem& parent);
  TSize MeasureItem(TMenuItem& item) const;
  void PaintItem(int index, TCanvas& canvas);
  void PaintFrame();
  // The pointer moved to a client point: highlight what lies there, open its sub-menu.
  void PointAt(TPoint client);
  void Select(int index);
  // Runs the item, or opens its sub-menu; separators and disabled items do nothing.
  void ChooseItem(int index);
  void OpenSubMenu(int index, bool selectFirst);
  // The next item the keyboard can reach from the highlighted one in direction +1 or -1.
  int NextSelectable(int step) const;
  void HandleKey(TVirtualKey& key);
  void Closed();

  TPopupMenu& Menu;
  const int Depth;
  std::vector<TMenuItem*> Items;
  // One view for each item shown; kept when the window closes, so that a handler that opens
  // the menu again never destroys the view it runs in.
  std::vector<std::unique_ptr<TItemView>> Views;
  int SelectedIndex = -1;
  int SubMenuIndex = -1;  // the item whose sub-menu is open
};
