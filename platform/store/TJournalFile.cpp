#include "platform/store/TJournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/store/FileGate.h"

namespace {

// A journal holds the scores of games that ended while the store was busy, some thirty bytes
// each; a larger file was not written by us and is not read.
constexpr off_t MaxJournalBytes = 1 << 20;

// The file's descriptor, closed when it goes out of scope.
class TFile {
public:
  explicit TFile(int handle) : Handle(handle) {}
  ~TFile() {
    if (Handle >= 0) close(Handle);
  }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Handle;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool WriteAll(int file, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = write(file, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The rename itself is only lasting once the folder is flushed too.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const TFile folder(open(slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash).c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Handle >= 0) fsync(folder.Handle);
}

// Writes lines to path through a new file renamed over it; none left removes the file.
bool Replace(const std::string& path, const std::vector<std::string>& lines, std::string& reason) {
  if (lines.empty()) {
    const bool removed = unlink(path.c_str()) == 0 || errno == ENOENT;
    if (!removed) reason = std::strerror(errno);
    SyncFolderOf(path);
    return removed;
  }
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // Only the holder of the lock writes the new file, so one name serves; whatever is there,
  // a link planted or a file left by a crash, goes first.
  const std::string fresh = path + ".new";
  unlink(fresh.c_str());
  const TFile file(OpenThroughGate(fresh, O_WRONLY | O_CREAT | O_EXCL, 0600, reason));
  if (file.Handle < 0) return false;
  const bool written = WriteAll(file.Handle, text) && fsync(file.Handle) == 0 && rename(fresh.c_str(), path.c_str()) == 0;
  if (!written) {
    reason = std::strerror(errno);
    unlink(fresh.c_str());
  }
  SyncFolderOf(path);
  return written;
}

// Whether path is a file that passes the gate, without opening it.
bool IsOurFile(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && FileRefusal(status, geteuid()).empty();
}

}  // namespace

TJournalFile::TJournalFile(std::string path) : FPath(std::move(path)) {}

std::vector<std::string> TJournalFile::Read() const {
  std::string reason;
  return ReadLines(reason).value_or(std::vector<std::string>{});
}

std::optional<std::vector<std::string>> TJournalFile::ReadLines(std::string& reason) const {
  const TFile file(OpenThroughGate(FPath, O_RDONLY, 0, reason));
  if (file.Handle < 0) {
    if (reason.empty()) return std::vector<std::string>{};  // none yet
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(file.Handle, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
    if (text.size() + static_cast<std::size_t>(got) > MaxJournalBytes) {
      reason = "it is larger than any journal the program writes";
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return SplitLines(text);
}

bool TJournalFile::Add(const std::vector<std::string>& lines) {
  return Change([&](std::vector<std::string>& kept) {
    std::unordered_set<std::string> there(kept.begin(), kept.end());
    for (const std::string& line : lines)
      if (there.insert(line).second) kept.push_back(line);
  });
}

bool TJournalFile::Remove(const std::vector<std::string>& lines) {
  const std::unordered_set<std::string> gone(lines.begin(), lines.end());
  return Change([&](std::vector<std::string>& kept) {
    std::erase_if(kept, [&](const std::string& line) { return gone.count(line) != 0; });
  });
}

// The lock is held only for reading and replacing a small file, so waiting for it is short; a
// copy that dies holding it lets go with its last breath. A link, a FIFO or another user's file
// in the journal's place holds nothing of ours and is replaced; a journal of ours that cannot be
// read is left as it is, as replacing it would lose what it holds.
bool TJournalFile::Change(const std::function<void(std::vector<std::string>&)>& change) {
  if (FPath.empty()) {
    FFailure = "the user has no home folder";
    return false;
  }
  const TFile lock(OpenThroughGate(FPath + ".lock", O_RDWR | O_CREAT, 0600, FFailure));
  if (lock.Handle < 0) {
    FFailure = FPath + ".lock: " + FFailure;
    return false;
  }
  while (flock(lock.Handle, LOCK_EX) != 0) {
    if (errno != EINTR) {
      FFailure = FPath + ".lock: " + std::strerror(errno);
      return false;
    }
  }
  std::optional<std::vector<std::string>> lines = ReadLines(FFailure);
  if (!lines && !IsOurFile(FPath)) lines.emplace();
  if (!lines) {
    FFailure = FPath + ": " + FFailure;
    return false;
  }
  const std::vector<std::string> before = *lines;
  change(*lines);
  if (*lines == before || Replace(FPath, *lines, FFailure)) return true;
  FFailure = FPath + ": " + FFailure;
  return false;
}
