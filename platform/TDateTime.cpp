#include "platform/TDateTime.h"

#include "platform/TApplication.h"
#include "platform/THost.h"

// The clock is the host's: the desktop's own, or the test host's virtual one.
TDateTime Now() { return Application->Host().LocalDateTime(); }

std::int64_t GetTickCount64() { return Application->Host().NowMs(); }
