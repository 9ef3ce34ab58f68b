#include "platform/menu/TMenuWindow.h"

#include <algorithm>

#include "platform/SystemFonts.h"
#include "platform/TApplication.h"
#include "platform/TCanvas.h"
#include "platform/TControl.h"
#include "platform/THost.h"
#include "platform/menu/MenuPlainLook.h"
#include "platform/menu/TMenuItem.h"
#include "platform/menu/TPopupMenu.h"

namespace {

constexpr int Frame = 1;  // pixels round the items

bool HasSubMenu(const TMenuItem& item) { return item.Count() > 0; }

// What the arrow keys stop at: separators and disabled items are passed over.
bool CanReachByKey(const TMenuItem& item) { return !item.IsLine() && item.Enabled; }

std::vector<TMenuItem*> VisibleItems(const TMenuItem& parent, TMenuAutoFlag reduction) {
  const bool reduce = reduction == maAutomatic;
  std::vector<TMenuItem*> items;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem& item = parent.Items(i);
    if (!item.Visible) continue;
    if (reduce && item.IsLine() && (items.empty() || items.back()->IsLine())) continue;
    items.push_back(&item);
  }
  if (reduce && !items.empty() && items.back()->IsLine()) items.pop_back();
  return items;
}

}  // namespace

// One item's place in the window: the form paints it in stacking order and routes the pointer
// to it, and it hands both to the window.
class TMenuWindow::TItemView : public TControl {
public:
  TItemView(TMenuWindow& window, int index) : TControl(&window), Window(window), Index(index) {}

  void PaintTo(TCanvas& canvas) override { Window.PaintItem(Index, canvas); }
  // A press held on an item brings the moves to it even beyond its edges; the window finds
  // the item that is really under the pointer.
  void MouseMove(TShiftState, int x, int y) override { Window.PointAt({Left() + x, Top() + y}); }
  void Click() override { Window.ChooseItem(Index); }

  // A command is a menu item and a separator a separator, but a titled band is a label that
  // reads its title. The highlight is the focus, as the keyboard moves it.
  TAccessibleRole AccessibleRole() const override {
    const TMenuItem* item = Item();
    if (item == nullptr) return arNone;
    if (!item->IsLine()) return arMenuItem;
    return item->Hint.empty() ? arSeparator : arStaticText;
  }
  std::string AccessibleName() const override {
    const TMenuItem* item = Item();
    if (item == nullptr) return {};
    return item->IsLine() ? item->Hint : item->Caption;
  }
  TAccessibleStates AccessibleStates() const override {
    const TMenuItem* item = Item();
    TAccessibleStates states = TControl::AccessibleStates() & (asVisible | asShowing);
    if (item == nullptr || item->IsLine()) return states;
    if (item->Enabled) states |= asEnabled | asFocusable;
    if (Window.SelectedIndex == Index) states |= asFocused;
    if (item->Checked) states |= asCheckable | asChecked;
    return states;
  }
  void Highlighted() { NotifyAccessible(aeFocus); }

private:
  // The item shown here; none when the level shows fewer items than it has views.
  const TMenuItem* Item() const {
    return static_cast<std::size_t>(Index) < Window.Items.size() ? Window.Items[static_cast<std::size_t>(Index)]
                                                                  : nullptr;
  }

  TMenuWindow& Window;
  const int Index;
};

TMenuWindow::TMenuWindow(TPopupMenu& menu, int depth) : TPopupForm(&menu), Menu(menu), Depth(depth) {
  SetColor(clMenu);
  SetFont(SystemMenuFont());
  OnPaint = [this](TObject*) { PaintFrame(); };
  OnKeyDown = [this](TObject*, TVirtualKey& key, TShiftState) { HandleKey(key); };
  OnHide = [this](TObject*) { Closed(); };
}

TMenuWindow::~TMenuWindow() = default;

// ---- Opening ----

void TMenuWindow::OpenAt(TMenuItem& parent, TPoint screen) {
  Build(parent);
  if (!Items.empty()) Popup(screen);
}

