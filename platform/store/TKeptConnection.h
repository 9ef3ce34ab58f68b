// The store's idle connection, kept open between the store operations of this process: opening
// the file, mapping its shared index and reading its schema cost more than the graph's whole
// paint, and the graph reads the store afresh at every paint. Used by the registry store only.
#pragma once

#include <memory>
#include <string>

#include "platform/store/StoreFiles.h"
#include "platform/store/TStatement.h"

class TKeptConnection {
public:
  // The kept connection when it was opened on path in this process and path still names the
  // same files; the caller owns it then. Otherwise the kept one is closed and nothing returned:
  // a store moved, replaced or stripped of its journal by anyone must be opened afresh.
  // keyLookup is then the key lookup kept with it, if any.
  static sqlite3* Take(const std::string& path, const TStoreFiles& files, std::unique_ptr<TStatement>& keyLookup);
  // Keeps an idle connection to path, opened when path named files, in place of any kept before,
  // with its key lookup statement, if any. A connection inside a transaction or with any other
  // statement alive is closed instead.
  static void Keep(sqlite3* database, const std::string& path, const TStoreFiles& files,
                   std::unique_ptr<TStatement> keyLookup);
  // Closes the kept connection: before the store's files are moved.
  static void Drop();
};
