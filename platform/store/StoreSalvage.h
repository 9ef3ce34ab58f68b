// A damaged store: told apart from a busy or missing one, moved aside with its journal, and
// what can still be read of it copied into a fresh store.
#pragma once

#include <optional>
#include <string>

struct TDateTime;

// True only when SQLite says the store is corrupt or not a database. A store that is busy, locked,
// read-only or missing is not damaged, and the check does not wait for a busy one.
bool IsDamaged(const std::string& path);
// Moves the store and its journal files to a new name beside it; the journal goes along, as it
// may hold the newest scores and would otherwise be read into the fresh store. An earlier store
// moved aside in the same second is never overwritten. The new name, or nothing.
std::optional<std::string> MoveAside(const std::string& path, const TDateTime& now);
// Copies every readable value whose key is known from the damaged store into a fresh one, in
// one transaction.
bool CopySalvage(const std::string& damagedPath, const std::string& freshPath);