void TMenuWindow::OpenBeside(TMenuItem& parent, const TRect& anchor) {
  Build(parent);
  if (Items.empty()) return;
  const TRect area = Application->Host().ScreenArea({anchor.Right, anchor.Top});
  int x = anchor.Right;
  if (x + ClientWidth() > area.Right) x = anchor.Left - ClientWidth();
  Popup({x, anchor.Top - Frame});
}

// Every item is measured at every opening, so that what its handlers read (the palette, its
// caption) shows at once.
void TMenuWindow::Build(TMenuItem& parent) {
  Items = VisibleItems(parent, Menu.AutoLineReduction);
  SelectedIndex = -1;
  SubMenuIndex = -1;
  std::vector<TSize> sizes;
  int width = 0;
  bool arrows = false;
  for (TMenuItem* item : Items) {
    sizes.push_back(MeasureItem(*item));
    width = std::max(width, sizes.back().Width);
    arrows = arrows || HasSubMenu(*item);
  }
  if (arrows) width += SubMenuArrowRoom;

  while (Views.size() < Items.size()) Views.push_back(std::make_unique<TItemView>(*this, static_cast<int>(Views.size())));
  int y = Frame;
  for (std::size_t i = 0; i < Views.size(); ++i) {
    TItemView& view = *Views[i];
    view.SetVisible(i < Items.size());
    if (i >= Items.size()) continue;
    view.SetBounds(Frame, y, width, sizes[i].Height);
    y += sizes[i].Height;
  }
  SetClientSize(width + 2 * Frame, y + Frame);
}

// The handler gets its own canvas in the menu font, so that nothing one measure leaves behind
// reaches the next. It starts from the plain look's size.
TSize TMenuWindow::MeasureItem(TMenuItem& item) const {
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  canvas.Font = SystemMenuFont();
  TCanvas plain(canvas);
  TSize size = MeasurePlainItem(item, plain);
  if (Menu.OwnerDraw && item.OnMeasureItem) {
    TCanvas handlers(canvas);
    item.OnMeasureItem(&item, handlers, size.Width, size.Height);
  }
  return size;
}

// ---- Painting ----

// The form hands each item a canvas with a solid pen, the item's clip and the menu font. The
// handler draws on a copy, and the arrow on another, so that the pen, brush, font and clip the
// handler leaves behind go with its copy.
void TMenuWindow::PaintItem(int index, TCanvas& canvas) {
  TMenuItem& item = *Items[static_cast<std::size_t>(index)];
  const TRect rect = Views[static_cast<std::size_t>(index)]->ClientRect();
  const bool selected = index == SelectedIndex;
  const bool ownerDrawn = Menu.OwnerDraw && item.OnDrawItem;
  TCanvas itemCanvas(canvas);
  if (ownerDrawn) item.OnDrawItem(&item, itemCanvas, rect, selected);
  else DrawPlainItem(item, itemCanvas, rect, selected);
  if (!HasSubMenu(item)) return;
  TCanvas arrowCanvas(canvas);
  DrawSubMenuArrow(arrowCanvas, rect, !ownerDrawn && selected && item.Enabled ? clHighlightText : clMenuText);
}

void TMenuWindow::PaintFrame() {
  TCanvas& canvas = Canvas();
  canvas.Pen.Color = clBtnShadow;
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(0, 0, ClientWidth(), ClientHeight());
}

// ---- Highlight and choice ----

TMenuItem* TMenuWindow::Selected() const {
  return SelectedIndex >= 0 ? Items[static_cast<std::size_t>(SelectedIndex)] : nullptr;
}

TRect TMenuWindow::ItemRect(const TMenuItem& item) const {
  const auto found = std::find(Items.begin(), Items.end(), &item);
  if (found == Items.end()) return {};
  return Views[static_cast<std::size_t>(found - Items.begin())]->BoundsRect();
}

