// What assistive technologies (screen readers, magnifiers, voice control) are told of a form or
// a control: its role, name, description and states, and the changes they hear about. The hosts
// turn these answers into the desktop's accessibility; nothing here knows how.
#pragma once

#include <cstdint>

enum TAccessibleRole : std::uint8_t {
  arNone,  // not told at all: the control is left out of the tree, its events and the Tab order
  arFrame,
  arDialog,
  arMenu,
  arPushButton,
  arStaticText,
  arReadOnlyText,
  arChart,
  arMenuItem,
  arSeparator,
};

using TAccessibleStates = std::uint8_t;
constexpr TAccessibleStates asVisible = 1 << 0;  // not hidden
constexpr TAccessibleStates asShowing = 1 << 1;  // visible on a form that shows
constexpr TAccessibleStates asEnabled = 1 << 2;
constexpr TAccessibleStates asFocusable = 1 << 3;
constexpr TAccessibleStates asFocused = 1 << 4;
constexpr TAccessibleStates asPressed = 1 << 5;
constexpr TAccessibleStates asCheckable = 1 << 6;
constexpr TAccessibleStates asChecked = 1 << 7;

// The changes announced. A control that is left out of the tree announces none.
enum TAccessibleEvent : std::uint8_t {
  aeShow,
  aeHide,
  aeNameChange,
  aeDescriptionChange,
  aeStateChange,
  aeFocus,
};
