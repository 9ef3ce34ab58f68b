#include "platform/store/TJournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

bool IsOurRegularFile(int file, off_t maxBytes) {
  struct stat status {};
  return fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
         status.st_size <= maxBytes;
}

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
bool Replace(const std::string& path, const std::vector<std::string>& lines) {
  if (lines.empty()) {
    const bool removed = unlink(path.c_str()) == 0 || errno == ENOENT;
    SyncFolderOf(path);
    return removed;
  }
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // Only the holder of the lock writes the new file, so one name serves; whatever is there,
  // a link planted or a file left by a crash, goes first.
  const std::string fresh = path + ".new";
  unlink(fresh.c_str());
  const TFile file(open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.Handle < 0) return false;
  const bool written = WriteAll(file.Handle, text) && fsync(file.Handle) == 0 && rename(fresh.c_str(), path.c_str()) == 0;
  if (!written) unlink(fresh.c_str());
  SyncFolderOf(path);
  return written;
}

}  // namespace

TJournalFile::TJournalFile(std::string path) : FPath(std::move(path)) {}

std::vector<std::string> TJournalFile::Read() const {
  const TFile file(open(FPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.Handle < 0 || !IsOurRegularFile(file.Handle, MaxJournalBytes)) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(file.Handle, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || text.size() + static_cast<std::size_t>(got) > MaxJournalBytes) return {};
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return SplitLines(text);
}

bool TJournalFile::Add(const std::vector<std::string>& lines) {
  return Change([&](std::vector<std::string>& kept) {
    for (const std::string& line : lines)
      if (std::find(kept.begin(), kept.end(), line) == kept.end()) kept.push_back(line);
  });
}

bool TJournalFile::Remove(const std::vector<std::string>& lines) {
  return Change([&](std::vector<std::string>& kept) {
    std::erase_if(kept, [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); });
  });
}

// The lock is held only for reading and replacing a small file, so waiting for it is short; a
// copy that dies holding it lets go with its last breath.
bool TJournalFile::Change(const std::function<void(std::vector<std::string>&)>& change) {
  if (FPath.empty()) return false;
  const TFile lock(open((FPath + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (lock.Handle < 0 || !IsOurRegularFile(lock.Handle, 0)) return false;
  while (flock(lock.Handle, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  std::vector<std::string> lines = Read();
  const std::vector<std::string> before = lines;
  change(lines);
  return lines == before || Replace(FPath, lines);
}
