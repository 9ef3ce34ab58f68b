// A popup menu: a tree of items opened at a screen point, shown by the platform's own menu
// windows, one for each open level.
#pragma once

#include <memory>
#include <vector>

#include "platform/TComponent.h"
#include "platform/TTypes.h"

class TImageList;
class TMenuItem;
class TMenuWindow;

// Automatic hides separators that would stand at either end of a level or beside another one.
enum TMenuAutoFlag { maAutomatic, maManual };

class TPopupMenu : public TComponent {
public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The root of the tree: its children are the menu's own items.
  TMenuItem& Items() const { return *FItems; }
  // Not owned: the pictures the items' ImageIndex counts in.
  TImageList* Images = nullptr;
  int Tag = 0;
  // Every item with a measure or paint handler is measured and painted by it; the others,
  // and all items while this is off, get the menu's plain look.
  bool OwnerDraw = false;
  TMenuAutoFlag AutoLineReduction = maAutomatic;

  // Opens the first level with its top left corner at a screen point, moved as little as needed
  // to lie inside the work area; an open menu closes first.
  void Popup(int x, int y);
  // Closes every open level.
  void CloseMenu() { CloseLevelsBelow(0); }
  bool IsOpen() const;

  // ---- For the menu windows ----
  // The window of a level, 1 for the menu's own items; made when first needed.
  TMenuWindow& Level(int depth);
  // Closes the open levels deeper than depth, the deepest first.
  void CloseLevelsBelow(int depth);

private:
  std::unique_ptr<TMenuItem> FItems;
  // Declared after the items, so the windows showing them go first.
  std::vector<std::unique_ptr<TMenuWindow>> Levels;
};
