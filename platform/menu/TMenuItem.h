// One entry of a popup menu: a command, a separator (the caption "-") or the parent of a
// sub-menu. Items form a tree under the menu's root item; each is owned by whoever created it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/TComponent.h"
#include "platform/TTypes.h"
#include "platform/menu/TShortCut.h"

class TCanvas;
class TImageList;
class TPopupMenu;

// Sets the size the item needs; Width and Height come in with the menu's own measure.
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas& ACanvas, int& Width, int& Height)>;
// Paints the item into ARect; Selected while it is highlighted.
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas& ACanvas, const TRect& ARect, bool Selected)>;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  // ---- What the item shows; read when its menu opens ----
  std::string Caption;  // "-" makes the item a separator
  std::string Hint;
  TShortCut ShortCut = 0;
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  int ImageIndex = -1;  // negative: no image
  int Tag = 0;
  // Not owned: pictures for the items of this item's sub-menu, and deeper, instead of the menu's.
  TImageList* SubMenuImages = nullptr;

  // A separator is never highlighted and cannot be chosen.
  bool IsLine() const { return Caption == "-"; }
  // The sub-menu images of the nearest enclosing item that has some, else the menu's Images;
  // null when there are none.
  TImageList* GetImageList() const;

  // ---- The tree ----
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem& Items(int index) const { return *FItems[static_cast<std::size_t>(index)]; }
  TMenuItem* Parent() const { return FParent; }
  // Appends item as the last child, taking it from where it was.
  void Add(TMenuItem& item);
  void Remove(TMenuItem& item);

  // ---- Events ----
  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;

  // The item was chosen.
  void Click();

private:
  friend class TPopupMenu;
  TPopupMenu* RootOf = nullptr;  // set on a menu's root item only
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
};
