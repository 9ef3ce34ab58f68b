// The host's side of one form: a top-level window showing the form's back buffer.
#pragma once

#include <string>

#include "platform/TAccessible.h"
#include "platform/TTypes.h"

class TControl;

class TWindowPeer {
public:
  virtual ~TWindowPeer() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // Client size, border, title-bar boxes, stacking, popup kind and icon follow the form's settings.
  virtual void UpdateFrame() = 0;
  virtual void SetIcon(const std::string& name) = 0;
  // Shows the window (centred on its first showing when the form asks for it) or hides it.
  virtual void SetVisible(bool visible) = 0;
  // Puts the client area's top left corner at a screen point.
  virtual void MoveClientTo(TPoint screen) = 0;
  // The window reports a minimise to its form, whoever asked for it.
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool IsMinimized() const = 0;
  virtual void BringToFront() = 0;
  virtual void SetTaskbarButton(bool visible) = 0;
  // While owner is set, the window is a modal dialog of owner's window as the desktop sees it:
  // kept above it, activated in its place, and owner's window takes no input. nullptr: modal no
  // more. Asked for while the window is hidden.
  virtual void SetModalOwner(TWindowPeer* owner) = 0;
  // Paint area of the form later, when the loop is idle.
  virtual void Invalidate(const TRect& area) = 0;
  // Render area and present it before returning; nothing while the window is hidden.
  virtual void RepaintNow(const TRect& area) = 0;
  virtual TPoint ClientOrigin() const = 0;
  // Tells assistive technologies of a change to one of the form's controls.
  virtual void NotifyAccessible(TControl& control, TAccessibleEvent event) = 0;
  // The control is going: whatever the window keeps of it goes too.
  virtual void ControlRemoved(TControl& control) = 0;
};
