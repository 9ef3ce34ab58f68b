/*
 * Shows the forms and their windowless controls to screen readers through Qt's accessibility tree.
 * The installed factory answers Qt's queries with one interface for the application and one for
 * each form window; the window in turn gets its children from TQtAccessibleControls, which makes
 * an interface for a control when first asked and keeps its id. The interfaces hold no copies:
 * names, roles, states and bounds are read from the form or control at each call. Changes travel
 * the other way through Notify, and a press comes back from the reader through doAction.
 */
#include "platform/qt/TQtAccessible.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QApplication>

#include <algorithm>
#include <vector>

#include "platform/TControl.h"
#include "platform/TForm.h"
#include "platform/qt/TQtWindow.h"

namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

QAccessible::Role ToQtRole(TAccessibleRole role) {
  switch (role) {
    case arFrame: return QAccessible::Window;
    case arDialog: return QAccessible::Dialog;
    case arMenu: return QAccessible::PopupMenu;
    case arPushButton: return QAccessible::Button;
    case arStaticText: return QAccessible::StaticText;
    // Qt's role for text that can be read by position; state() adds readOnly for it.
    case arReadOnlyText: return QAccessible::EditableText;
    case arChart: return QAccessible::Chart;
    case arMenuItem: return QAccessible::MenuItem;
    case arSeparator: return QAccessible::Separator;
    case arNone: break;
  }
  return QAccessible::NoRole;
}

// A form's window: its caption and description, and the controls its tree holds as children.
class TQtAccessibleWindow : public QAccessibleWidget {
public:
  explicit TQtAccessibleWindow(TQtWindow& window) : QAccessibleWidget(&window), Window(window) {}

  QAccessible::Role role() const override { return ToQtRole(Form().AccessibleRole()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(Form().Caption());
    if (t == QAccessible::Description) return ToQString(Form().AccessibleDescription());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return static_cast<int>(Form().AccessibleChildren().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<TControl*> children = Form().AccessibleChildren();
    // The list is fetched afresh at each call, so an index the reader got earlier may be past its
    // end.
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return Window.AccessibleControls().Interface(*children[static_cast<std::size_t>(index)]);
  }
  // Comparing pointers works because Interface() returns the same object for a control until it is
  // forgotten. The search makes interfaces for the controls it passes that had none.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<TControl*> children = Form().AccessibleChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (Window.AccessibleControls().Interface(*children[i]) == child) return static_cast<int>(i);
    return -1;
  }
  // The topmost child at a screen point, as the form's stacking order has it.
  QAccessibleInterface* childAt(int x, int y) const override {
    const std::vector<TControl*> children = Form().AccessibleChildren();
    // The point is in screen pixels and the bounds in client pixels: with the origin at (100, 50),
    // the point (130, 70) is tested as (30, 20).
    const TPoint origin = Form().ClientOrigin();
    // The list runs from bottom to top, so the walk goes backwards and the first hit is the
    // topmost.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->BoundsRect().Contains({x - origin.X, y - origin.Y}))
        return Window.AccessibleControls().Interface(**it);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    TControl* focused = Form().FocusedControl();
    return focused != nullptr ? Window.AccessibleControls().Interface(*focused) : nullptr;
  }

private:
  TForm& Form() const { return Window.ShownForm(); }
  TQtWindow& Window;
};

// One windowless control: the four answers of the platform; the press action, which runs the
// control's click through the form's guards; and for a text, its name as text that a screen
// reader can read by the word or the line, with no caret and nothing selected.
class TQtAccessibleControl : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTextInterface {
public:
  TQtAccessibleControl(TQtWindow& window, TControl& control) : Window(window), Control(control) {}

  bool isValid() const override { return true; }
  // There is no QObject behind a control, so Qt cannot find or drop this interface by itself;
  // TQtAccessibleControls registers and deletes it by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Window.windowHandle(); }
  // Asks Qt for the window's interface, which leads back to the TQtAccessibleWindow that lists
  // this control.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&Window); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(Control.AccessibleName());
    if (t == QAccessible::Description) return ToQString(Control.AccessibleDescription());
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    // Qt wants screen pixels: a control at (8, 4) in a form whose client origin is (100, 50) is
    // reported at (108, 54).
    const TPoint origin = Window.ShownForm().ClientOrigin();
    return {origin.X + Control.Left(), origin.Y + Control.Top(), Control.Width(), Control.Height()};
  }
  QAccessible::Role role() const override { return ToQtRole(Control.AccessibleRole()); }
  QAccessible::State state() const override {
    const TAccessibleStates states = Control.AccessibleStates();
    QAccessible::State state;
    // Qt names the first three flags by what is lacking, so they are the inverse of ours.
    state.invisible = (states & asVisible) == 0;
    state.offscreen = (states & asShowing) == 0;
    state.disabled = (states & asEnabled) == 0;
    state.focusable = (states & asFocusable) != 0;
    state.focused = (states & asFocused) != 0;
    state.pressed = (states & asPressed) != 0;
    state.checkable = (states & asCheckable) != 0;
    state.checked = (states & asChecked) != 0;
    state.readOnly = Control.AccessibleRole() == arReadOnlyText;
    return state;
  }

