// The about window: the program's name, version and copyright line on the theme's background,
// a gradient band along the bottom, and buttons that open the web site and close the window.
// It is created hidden at start-up, shown modally, and only hidden when closed.
#pragma once

#include "platform/TForm.h"

class TImageList;
class TKX_Button;
class TLabel;
class TPngSpeedButton;

class TFormAbout : public TForm {
public:
  explicit TFormAbout(TComponent* owner);

  // Visual components, bottom of the stack first.
  TPngSpeedButton* PngSpeedButton1 = nullptr;  // the fish, disabled, with a tooltip
  TLabel* Label1 = nullptr;                    // the application title
  TLabel* Label3 = nullptr;                    // the version
  TLabel* Label2 = nullptr;                    // the copyright line
  TKX_Button* KX_Button1 = nullptr;            // "Visit website"
  TKX_Button* KX_Button2 = nullptr;            // "Close"
  // Components without a shape: the buttons' images, a tick (0) and a globe (1).
  TImageList* PngImageList2 = nullptr;

  // ---- Handlers ----
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift);
  void KX_Button1Click(TObject* Sender);  // "Visit website"
  void KX_Button2Click(TObject* Sender);  // "Close"

private:
  void LoadDesign();
  void BindHandlers();
};

extern TFormAbout* FormAbout;
