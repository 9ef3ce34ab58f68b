#include "platform/qt/TQtWindow.h"

#include <utility>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/TApplication.h"
#include "platform/TForm.h"
#include "platform/qt/TQtHost.h"
#include "platform/qt/TQtIcons.h"

namespace {

TMouseButton ToButton(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

TShiftState ToShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

TRect ToTRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

TPoint ToTPoint(const QPoint& p) { return {p.x(), p.y()}; }

// The keys the program knows; letters come as their capitals, as Qt names them.
TVirtualKey ToVirtualKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<TVirtualKey>(key);
  return 0;
}

}  // namespace

TQtWindow::TQtWindow(TQtHost& host, TForm& form) : Host(host), Form(form) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  // A press that closes a popup is spent: it must not reach the window beneath as well.
  setAttribute(Qt::WA_NoMouseReplay);
  // A modal window is the only one that takes input, so its tooltips must show whether or not
  // the window manager has made it the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);
}

// A dialog's window is its owner's child as Qt sees it, but its form owns it: the owner's going
// must not delete it as well.
TQtWindow::~TQtWindow() {
  for (QObject* child : children()) {
    if (auto* dialog = dynamic_cast<TQtWindow*>(child)) {
      dialog->DialogOwner = nullptr;
      dialog->setParent(nullptr);
    }
  }
}

void TQtWindow::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TQtWindow::UpdateFrame() {
  const bool wasVisible = isVisible();
  const Qt::WindowFlags kind = DialogOwner != nullptr ? Qt::Dialog : Qt::Window;
  Qt::WindowFlags flags = Form.IsPopup() ? Qt::Popup | Qt::FramelessWindowHint : kind | Qt::CustomizeWindowHint;
  if (Form.BorderStyle() != bsNone) flags |= Qt::WindowTitleHint;
  const TBorderIcons& icons = Form.BorderIcons();
  if (icons.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.Minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.Maximize && Form.BorderStyle() == bsSizeable) flags |= Qt::WindowMaximizeButtonHint;
  if (Form.StayOnTop()) flags |= Qt::WindowStaysOnTopHint;
  if (!TaskbarButton && !Form.IsPopup()) flags |= Qt::Tool;
  if (parentWidget() != DialogOwner)
    setParent(DialogOwner, flags);
  else if (flags != windowFlags())
    setWindowFlags(flags);
  if (Form.BorderStyle() != bsSizeable)
    setFixedSize(Form.ClientWidth(), Form.ClientHeight());
  else
    resize(Form.ClientWidth(), Form.ClientHeight());
  if (wasVisible && !isVisible()) show();
  // The form may have made its buffer anew, so the buffer no longer tells what the window
  // shows: all of it is rendered and presented.
  Rendered.Forget();
  const QRect whole(0, 0, Form.ClientWidth(), Form.ClientHeight());
  Unrendered += whole;
  update(whole);
}

// Decoding the icon's pictures took about 2 ms of a start-up of 100; the first frame need not wait
// for them, and the icon follows it at once.
void TQtWindow::SetIcon(const std::string& name) {
  Host.AfterFirstFrame(*this, [this, name] { setWindowIcon(LoadIcon(name)); });
}

// A window manager frames a window only once it is shown, so the first centring can count only
// the client area; the window is centred again, frame and all, when the frame becomes known (see
// moveEvent). With no window manager there is no frame and the first centring stands.
void TQtWindow::SetVisible(bool visible) {
  if (visible) TakeScreenScale();
  // The form asks for no paints while it is hidden: whatever changed meanwhile is rendered now.
  if (visible && !isVisible()) Invalidate({0, 0, Form.ClientWidth(), Form.ClientHeight()});
  if (visible && !ShownBefore) {
    ShownBefore = true;
    if (Form.Position == poScreenCenter) {
      CentreOnScreen();
      CentringPending = true;
    }
  }
  setVisible(visible);
}

// A frameless window has no frame to offset: its client area is the window.
void TQtWindow::MoveClientTo(TPoint screen) { move(screen.X, screen.Y); }

