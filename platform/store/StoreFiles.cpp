#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/FileGate.h"

namespace {

// Creates the folder and every missing folder above it, readable by the owner only: the store
// says when the player played, which is nobody else's business. Whether the store's own folder
// may hold the store is the gate's question.
bool CreateFolders(const std::string& folder, std::string& reason) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      reason = std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

// Makes a file readable by others the owner's only, as a store made by an older version or
// copied in may be. The file is opened without following a link, so a link swapped in after the
// check changes nothing elsewhere.
bool Tighten(const std::string& path, const struct stat& checked, std::string& reason) {
  const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat status {};
  const bool same = fstat(file, &status) == 0 && status.st_dev == checked.st_dev && status.st_ino == checked.st_ino;
  const bool done = same && fchmod(file, status.st_mode & 0700) == 0;
  reason = same ? std::strerror(errno) : "it was replaced while it was checked";
  close(file);
  return done;
}

// Creates a missing store file, the owner's only; false when another process made it first.
bool CreateNew(const std::string& path, std::string& reason) {
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (file < 0) {
    reason = std::strerror(errno);
    return errno == EEXIST;
  }
  close(file);
  return true;
}

// Whether path passes the gate, and is then made the owner's only; id tells which file it was.
// The folder is looked at only for the store itself: the graph opens the store at every paint,
// and looking at its folder again for each journal cost three more system calls each time.
TGate LookAtFile(const std::string& path, bool beside, uid_t user, TStoreFiles::TFileId& id, std::string& reason) {
  struct stat status {};
  const TGate gate =
      beside ? LookThroughGateBeside(path, user, status, reason) : LookThroughGate(path, user, status, reason);
  if (gate != TGate::Passed) return gate;
  if ((status.st_mode & 077) != 0 && !Tighten(path, status, reason)) return TGate::Refused;
  id = {status.st_dev, status.st_ino};
  return TGate::Passed;
}

}  // namespace

// The files are looked at, not opened: closing any descriptor of a file drops every lock this
// process holds on it, and a connection still open on the store holds its journal index by one.
// Another process then takes the index for unused and clears it under the connection.
bool AreOurFiles(const std::string& path, int access, bool create, TStoreFiles& files, std::string& reason) {
  files = {};
  const uid_t user = geteuid();
  TGate gate = LookAtFile(path, false, user, files.Ids[0], reason);
  // Made here unless another process made it first; either way it is looked at again.
  if (gate == TGate::Missing && create && CreateNew(path, reason))
    gate = LookAtFile(path, false, user, files.Ids[0], reason);
  if (gate == TGate::Missing && reason.empty()) reason = std::strerror(ENOENT);
  if (gate != TGate::Passed) return false;
  if (::access(path.c_str(), access == O_RDWR ? R_OK | W_OK : R_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  const char* const journals[] = {"-wal", "-shm"};
  for (std::size_t i = 0; i < 2; ++i) {
    if (LookAtFile(path + journals[i], true, user, files.Ids[i + 1], reason) == TGate::Refused) {
      reason = path + journals[i] + ": " + reason;
      return false;
    }
  }
  reason.clear();
  return true;
}

// The folder is nearly always there: it is only looked for when the files could not be, which
// spares the graph's repaint a system call.
bool CreateStoreFile(const std::string& path, TStoreFiles& files, std::string& reason) {
  if (AreOurFiles(path, O_RDWR, true, files, reason)) return true;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  const std::string folder = path.substr(0, slash);
  struct stat existing {};
  if (lstat(folder.c_str(), &existing) == 0) return false;
  return CreateFolders(folder, reason) && AreOurFiles(path, O_RDWR, true, files, reason);
}