  // The casts matter: the result is a void pointer, and each base lies at its own address within
  // the object, so returning plain this would hand Qt the wrong one. What is offered follows the
  // control's role at the time of the call.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && HasPress()) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && IsText()) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // ---- QAccessibleActionInterface ----
  QStringList actionNames() const override { return HasPress() ? QStringList{pressAction()} : QStringList{}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  // The press runs once the bridge has answered: "About" shows a modal window, and its loop
  // would hold the screen reader's call unanswered until the window closed.
  void doAction(const QString& action) override {
    if (action != pressAction() || !HasPress()) return;
    // Plain pointers are captured rather than this, as the interface may be deleted by Forget
    // before the queued call runs.
    TControl* control = &Control;
    TForm* form = &Window.ShownForm();
    // With the window as context, Qt drops the queued call if the window is destroyed first.
    QMetaObject::invokeMethod(
        &Window,
        [form, control] {
          // The control may have gone meanwhile (a menu rebuilt its items).
          const std::vector<TControl*>& controls = form->Controls();
          // The control's address is only compared until it is found in the list, so one that has
          // gone is not touched.
          if (std::find(controls.begin(), controls.end(), control) != controls.end()) form->PressControl(*control);
        },
        Qt::QueuedConnection);
  }

  // ---- QAccessibleTextInterface ----
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    // The end offset is exclusive: offsets 5 to 7 of "Read me now" give mid(5, 2), which is "me".
    return text(QAccessible::Name).mid(startOffset, endOffset - startOffset);
  }
  // Counted in QString's UTF-16 units, the same units the offsets of text() use.
  int characterCount() const override { return static_cast<int>(text(QAccessible::Name).size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

private:
  bool IsText() const {
    const TAccessibleRole role = Control.AccessibleRole();
    return role == arStaticText || role == arReadOnlyText;
  }
  // Goes by role alone; a disabled button still lists its action, and the form decides whether the
  // press takes effect.
  bool HasPress() const {
    const TAccessibleRole role = Control.AccessibleRole();
    return role == arPushButton || role == arMenuItem;
  }

  TQtWindow& Window;
  TControl& Control;
};

// The application's windows as Qt lists them, and after them our open popups, which Qt leaves
// out: a menu opened from the tray would otherwise be nowhere in the tree while it is open.
class TQtAccessibleApplication : public QAccessibleApplication {
public:
  int childCount() const override { return QAccessibleApplication::childCount() + static_cast<int>(Popups().size()); }
  QAccessibleInterface* child(int index) const override {
    // Popups are numbered after Qt's own children: with 2 windows listed, index 2 is the first
    // popup. indexOfChild adds the same offset, and the two must stay in step.
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) return QAccessibleApplication::child(index);
    const std::vector<QWidget*> popups = Popups();
    const auto popup = static_cast<std::size_t>(index - windows);
    return popup < popups.size() ? QAccessible::queryAccessibleInterface(popups[popup]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0) return index;
    const std::vector<QWidget*> popups = Popups();
    for (std::size_t i = 0; i < popups.size(); ++i)
      if (QAccessible::queryAccessibleInterface(popups[i]) == child)
        return QAccessibleApplication::childCount() + static_cast<int>(i);
    return -1;
  }

private:
  // Collected anew at each call, as popups come and go. Only our own visible windows of popup type
  // count; other windows would appear twice, since Qt lists them already.
  static std::vector<QWidget*> Popups() {
    std::vector<QWidget*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (dynamic_cast<TQtWindow*>(widget) != nullptr && widget->isVisible() && widget->windowType() == Qt::Popup)
        popups.push_back(widget);
    return popups;
  }
};

// Null leaves the object to Qt's other factories, so ordinary widgets keep their standard
// interfaces. Qt takes ownership of what is returned.
QAccessibleInterface* CreateAccessibleInterface(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<TQtWindow*>(object)) return new TQtAccessibleWindow(*window);
  if (object == qApp) return new TQtAccessibleApplication;
  return nullptr;
}

}  // namespace

// Qt keeps the interface it has made for an object, so this has to run before the first query
// about a window or the application.
void InstallAccessibleFactory() { QAccessible::installFactory(CreateAccessibleInterface); }

TQtAccessibleControls::~TQtAccessibleControls() {
  for (const auto& entry : Ids) QAccessible::deleteAccessibleInterface(entry.second);
}

// Registering gives the interface to Qt, which owns it from then on; only the id is kept here. The
// control's address is the key, so Forget has to be called before a control goes, or a later
// control at that address would be given the old interface.
QAccessibleInterface* TQtAccessibleControls::Interface(TControl& control) {
  const auto found = Ids.find(&control);
  if (found != Ids.end()) return QAccessible::accessibleInterface(found->second);
  QAccessibleInterface* created = new TQtAccessibleControl(Window, control);
  Ids[&control] = QAccessible::registerAccessibleInterface(created);
  return created;
}

void TQtAccessibleControls::Forget(TControl& control) {
  const auto found = Ids.find(&control);
  // A control that no reader has asked about and no event has named has no entry.
  if (found == Ids.end()) return;
  QAccessible::deleteAccessibleInterface(found->second);
  Ids.erase(found);
}

void TQtAccessibleControls::Notify(TControl& control, TAccessibleEvent event) {
  // With no reader listening, this also saves making an interface for each control that changes.
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* changed = Interface(control);
  if (event == aeStateChange) {
    QAccessible::State states;
    // Marks which state changed, not its new value; the reader fetches that through state().
    states.disabled = true;
    QAccessibleStateChangeEvent change(changed, states);
    QAccessible::updateAccessibility(&change);
    return;
  }
  // Focus is the starting value, so aeFocus needs no assignment below; aeStateChange has already
  // returned and is listed only to complete the switch.
  QAccessible::Event type = QAccessible::Focus;
  switch (event) {
    case aeShow: type = QAccessible::ObjectShow; break;
    case aeHide: type = QAccessible::ObjectHide; break;
    case aeNameChange: type = QAccessible::NameChanged; break;
    case aeDescriptionChange: type = QAccessible::DescriptionChanged; break;
    case aeFocus:
    case aeStateChange: break;
  }
  QAccessibleEvent change(changed, type);
  QAccessible::updateAccessibility(&change);
}
