/*
 * Opens and closes the levels of a popup menu, each in a window kept in Levels by depth. A closed
 * window stays there and is used again at the next opening.
 */
#include "platform/menu/TPopupMenu.h"

#include "platform/menu/TMenuItem.h"
#include "platform/menu/TMenuWindow.h"

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(this)) {
  FItems->RootOf = this;
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y) {
  CloseMenu();
  Level(1).OpenAt(*FItems, {x, y});
}

void TPopupMenu::CloseLevelsBelow(int depth) {
  // Depths count from 1 and the vector from 0, hence level - 1.
  for (int level = static_cast<int>(Levels.size()); level > depth; --level) {
    TMenuWindow& window = *Levels[static_cast<std::size_t>(level - 1)];
    if (window.Visible()) window.Close();
  }
}

bool TPopupMenu::IsOpen() const { return !Levels.empty() && Levels.front()->Visible(); }

TMenuWindow& TPopupMenu::Level(int depth) {
  while (static_cast<int>(Levels.size()) < depth)
    Levels.push_back(std::make_unique<TMenuWindow>(*this, static_cast<int>(Levels.size()) + 1));
  return *Levels[static_cast<std::size_t>(depth - 1)];
}
