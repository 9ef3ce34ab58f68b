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

  void PaintTo(TCanvas& canvas) override;

private:
  std::vector<std::string> FLines;
};