// The window manager moves the window when it puts the frame round it, which is when Qt learns
// the frame's size.
void TQtWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The client area moved under the pointer.
  Application->HoverSceneChanged();
  if (CentringPending && frameGeometry().size() != size()) {
    CentringPending = false;
    CentreOnScreen();
  }
}

// Places the window, frame included as far as it is known, by the form's rule on the work area.
void TQtWindow::CentreOnScreen() {
  const QSize outer = frameGeometry().size();
  const TPoint place = PlaceCentred({outer.width(), outer.height()}, ToTRect(screen()->availableGeometry()));
  move(place.X, place.Y);
}

void TQtWindow::Minimize() { showMinimized(); }

void TQtWindow::Restore() { showNormal(); }

bool TQtWindow::IsMinimized() const { return isMinimized(); }

void TQtWindow::BringToFront() {
  raise();
  activateWindow();
}

void TQtWindow::SetTaskbarButton(bool visible) {
  TaskbarButton = visible;
  UpdateFrame();
}

// Qt gives a window with a parent and a modality all that the window manager needs to treat it
// as a dialog: transient for the owner, the modal state and the dialog type. Qt then also keeps
// input from the owner's window, as the form does; popups, the tray's among them, stay usable.
void TQtWindow::SetModalOwner(TWindowPeer* owner) {
  if (owner != nullptr && owner != DialogOwner) {
    // Every peer of this host is one of its windows.
    DialogOwner = static_cast<TQtWindow*>(owner);
    UpdateFrame();
  }
  setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::NonModal);
}

// Every invalidation until the loop is idle is rendered in one go.
void TQtWindow::Invalidate(const TRect& area) {
  Unrendered += ToQRect(area);
  if (RenderPosted) return;
  RenderPosted = true;
  QMetaObject::invokeMethod(this, [this] { RenderInvalidated(); }, Qt::QueuedConnection);
}

void TQtWindow::RenderInvalidated() {
  RenderPosted = false;
  if (Unrendered.isEmpty()) return;
  const QRegion changed = RenderChanges(std::exchange(Unrendered, QRegion()));
  Unpresented += changed;
  update(changed);
}

// Whatever waits to be rendered or painted goes to the screen in the same paint as area: a click
// invalidates the block's old place and then repaints it at the new one, and the block must not
// be seen in both places, or wait in the old one for a later paint.
void TQtWindow::RepaintNow(const TRect& area) {
  if (!isVisible()) return;
  const QRegion wanted = std::exchange(Unrendered, QRegion()) + ToQRect(area);
  const QRegion due = RenderChanges(wanted) + Unpresented;
  if (!due.isEmpty()) repaint(due);
}

// What the buffer held after the last render is kept, so that a render is checked with one read
// of what it rendered. Each rectangle of the region is rendered on its own: a click invalidates
// the block's old and new places, and the stretch between them, most of the window, is unchanged.
QRegion TQtWindow::RenderChanges(const QRegion& areas) {
  const TBitmap& buffer = Form.Buffer();
  QRegion changed;
  for (const QRect& area : areas) {
    Form.Render(ToTRect(area));
    const TRect device = DeviceRectOf(buffer, ToTRect(area)).Intersect({0, 0, buffer.Width, buffer.Height});
    for (const TRect& rect : Rendered.Update(buffer, device)) changed += ToQRect(buffer.Scale.DesignRectAt(rect));
  }
  return changed;
}

// The buffer is made at the scale of the screen the window is on, and again whenever that
// changes (the window moved to another screen, the user changed the scale); Qt then paints
// the whole window anew, which comes here first.
void TQtWindow::TakeScreenScale() { Form.SetScale(devicePixelRatioF()); }

// Qt gives the pointer in the window's logical pixels, which are the design's; a fractional
// position is the device pixel the pointer is on, which belongs to one design pixel.
TPoint TQtWindow::ClientPoint(const QPointF& logical) const {
  const TDeviceScale& scale = Form.Scale();
  return scale.DesignPointAt({qRound(logical.x() * scale.Factor), qRound(logical.y() * scale.Factor)});
}

