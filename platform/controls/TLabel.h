// A label: its text only, drawn over whatever lies beneath it.
#pragma once

#include <string>

#include "platform/TControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* owner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);

  // With AutoSize on the label takes the size of its text; off, the text is placed by
  // Alignment and Layout and clipped to the label's box.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;

  void PaintTo(TCanvas& canvas) override;
  // Static text, named by its caption.
  std::string AccessibleName() const override { return FCaption; }

protected:
  void FontChanged() override;

private:
  void AdjustSize();

  std::string FCaption;
  bool FAutoSize = true;
};
