// Any file in the store's place, as the program meets it: the check for damage at start, which
// may move it aside and salvage it, then the score graph's open, list, read and drawing.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "platform/TDateTime.h"
#include "platform/services/FontSetup.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/StoredGraph.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureHeadlessGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = EmptyScratchFolder() + "/registry.db";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  TRegistry store(path);
  store.SetBusyTimeout(0);
  store.SalvageIfDamaged(TDateTime{2026, 1, 2, 3, 4, 5, 6});
  DrawStoredGraph(store);
  return 0;
}