TPoint TQtWindow::ClientOrigin() const {
  const QPoint origin = geometry().topLeft();
  return {origin.x(), origin.y()};
}

// Copies from the buffer. A paint the window system asks for, such as the first one, can come
// before the invalidated areas were rendered: they are rendered first.
void TQtWindow::paintEvent(QPaintEvent* event) {
  TakeScreenScale();
  RenderInvalidated();
  Unpresented -= event->region();
  const TBitmap& buffer = Form.Buffer();
  QImage image(reinterpret_cast<const uchar*>(buffer.Pixels.data()), buffer.Width, buffer.Height, buffer.Width * 4,
               QImage::Format_RGB32);
  // At the window's own ratio the image is copied device pixel for device pixel.
  image.setDevicePixelRatio(buffer.Scale.Factor);
  QPainter painter(this);
  painter.setClipRect(event->rect());
  painter.drawImage(QPoint(0, 0), image);
  Host.FramePainted();
}

void TQtWindow::mousePressEvent(QMouseEvent* event) { Press(event); }

void TQtWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->timestamp() != LastPressTime) Press(event);
}

void TQtWindow::mouseMoveEvent(QMouseEvent* event) {
  TrackPointer(event);
  const TPoint p = ClientPoint(event->position());
  Form.HandleMouseMove(ToShift(event->modifiers(), event->buttons()), p.X, p.Y);
}

void TQtWindow::mouseReleaseEvent(QMouseEvent* event) {
  TrackPointer(event);
  const TPoint p = ClientPoint(event->position());
  Form.HandleMouseUp(ToButton(event->button()), ToShift(event->modifiers(), event->buttons()), p.X, p.Y);
}

void TQtWindow::enterEvent(QEnterEvent* event) {
  const QPoint p = event->globalPosition().toPoint();
  Host.SetPointer({p.x(), p.y()});
}

void TQtWindow::leaveEvent(QEvent*) { Host.SetPointer(TQtHost::Nowhere); }

void TQtWindow::closeEvent(QCloseEvent* event) {
  // The form decides: the main form ends the program, others hide.
  event->ignore();
  Form.HandleCloseRequest();
}

void TQtWindow::keyPressEvent(QKeyEvent* event) {
  const TVirtualKey key = ToVirtualKey(event->key());
  if (key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  TShiftState shift = ToShift(event->modifiers(), QGuiApplication::mouseButtons());
  // Shift+Tab comes as a key of its own, which some keyboard layouts send without the Shift.
  if (event->key() == Qt::Key_Backtab) shift |= ssShift;
  Form.HandleKeyDown(key, shift);
}

void TQtWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form.HandleActivated();
  if (event->type() == QEvent::WindowStateChange) {
    const bool minimized = isMinimized();
    if (minimized && !WasMinimized) Form.HandleMinimized();
    WasMinimized = minimized;
  }
  QWidget::changeEvent(event);
}

bool TQtWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    Form.HandleHintRequest(ClientPoint(static_cast<QHelpEvent*>(event)->pos()));
    return true;
  }
  return QWidget::event(event);
}

// The window has no widgets of Qt's own to move a focus among: Tab goes to the form, which moves
// it among its buttons.
bool TQtWindow::focusNextPrevChild(bool) { return false; }

void TQtWindow::NotifyAccessible(TControl& control, TAccessibleEvent event) { Accessible.Notify(control, event); }

void TQtWindow::ControlRemoved(TControl& control) { Accessible.Forget(control); }

void TQtWindow::TrackPointer(QMouseEvent* event) {
  const QPoint p = event->globalPosition().toPoint();
  Host.SetPointer({p.x(), p.y()});
}

void TQtWindow::Press(QMouseEvent* event) {
  TrackPointer(event);
  LastPressTime = event->timestamp();
  Form.HandleMouseDown(ToButton(event->button()), ToShift(event->modifiers(), event->buttons()),
                       ClientPoint(event->position()), ToTPoint(event->globalPosition().toPoint()),
                       static_cast<std::int64_t>(event->timestamp()));
}
