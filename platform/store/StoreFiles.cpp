#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Creates the folder and every missing folder above it, readable by the owner only: the store
// says when the player played, which is nobody else's business. The store's own folder must be
// a real folder: a link planted in its place would lead the store into someone else's files.
bool CreateFolders(const std::string& folder) {
  struct stat existing {};
  if (lstat(folder.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return true;
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) return true;
  errno = S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR;
  return false;
}

// Makes a file readable by others the owner's only, as a store made by an older version or
// copied in may be. The file is opened without following a link, so a link swapped in after the
// check changes nothing elsewhere.
bool Tighten(const std::string& path, const struct stat& checked) {
  const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  const bool same = fstat(file, &status) == 0 && status.st_dev == checked.st_dev && status.st_ino == checked.st_ino;
  const bool done = same && fchmod(file, status.st_mode & 0700) == 0;
  close(file);
  if (!same) errno = EPERM;
  return done;
}

// Creates a missing store file, the owner's only; false when another process made it first.
bool CreateNew(const std::string& path) {
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  close(file);
  return true;
}

// True when path is a regular file of user, reached without following a link; such a file is
// also made the owner's only. id tells which file it was.
bool IsOurFile(const std::string& path, uid_t user, TStoreFiles::TFileId& id) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  if (S_ISLNK(status.st_mode)) {
    errno = ELOOP;
    return false;
  }
  if (!S_ISREG(status.st_mode) || status.st_uid != user) {
    // A file this user may not even read says so first.
    if (S_ISDIR(status.st_mode) || ::access(path.c_str(), R_OK) == 0) errno = EPERM;
    return false;
  }
  if ((status.st_mode & 077) != 0 && !Tighten(path, status)) return false;
  id = {status.st_dev, status.st_ino};
  return true;
}

}  // namespace

std::string SystemReason() { return errno == EPERM ? "not a regular file of this user" : std::strerror(errno); }

// The files are looked at, not opened: closing any descriptor of a file drops every lock this
// process holds on it, and a connection still open on the store holds its journal index by one.
// Another process then takes the index for unused and clears it under the connection.
bool AreOurFiles(const std::string& path, int access, bool create, TStoreFiles& files) {
  files = {};
  // Asked once for the three files: each question is a system call.
  const uid_t user = geteuid();
  bool ours = IsOurFile(path, user, files.Ids[0]);
  // Made here unless another process made it first; either way it is looked at again.
  if (!ours && create && errno == ENOENT && (CreateNew(path) || errno == EEXIST)) ours = IsOurFile(path, user, files.Ids[0]);
  if (!ours) return false;
  if (::access(path.c_str(), access == O_RDWR ? R_OK | W_OK : R_OK) != 0) return false;
  const char* const journals[] = {"-wal", "-shm"};
  for (std::size_t i = 0; i < 2; ++i)
    if (!IsOurFile(path + journals[i], user, files.Ids[i + 1]) && errno != ENOENT) return false;
  return true;
}

bool CreateStoreFile(const std::string& path, TStoreFiles& files) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !CreateFolders(path.substr(0, slash))) return false;
  return AreOurFiles(path, O_RDWR, true, files);
}
