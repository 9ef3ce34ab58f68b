/*
 * Files and folders are judged by type, owner and write bits, and the verdict is a reason string
 * in which empty means accepted. The looking path uses lstat and opens nothing, while the opening
 * path checks the folder, opens the file and then judges the descriptor. Both share the same two
 * refusal tests, so a rule changed there holds for both.
 */
#include "platform/store/FileGate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Group write counts too: mode 0664 leaves 0020 under this mask and is refused, while 0644 leaves
// 0 and passes.
constexpr mode_t WritableByOthers = S_IWGRP | S_IWOTH;

// "store.db" gives ".", "/store.db" gives "/" and "/a/store.db" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string FileRefusal(const struct stat& status, uid_t user) {
  // Only a status from lstat can show a link; one from fstat describes the opened file itself.
  if (S_ISLNK(status.st_mode)) return "it is a link";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if (status.st_uid != user) return "it belongs to another user";
  if ((status.st_mode & WritableByOthers) != 0) return "other users may write it";
  return "";
}

std::string FolderRefusal(const std::string& path, uid_t user) {
  const std::string folder = FolderOf(path);
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) return folder + ": " + std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return "its folder " + folder + " is a link";
  if (!S_ISDIR(status.st_mode)) return "its folder " + folder + " is not a folder";
  if (status.st_uid != user) return "its folder " + folder + " belongs to another user";
  if ((status.st_mode & WritableByOthers) != 0) return "other users may write its folder " + folder;
  return "";
}

TGate LookThroughGate(const std::string& path, uid_t user, struct stat& status, std::string& reason) {
  // A refused folder returns before status is filled in, so the caller may read status only after
  // Passed.
  reason = FolderRefusal(path, user);
  if (!reason.empty()) return TGate::Refused;
  return LookThroughGateBeside(path, user, status, reason);
}

TGate LookThroughGateBeside(const std::string& path, uid_t user, struct stat& status, std::string& reason) {
  reason.clear();
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return TGate::Missing;
    reason = std::strerror(errno);
    return TGate::Refused;
  }
  reason = FileRefusal(status, user);
  return reason.empty() ? TGate::Passed : TGate::Refused;
}

int OpenThroughGate(const std::string& path, int flags, mode_t mode, std::string& reason) {
  const uid_t user = geteuid();
  reason = FolderRefusal(path, user);
  if (!reason.empty()) return -1;
  const int file = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (file < 0) {
    // O_NOFOLLOW fails a link with ELOOP, which would say nothing to the player.
    reason = errno == ELOOP ? "it is a link" : (errno == ENOENT && (flags & O_CREAT) == 0 ? "" : std::strerror(errno));
    return -1;
  }
  struct stat status {};
  // Asking the descriptor rather than the path judges the very file that was opened, even if the
  // name has since been given to another.
  reason = fstat(file, &status) == 0 ? FileRefusal(status, user) : std::strerror(errno);
  if (reason.empty()) return file;
  close(file);
  return -1;
}
