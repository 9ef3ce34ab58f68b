// The one check every file of the store passes before anything opens it: the database, its -wal
// and -shm, the journal, its lock and a moved-aside copy. Run as root, a link or a file planted
// by another user once made the program write into that user's files, and a FIFO in place of
// the store hung the start for good.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// What the gate found at a path.
enum class TGate { Passed, Missing, Refused };

// user is this process's effective user, geteuid(), asked once for all the files of one check:
// the graph checks the store's files at every paint, and asking for each cost a system call.

// Why a file of this status may not be opened, or empty when it may: it must be a regular file
// of user's that nobody else may write.
std::string FileRefusal(const struct stat& status, uid_t user);
// Why the folder that holds path may not hold the store's files, or empty when it may: a real
// folder of user's that nobody else may write. Whoever may write the folder could swap any file
// in it for one of their own between our check and our open.
std::string FolderRefusal(const std::string& path, uid_t user);
// Looks at path and its folder without opening anything: a connection to the store loses its
// locks when this process closes any other descriptor of the same file. status is path's own,
// never a link's target; reason says why a file was refused.
TGate LookThroughGate(const std::string& path, uid_t user, struct stat& status, std::string& reason);
// As LookThroughGate, for a file in the folder that was just looked at for another file: the
// store's journals, next to the store.
TGate LookThroughGateBeside(const std::string& path, uid_t user, struct stat& status, std::string& reason);
// Opens path with flags, never through a link and never waiting on a FIFO, and keeps it open
// only when the file it reached passes the gate. -1 with the reason otherwise; reason is empty
// when only a file opened without O_CREAT was missing.
int OpenThroughGate(const std::string& path, int flags, mode_t mode, std::string& reason);
