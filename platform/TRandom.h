// The program's random generator: a linear congruential generator with a 32-bit seed.
#pragma once

#include <cstdint>

extern std::uint32_t RandSeed;

// Reseeds from the host's high-resolution counter.
void Randomize();
// A uniform whole number from 0 to range - 1; 0 when range is 0 or less.
int Random(int range);
