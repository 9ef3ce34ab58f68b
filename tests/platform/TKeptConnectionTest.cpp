// The store keeps its last connection open between operations. Whatever anyone does to the files
// meanwhile (writes, moves, deletes, links), the next operation must see the files as they are.
#include "platform/store/TKeptConnection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/TRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

class TKeptConnectionTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  const std::string StorePath = Folder.Path() + "/registry.db";

  // The kept connection belongs to the process, not to the fixture, so it is dropped here.
  // Otherwise it would outlast the test's folder and reach the next test.
  void TearDown() override { TKeptConnection::Drop(); }

  // Writes through a store object that closes at once, leaving its connection kept.
  void Write(const std::string& path, const std::string& name, std::int32_t value) {
    TRegistry store(path);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(store.OpenKey("Scores", true));
    store.WriteInteger(name, value);
  }
  // Opens without creating the key, so a store that has lost it answers "(no key)", which differs
  // from a key with no values.
  std::vector<std::string> Names(const std::string& path) {
    TRegistry store(path);
    if (!store.OpenKey("Scores", false)) return {"(no key)"};
    return store.GetValueNames();
  }
  // The files the store's paths name now, as the store checks them.
  static TStoreFiles FilesOf(const std::string& path) {
    TStoreFiles files;
    // The order matters: each suffix fills the entry of Ids with the same index.
    const char* const suffixes[] = {"", "-wal", "-shm"};
    for (std::size_t i = 0; i < files.Ids.size(); ++i) {
      struct stat status {};
      // lstat looks at the link itself, so a link never passes for the file it points to. Device
      // and inode tell a new file from an old one at the same path; a missing file leaves its
      // entry as it was made.
      if (lstat((path + suffixes[i]).c_str(), &status) == 0) files.Ids[i] = {status.st_dev, status.st_ino};
    }
    return files;
  }
  // The names one pass over the key's values visits, in order.
  static std::vector<std::string> Visited(TRegistry& store) {
    std::vector<std::string> names;
    store.VisitIntegers([&](std::string_view name, const TRegistry::TIntegerRead&) { names.emplace_back(name); });
    // Sorted, so the tests do not depend on the order in which the pass happens to visit the
    // values.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::int32_t Read(const std::string& path, const std::string& name) {
    TRegistry store(path);
    EXPECT_TRUE(store.OpenKey("Scores", false));
    return store.ReadInteger(name);
  }
};

