/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction, reporting no failure to clean up.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "blinkshot-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder in " + pattern);
  FPath = pattern;
}

TTempFolder::~TTempFolder() {
  // Tests take permissions away to provoke failures; give them back so everything can go.
  namespace fs = std::filesystem;
  std::error_code error;
  fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, error);
  for (fs::recursive_directory_iterator entry(FPath, error), end; !error && entry != end; entry.increment(error)) {
    // The next increment enters this folder, so it must be readable by then.
    if (entry->is_directory(error)) fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(FPath, error);
}