void TMenuWindow::PointAt(TPoint client) {
  int index = -1;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Views[i]->BoundsRect().Contains(client)) index = static_cast<int>(i);
  // On the frame or off the menu the highlight goes, as on every menu of the desktop; but for the
  // item whose sub-menu is open, which shows where the sub-menu came from.
  if (index < 0) {
    if (SubMenuIndex < 0) Select(-1);
    return;
  }
  TMenuItem& item = *Items[static_cast<std::size_t>(index)];
  Select(item.IsLine() ? -1 : index);
  if (index == SubMenuIndex) return;
  Menu.CloseLevelsBelow(Depth);
  if (HasSubMenu(item) && item.Enabled) OpenSubMenu(index, false);
}

void TMenuWindow::MouseMove(TShiftState, int x, int y) { PointAt({x, y}); }

// Only the two items whose look changes are painted again, at once.
void TMenuWindow::Select(int index) {
  if (index == SelectedIndex) return;
  const int previous = SelectedIndex;
  SelectedIndex = index;
  if (previous >= 0) Views[static_cast<std::size_t>(previous)]->Repaint();
  if (index < 0) return;
  Views[static_cast<std::size_t>(index)]->Repaint();
  Views[static_cast<std::size_t>(index)]->Highlighted();
}

void TMenuWindow::ChooseItem(int index) {
  TMenuItem& item = *Items[static_cast<std::size_t>(index)];
  if (item.IsLine() || !item.Enabled) return;
  if (HasSubMenu(item)) {
    OpenSubMenu(index, false);
    return;
  }
  // The menu is gone before the command runs, as a command may open a window of its own.
  Menu.CloseMenu();
  item.Click();
}

void TMenuWindow::OpenSubMenu(int index, bool selectFirst) {
  if (SubMenuIndex != index) {
    Menu.CloseLevelsBelow(Depth);
    const TPoint origin = ClientOrigin();
    const TRect item = Views[static_cast<std::size_t>(index)]->BoundsRect();
    SubMenuIndex = index;
    Menu.Level(Depth + 1).OpenBeside(*Items[static_cast<std::size_t>(index)],
                                     {origin.X, origin.Y + item.Top, origin.X + ClientWidth(), origin.Y + item.Bottom});
  }
  TMenuWindow& subMenu = Menu.Level(Depth + 1);
  if (selectFirst && subMenu.Visible()) subMenu.Select(subMenu.NextSelectable(1));
}

int TMenuWindow::NextSelectable(int step) const {
  const int count = static_cast<int>(Items.size());
  int index = SelectedIndex;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (CanReachByKey(*Items[static_cast<std::size_t>(index)])) return index;
  }
  return -1;
}

// Up and Down wrap round; Right and Enter open a sub-menu, Left goes back from one; Escape,
// handled by the popup form, closes this level.
void TMenuWindow::HandleKey(TVirtualKey& key) {
  const TMenuItem* selected = Selected();
  switch (key) {
    case VK_UP:
    case VK_DOWN: {
      const int next = NextSelectable(key == VK_DOWN ? 1 : -1);
      if (next < 0) break;
      Menu.CloseLevelsBelow(Depth);
      Select(next);
      break;
    }
    case VK_RIGHT:
      if (selected != nullptr && HasSubMenu(*selected) && selected->Enabled) OpenSubMenu(SelectedIndex, true);
      break;
    case VK_LEFT:
      if (Depth > 1) Close();
      break;
    case VK_RETURN:
      if (selected == nullptr) break;
      if (HasSubMenu(*selected) && selected->Enabled) OpenSubMenu(SelectedIndex, true);
      else ChooseItem(SelectedIndex);
      break;
    default: break;
  }
}

// A level that closes takes the deeper ones with it, and the level above may open it again.
void TMenuWindow::Closed() {
  Menu.CloseLevelsBelow(Depth);
  SelectedIndex = -1;
  SubMenuIndex = -1;
  if (Depth > 1) Menu.Level(Depth - 1).SubMenuIndex = -1;
}
