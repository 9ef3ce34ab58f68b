// A damaged store: told apart from a busy or missing one, moved aside with its journal, and
// what can still be read of it copied into a fresh store.
#pragma once

#include <optional>
#include <string>

struct TDateTime;
struct TSalvage;
struct sqlite3;

// What is wrong with a store: its pages, when SQLite finds it corrupt or not a database; only
// an index, whose entries disagree with its table; or nothing. A store that is busy, locked,
// read-only or missing is not damaged, and the check does not wait for a busy one. Files that
// do not pass the file gate are not opened at all; reason then says why.
enum class TDamage { None, Indexes, Pages };
TDamage FindDamage(const std::string& path, std::string& reason);
// Whether a result of SQLite says that the store's pages or indexes are damaged.
bool IsDamage(int result);
// Rebuilds the indexes of the store at path, or of an open read-write connection's, from their
// tables: SQLITE_OK, or why not. It fails with SQLITE_CONSTRAINT when the table holds two rows
// of one name that the index should have kept apart.
int RebuildIndexes(const std::string& path);
int RebuildIndexes(sqlite3* database);
// Whether the failure of a rebuild shows damage, rather than a store that is only busy,
// read-only or on a full disk.
bool ShowsDamage(int rebuild);
// Moves the store and its journal files to a new name beside it; the journal goes along, as it
// may hold the newest scores and would otherwise be read into the fresh store. An earlier store
// moved aside in the same second is never overwritten. The new name, or why there is none.
TSalvage MoveAside(const std::string& path, const TDateTime& now);
// Copies every readable value whose key is known from the damaged store into a fresh one, in
// one transaction.
bool CopySalvage(const std::string& damagedPath, const std::string& freshPath);
