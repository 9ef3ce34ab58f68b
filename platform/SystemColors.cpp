// The system colours of a stock light desktop theme, so that the classic look is the same on
// every machine and in every test.
#include "platform/SystemColors.h"

#include <array>

namespace {

// 0x00BBGGRR by index; index 25 has no colour on the desktops we imitate, so it reads 0.
constexpr std::array<TColor, 31> SystemColorTable = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,  // 0..7
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,  // 8..15
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,  // 16..23
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,            // 24..30
};

}  // namespace

TColor SystemColorValue(int index) {
  if (index < 0 || index >= static_cast<int>(SystemColorTable.size())) return 0;
  return SystemColorTable[static_cast<std::size_t>(index)];
}
