/*
 * Cuts the input at maxBytes first and escapes afterwards, so the result can be longer than
 * maxBytes.
 */
#include "platform/store/TerminalText.h"

#include <cstdio>

std::string TerminalText(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  for (const char c : text.substr(0, maxBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // Holds four characters and the terminating zero: byte 0x1B becomes \x1B.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return text.size() > maxBytes ? shown + "..." : shown;
}
