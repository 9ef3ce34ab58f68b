// The store's files as the file system has them: checked to be this user's own regular files
// before SQLite opens them, and told apart by device and inode.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>

// Which files the store's path and its journal paths (-wal, -shm) named when they were checked:
// device and inode of each, zeros for one that did not exist.
struct TStoreFiles {
  struct TFileId {
    dev_t Device = 0;
    ino_t Inode = 0;
    friend bool operator==(const TFileId&, const TFileId&) = default;
  };
  std::array<TFileId, 3> Ids;
  friend bool operator==(const TStoreFiles&, const TStoreFiles&) = default;
};

// The system's reason for the last failure; a file that is not the user's own sets EPERM.
std::string SystemReason();

// True when the store file and those of its journal files that exist are this user's own regular
// files, reached without following a link: run as root, a planted link once made the program
// write into another user's store. The store must be readable, and writable for access O_RDWR;
// with create it is made when missing. files tells which files they were.
bool AreOurFiles(const std::string& path, int access, bool create, TStoreFiles& files);

// Makes the store file exist with owner-only permissions before SQLite opens it. SQLite gives
// its -wal and -shm files the permissions of the database file, so they follow.
bool CreateStoreFile(const std::string& path, TStoreFiles& files);
