#include "about/KX_About.h"

#include <string>

#include "generated/BuildSettings.h"
#include "kit/KX_Button.h"
#include "kit/KX_Color.h"
#include "kit/KX_Variables.h"
#include "kit/Translation.h"
#include "platform/TApplication.h"
#include "platform/TShell.h"
#include "platform/controls/TImageList.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TPngSpeedButton.h"

TFormAbout* FormAbout = nullptr;

namespace {

constexpr int BandHeight = 40;  // pixels

template <class T>
T& MakeNamed(TForm& form, const char* name, TRect bounds) {
  T& component = form.CreateComponent<T>();
  component.Name = name;
  component.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return component;
}

}  // namespace

TFormAbout::TFormAbout(TComponent* owner) : TForm(owner) {
  LoadDesign();
  BindHandlers();
}

void TFormAbout::LoadDesign() {
  SetBorderStyle(bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetStayOnTop(true);
  Position = poScreenCenter;
  SetFont(TFont{.Name = "Tahoma", .Height = 11});
  SetClientSize(224, 112);
  SetIcon("about");

  PngImageList2 = &CreateComponent<TImageList>(16, 16);
  PngImageList2->Name = "PngImageList2";
  PngImageList2->AddPng("tick.png");
  PngImageList2->AddPng("globe.png");

  PngSpeedButton1 = &MakeNamed<TPngSpeedButton>(*this, "PngSpeedButton1", Bounds(168, 8, 49, 25));
  PngSpeedButton1->LoadPng("fish.png");
  PngSpeedButton1->SetEnabled(false);
  PngSpeedButton1->Hint = Translate("This is REALLY important!");
  PngSpeedButton1->ShowHint = true;

  // The labels take the size of their text.
  Label1 = &MakeNamed<TLabel>(*this, "Label1", Bounds(8, 8, 0, 0));
  Label1->SetFont(TFont{.Name = "Tahoma", .Height = 11, .Bold = true, .Color = clWindowText});
  Label3 = &MakeNamed<TLabel>(*this, "Label3", Bounds(8, 24, 0, 0));
  Label2 = &MakeNamed<TLabel>(*this, "Label2", Bounds(8, 48, 0, 0));

  KX_Button1 = &MakeNamed<TKX_Button>(*this, "KX_Button1", Bounds(8, 80, 113, 25));
  KX_Button1->SetImageList(PngImageList2);
  KX_Button1->SetImageIndex(1);
  KX_Button2 = &MakeNamed<TKX_Button>(*this, "KX_Button2", Bounds(128, 80, 89, 25));
  // TRANSLATORS: a button of 89 by 25 pixels beside its picture, in Tahoma 11 px.
  KX_Button2->SetCaption(Translate("Close"));
  KX_Button2->SetImageList(PngImageList2);
  KX_Button2->SetImageIndex(0);
}

void TFormAbout::BindHandlers() {
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnPaint = [this](TObject* sender) { FormPaint(sender); };
  OnKeyDown = [this](TObject* sender, TVirtualKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  KX_Button1->OnClick = [this](TObject* sender) { KX_Button1Click(sender); };
  KX_Button2->OnClick = [this](TObject* sender) { KX_Button2Click(sender); };
}

// ---- Handlers ----

void TFormAbout::FormCreate(TObject*) {
  DoubleBuffered = true;
  SetCaption(Translate("About"));
  Label1->SetCaption(Application->Title);
  Label2->SetCaption(std::string(CopyrightLine));
  // TRANSLATORS: a button of 113 by 25 pixels beside its picture, in Tahoma 11 px.
  KX_Button1->SetCaption(Translate("Visit website"));
  ApplyFormTheme(*this);
}

// TRANSLATORS: %s is the version number, such as 1.0.
void TFormAbout::FormShow(TObject*) { Label3->SetCaption(FormatText(Translate("Version %s"), {ProgramVersion})); }

// The colour is set at every paint, so a palette change made while the window was hidden shows
// when it comes back. The window repaints only when the colour really changes.
void TFormAbout::FormPaint(TObject*) {
  const TKX_Palette theme = ReadThemeValues(nullptr);
  if (theme.NoVisualStyle) {
    SetColor(clBtnFace);
    return;
  }
  SetColor(theme.FormColor);
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  GradientFill(Canvas(), client.Left, client.Bottom - BandHeight, client.Width(), BandHeight, theme.GradientEnd1,
               theme.GradientStart1, TGradientDirection::Vertical);
}

// Escape closes the window as it closes every dialog on the desktop: the same as "Close".
void TFormAbout::FormKeyDown(TObject*, TVirtualKey& Key, TShiftState) {
  if (Key == VK_ESCAPE) KX_Button2Click(this);
}

// Whether the desktop could open the address is not asked: there is nothing the window could do
// about it, and it stays open either way.
void TFormAbout::KX_Button1Click(TObject*) { ShellOpenUrl(std::string(WebAddress)); }

void TFormAbout::KX_Button2Click(TObject*) { Close(); }
