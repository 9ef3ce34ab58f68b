// A read-only text box: the lines wrap at word boundaries; there are no scroll bars.
#pragma once

#include <string>
#include <vector>

#include "platform/TControl.h"

class TMemo : public TControl {
public:
  explicit TMemo(TComponent* owner);

  const std::vector<std::string>& Lines() const { return FLines; }
  void SetLines(std::vector<std::string> lines);
  // The lines joined by line breaks.
  std::string Text() const;

  void PaintTo(TCanvas& canvas) override;
  // Read-only text, named by all of its text.
  std::string AccessibleName() const override { return Text(); }

private:
  std::vector<std::string> FLines;
};
