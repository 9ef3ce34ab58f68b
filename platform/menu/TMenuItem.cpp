#include "platform/menu/TMenuItem.h"

#include <algorithm>

#include "platform/menu/TPopupMenu.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Items and their parents are owned apart and may go in either order: each lets go of the other.
TMenuItem::~TMenuItem() {
  if (FParent != nullptr) FParent->Remove(*this);
  for (TMenuItem* child : FItems) child->FParent = nullptr;
}

TImageList* TMenuItem::GetImageList() const {
  for (const TMenuItem* parent = FParent; parent != nullptr; parent = parent->FParent) {
    if (parent->SubMenuImages != nullptr) return parent->SubMenuImages;
    if (parent->RootOf != nullptr) return parent->RootOf->Images;
  }
  return nullptr;
}

void TMenuItem::Add(TMenuItem& item) {
  if (item.FParent != nullptr) item.FParent->Remove(item);
  item.FParent = this;
  FItems.push_back(&item);
}

void TMenuItem::Remove(TMenuItem& item) {
  if (std::erase(FItems, &item) != 0) item.FParent = nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}
