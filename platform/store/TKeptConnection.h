// The store's idle connection, kept open between the store operations of this process: opening
// the file, mapping its shared index and reading its schema cost more than the graph's whole
// paint, and the graph reads the store afresh at every paint. Used by the registry store only.
#pragma once

#include <memory>
#include <string>

#include "platform/store/StoreFiles.h"
#include "platform/store/TStatement.h"

// The statements kept prepared with a connection, each made at its first use: the key lookup of
// every opening and the pass over a key's values that the graph makes at every paint where the
// store changed. Preparing them cost a tenth of the graph screen's repaint and a sixth of a paint
// of a few scores. SQLite prepares a kept statement again by itself when the schema changed.
struct TKeptStatements {
  std::unique_ptr<TStatement> KeyLookup;
  std::unique_ptr<TStatement> ValueScan;

  bool Holds(const sqlite3_stmt* handle) const;
};

class TKeptConnection {
public:
  // The kept connection when it was opened on path in this process and path still names the
  // same files; the caller owns it then. Otherwise the kept one is closed and nothing returned:
  // a store moved, replaced or stripped of its journal by anyone must be opened afresh.
  // statements are then those kept with it.
  static sqlite3* Take(const std::string& path, const TStoreFiles& files, TKeptStatements& statements);
  // Keeps an idle connection to path, opened when path named files, in place of any kept before,
  // with its statements, reset so that none holds a read of the store. A connection inside a
  // transaction or with any other statement alive is closed instead.
  static void Keep(sqlite3* database, const std::string& path, const TStoreFiles& files, TKeptStatements statements);
  // Closes the kept connection: before the store's files are moved.
  static void Drop();
};
