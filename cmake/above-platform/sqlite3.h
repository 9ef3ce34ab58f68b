// Seen instead of the real sqlite3.h by every file above platform/: the store file is reached
// only through TRegistry.
#error "SQLite is the registry store's own business; use platform/TRegistry.h"
