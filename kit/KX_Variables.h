// The theme component: a window's design overrides the program-wide palette through it, or keeps
// a private set of theme values for the buttons that name it.
#pragma once

#include <cstdint>

#include "kit/KX_Color.h"
#include "platform/TComponent.h"

class TKX_Variables : public TComponent {
public:
  // Starts with Default on and leaves the palette as it is.
  explicit TKX_Variables(TComponent* owner);
  // Returns the palette to its built-in values, whatever Default is: the palette must not keep
  // a dead window's theme.
  ~TKX_Variables() override;

  // On: the properties are the palette itself. Off: they are the component's own values and the
  // palette keeps its built-in ones. Turning it off takes the palette's values along; turning
  // it on hands them back. Every write repaints the owner, even one that changes nothing.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);

  // ---- Theme values ----
  // Each property's default is the palette entry's built-in value. Reading follows Default;
  // writing always sets the component's own value, and the palette's too while Default is on,
  // then repaints the owner.
#define KX_DECLARE_THEME_PROPERTY(Type, Name, BuiltIn) \
  Type Name() const;                          \
  void Set##Name(Type value);
  KX_PALETTE_ENTRIES(KX_DECLARE_THEME_PROPERTY, KX_NOT_MIRRORED)
#undef KX_DECLARE_THEME_PROPERTY

  // Repaints the window that holds the component at once; any other owner is left alone.
  void RepaintOwner();

private:
  void CopyStoredToPalette() const;
  void CopyPaletteToStored();

  bool FDefault = true;
  // Filled from the palette the first time Default goes off; nothing reads them before that.
  struct TStoredValues {
#define KX_DECLARE_STORED_VALUE(Type, Name, BuiltIn) Type Name{};
    KX_PALETTE_ENTRIES(KX_DECLARE_STORED_VALUE, KX_NOT_MIRRORED)
#undef KX_DECLARE_STORED_VALUE
  } Stored;
};

// The theme values a kit element paints with: the component's properties when it is given one,
// else the palette's entries. ShowCheckedIcon, which no property mirrors, always comes from the
// palette.
TKX_Palette ReadThemeValues(const TKX_Variables* variables);
