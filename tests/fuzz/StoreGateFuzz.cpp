// Real file kinds in the places of the store's files, picked by the input: a regular file, a
// FIFO, a folder, a link, a file of another user (when run as root), with any permissions, and
// the folder's own permissions. Whatever is there, the start's check for damage, a write and the
// graph end, and the file a link points at is never touched.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/FontSetup.h"
#include "platform/TDateTime.h"
#include "platform/TPlatformError.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/StoredGraph.h"

namespace {

enum class TKind : std::uint8_t { Missing, Regular, Fifo, Folder, Link, LinkToNowhere, OtherUsers, Count };

constexpr uid_t Nobody = 65534;
constexpr const char* TheirText = "someone else's file\n";

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Plant(const std::string& path, TKind kind, mode_t mode, std::string_view content, const std::string& theirs) {
  switch (kind) {
    case TKind::Missing: return;
    case TKind::Regular:
    case TKind::OtherUsers:
      std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
      chmod(path.c_str(), mode);
      if (kind == TKind::OtherUsers && geteuid() == 0 && chown(path.c_str(), Nobody, Nobody) != 0) std::abort();
      return;
    case TKind::Fifo: mkfifo(path.c_str(), mode); return;
    case TKind::Folder: mkdir(path.c_str(), mode | 0700); return;
    case TKind::Link: symlink(theirs.c_str(), path.c_str()); return;
    case TKind::LinkToNowhere: symlink((theirs + ".made").c_str(), path.c_str()); return;
    case TKind::Count: return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnsureHeadlessGui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput input(data, size);
  const std::string scratch = EmptyScratchFolder();
  const std::string theirs = scratch + "/theirs.db";
  std::ofstream(theirs) << TheirText;
  const std::string folder = scratch + "/blinkshot";
  const std::string path = folder + "/registry.db";
  mkdir(folder.c_str(), 0700);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const auto kind = static_cast<TKind>(input.Take<std::uint8_t>() % static_cast<std::uint8_t>(TKind::Count));
    const mode_t mode = input.Take<std::uint16_t>() & 0777;
    Plant(path + suffix, kind, mode, input.TakeText(input.Take<std::uint16_t>() % 8192), theirs);
  }
  chmod(folder.c_str(), (input.Take<std::uint16_t>() & 0777) | 0700);

  TRegistry store(path);
  store.SetBusyTimeout(0);
  store.SalvageIfDamaged(TDateTime{2026, 1, 2, 3, 4, 5, 6});
  try {
    store.OpenKey("SOFTWARE\\QZ\\Blinkshot", true);
    store.WriteString("", "/opt/blinkshot");
  } catch (const TPlatformError&) {
    // Refused or unwritable: the store said why.
  }
  DrawStoredGraph(store);
  store.CloseKey();
  if (FileBytes(theirs) != TheirText || std::filesystem::exists(theirs + ".made")) std::abort();
  return 0;
}
