// The platform's table of system colours, by index.
#pragma once

#include "platform/TTypes.h"

// The plain 0x00BBGGRR value of system colour index; 0 for an index the table lacks.
TColor SystemColorValue(int index);