TEST_F(TKeptConnectionTest, SeesWhatOtherProcessesWroteMeanwhile) {
  Write(StorePath, "a", 1);
  // Writes from a process of its own while this one keeps its connection. The data is given in hex
  // with the low byte first, so "02000000" reads back as 2.
  ASSERT_EQ(RunTool("RawValues", {"put", StorePath, "Scores", "b", "4", "02000000"}).ExitCode, 0);
  EXPECT_EQ(Names(StorePath), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Read(StorePath, "b"), 2);

  // A child of this process is never handed the parent's connection, though the files are the
  // same; it opens its own and leaves the parent's alone.
  TKeptStatements statements;
  // Take hands over the connection together with its prepared statements, so they can be looked
  // at. They must go back with Keep before the fork, or the child would find nothing kept and its
  // check would prove nothing.
  sqlite3* kept = TKeptConnection::Take(StorePath, FilesOf(StorePath), statements);
  ASSERT_NE(kept, nullptr) << "no connection kept to check with";
  EXPECT_NE(statements.KeyLookup, nullptr) << "the key lookup is prepared again at every opening";
  TKeptConnection::Keep(kept, StorePath, FilesOf(StorePath), std::move(statements));
  const pid_t child = fork();
  // The child reports through its exit code: 2 if it was given the parent's connection, 1 if its
  // write threw or failed a check, 0 if all went well. It leaves by _exit so that no destructors
  // run, which would take away the folder the parent still uses.
  if (child == 0) {
    TKeptStatements childStatements;
    if (TKeptConnection::Take(StorePath, FilesOf(StorePath), childStatements) != nullptr) _exit(2);
    try {
      Write(StorePath, "c", 3);
    } catch (...) {
      _exit(1);
    }
    // A failed check is recorded only in the child's own memory, so it has to be turned into an
    // exit code for the parent to see it.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Zero means a normal exit with code 0; a child ended by a signal gives another value.
  EXPECT_EQ(status, 0);
  // The parent's connection must still work after the child has opened and closed its own, and
  // must see the child's "c".
  Write(StorePath, "d", 4);
  EXPECT_EQ(Names(StorePath), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The pass over a key's values stays prepared with the kept connection: each pass still sees the
// store as it is then, whoever changed it, however they changed it and however the last pass
// ended.
TEST_F(TKeptConnectionTest, TheKeptPassOverTheValuesSeesTheStoreAsItIsNow) {
  Write(StorePath, "a", 1);
  {
    // The inner block closes the store after one pass, which leaves the connection kept with its
    // pass prepared.
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey("Scores", false));
    EXPECT_EQ(Visited(store), (std::vector<std::string>{"a"}));
  }
  TKeptStatements statements;
  sqlite3* kept = TKeptConnection::Take(StorePath, FilesOf(StorePath), statements);
  ASSERT_NE(kept, nullptr) << "no connection kept to check with";
  EXPECT_NE(statements.ValueScan, nullptr) << "the pass is prepared again at every reading";
  // Given back, so that the cases below run on this same prepared pass and not on a fresh one.
  TKeptConnection::Keep(kept, StorePath, FilesOf(StorePath), std::move(statements));

  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> namesAfter;
  };
  // The cases build on each other: the second still expects the "b" of the first.
  const Case cases[] = {
      {"another process wrote",
       [&] { ASSERT_EQ(RunTool("RawValues", {"put", StorePath, "Scores", "b", "4", "02000000"}).ExitCode, 0); },
       {"a", "b"}},
      {"another connection changed the schema and wrote",
       [&] {
         // A second connection in this process, outside the store's knowledge. The new index
         // changes the schema, which makes statements prepared earlier stale for SQLite, so the
         // kept pass has to be prepared anew before it can find "c".
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open_v2(StorePath.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(other,
                                "CREATE INDEX values_by_type ON reg_values (type);"
                                "INSERT INTO reg_values (key_id, name, type, data)"
                                " SELECT id, 'c', 4, x'03000000' FROM reg_keys WHERE path = 'Scores'",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(other);
       },
       {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    TRegistry store(StorePath);
    ASSERT_TRUE(store.OpenKey("Scores", false));
    EXPECT_EQ(Visited(store), c.namesAfter);
  }

  // A pass its reader cut short, on the same store object, then another process's write.
  TRegistry store(StorePath);
  ASSERT_TRUE(store.OpenKey("Scores", false));
  // The exception leaves the pass halfway through its rows. A scan that was not reset would hold
  // on to its view of the store, and the pass after the next write would miss "d".
  EXPECT_THROW(store.VisitIntegers([](std::string_view, const TRegistry::TIntegerRead&) { throw std::runtime_error("enough"); }),
               std::runtime_error);
  ASSERT_EQ(RunTool("RawValues", {"put", StorePath, "Scores", "d", "4", "04000000"}).ExitCode, 0);
  EXPECT_EQ(Visited(store), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TKeptConnectionTest, FilesChangedUnderTheKeptConnectionAreOpenedAfresh) {
  const std::string aside = Folder.Path() + "/aside.db";
  // Results are not checked, because the journal files need not exist at the moment of the move.
  const auto moveAll = [&](const std::string& to) {
    for (const char* suffix : {"", "-wal", "-shm"})
      std::rename((StorePath + suffix).c_str(), (to + suffix).c_str());
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> namesAfter;
  };
  const std::string other = Folder.Path() + "/other.db";
  const auto removeAll = [&](const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
  };
  // Each case gives what a fresh opening should find. With the files gone there is no key; without
  // the "-shm" index the data is still there, so "a" stays; after the exchange only the other
  // store's "x" may appear.
  const Case cases[] = {
      {"moved aside with its journal", [&] { moveAll(aside); }, {"(no key)"}},
      {"deleted with its journal", [&] { removeAll(StorePath); }, {"(no key)"}},
      {"its journal index removed", [&] { unlink((StorePath + "-shm").c_str()); }, {"a"}},
      {"replaced by another program's store",
       [&] {
         ASSERT_EQ(RunTool("RawValues", {"put", other, "Scores", "x", "4", "09000000"}).ExitCode, 0);
         // The old files go first, all three, so that no journal of the old store is left beside
         // the new database.
         moveAll(aside);
         for (const char* suffix : {"", "-wal", "-shm"})
           std::rename((other + suffix).c_str(), (StorePath + suffix).c_str());
       },
       {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(StorePath, "a", 1);
    c.change();
    EXPECT_EQ(Names(StorePath), c.namesAfter);
    // The files were moved, not lost, so what was written before must be readable at the new
    // place.
    if (std::string(c.name).starts_with("moved")) {
      EXPECT_EQ(Read(aside, "a"), 1);
    }
    // Dropped before the files are removed, so that the next case starts with neither a connection
    // nor files from this one.
    TKeptConnection::Drop();
    for (const std::string& path : {StorePath, aside, other}) removeAll(path);
  }
}

TEST_F(TKeptConnectionTest, ALinkPlantedUnderTheKeptConnectionIsNotFollowed) {
  const std::string other = Folder.Path() + "/other.db";
  Write(other, "theirs", 7);
  // Lets go of the other store, so that the connection kept from here on is the one to StorePath.
  TKeptConnection::Drop();
  Write(StorePath, "a", 1);
  // Removes only the names; the kept connection still has the old files open when the link takes
  // their place.
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((StorePath + suffix).c_str());
  ASSERT_EQ(symlink(other.c_str(), StorePath.c_str()), 0);

  TRegistry store(StorePath);
  // Asked to create the key, and still refused: neither the kept connection nor the link's target
  // may serve this path.
  EXPECT_FALSE(store.OpenKey("Scores", true));
  // The other store, opened by its real path, holds just its own value, so nothing was written
  // through the link.
  EXPECT_EQ(Names(other), (std::vector<std::string>{"theirs"}));
}

}  // namespace
