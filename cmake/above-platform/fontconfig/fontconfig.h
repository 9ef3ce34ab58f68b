// Seen instead of the real fontconfig.h by every file above platform/: fonts are set up by the
// platform before the first form shows.
#error "Fontconfig is the platform's own business; use platform/FontSetup.h"
