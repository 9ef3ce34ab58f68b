#include "platform/TRandom.h"

#include "platform/TApplication.h"
#include "platform/THost.h"

std::uint32_t RandSeed = 0;

void Randomize() { RandSeed = static_cast<std::uint32_t>(Application->Host().HighResCounter()); }

int Random(int range) {
  if (range <= 0) return 0;
  // The classic linear congruential step; the high bits of the product scale it to the range
  // without the bias of a remainder.
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}
