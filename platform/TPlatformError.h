// The one error type: a failing platform operation throws it with a message the player can read.
#pragma once

#include <stdexcept>
#include <string>

class TPlatformError : public std::runtime_error {
public:
  explicit TPlatformError(const std::string& message) : std::runtime_error(message) {}
};
