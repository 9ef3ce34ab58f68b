// The theme component's switch between the palette and its own values.
#include "kit/KX_Variables.h"

#include "platform/TForm.h"

// The palette entries share their names with the properties, so they are reached as ::Name here.

TKX_Variables::TKX_Variables(TComponent* owner) : TComponent(owner) {}

// Runs whether Default is on or off, so a component that is off resets the palette as well.
TKX_Variables::~TKX_Variables() { WriteBuiltInPalette(); }

void TKX_Variables::SetDefault(bool value) {
  if (!FDefault && value) {
    CopyStoredToPalette();
  } else if (FDefault && !value) {
    // Saved before the reset below; the other way round, Stored would receive the built-in values
    // and the window's theme would be lost.
    CopyPaletteToStored();
    WriteBuiltInPalette();
  }
  FDefault = value;
  // Comes after the switch because the repaint happens at once and the getters choose their source
  // by FDefault.
  RepaintOwner();
}

// While Default is on, a getter also shows what other code wrote straight to ::Name; Stored lacks
// it until Default goes off.
#define KX_DEFINE_THEME_PROPERTY(Type, Name, BuiltIn)                                   \
  Type TKX_Variables::Name() const { return FDefault ? ::Name : Stored.Name; } \
  void TKX_Variables::Set##Name(Type value) {                                  \
    if (FDefault) ::Name = value;                                              \
    Stored.Name = value;                                                       \
    RepaintOwner();                                                            \
  }
KX_PALETTE_ENTRIES(KX_DEFINE_THEME_PROPERTY, KX_NOT_MIRRORED)
#undef KX_DEFINE_THEME_PROPERTY

void TKX_Variables::RepaintOwner() {
  // The cast gives null for a missing owner as well as for one that is no form.
  if (auto* form = dynamic_cast<TForm*>(Owner())) form->Repaint();
}

void TKX_Variables::CopyStoredToPalette() const {
#define KX_COPY_TO_PALETTE(Type, Name, BuiltIn) ::Name = Stored.Name;
  KX_PALETTE_ENTRIES(KX_COPY_TO_PALETTE, KX_NOT_MIRRORED)
#undef KX_COPY_TO_PALETTE
}

void TKX_Variables::CopyPaletteToStored() {
#define KX_COPY_FROM_PALETTE(Type, Name, BuiltIn) Stored.Name = ::Name;
  KX_PALETTE_ENTRIES(KX_COPY_FROM_PALETTE, KX_NOT_MIRRORED)
#undef KX_COPY_FROM_PALETTE
}

TKX_Palette ReadThemeValues(const TKX_Variables* variables) {
  TKX_Palette values;
  values.ShowCheckedIcon = ::ShowCheckedIcon;
#define KX_READ_THEME_VALUE(Type, Name, BuiltIn) values.Name = variables != nullptr ? variables->Name() : ::Name;
  KX_PALETTE_ENTRIES(KX_READ_THEME_VALUE, KX_NOT_MIRRORED)
#undef KX_READ_THEME_VALUE
  return values;
}
