// Reads and writes store rows directly, as another program could: tests use it to see the bytes
// the store writes, and how the store reads data of any type and size that it never wrote.
//   RawValues put FILE KEY NAME TYPE HEXDATA   (creates the key through the store first)
//   RawValues putsql FILE KEY NAME TYPE EXPR   the same with data from an SQL expression, such
//                                              as 7, '7' or zeroblob(1000000)
//   RawValues putmisplaced FILE KEY NAME TYPE HEXDATA
//                                              as put, but by a program whose idea of the names'
//                                              order is backwards, as a broken collation or a
//                                              stray write to an index page leaves it: the
//                                              table and its index of names then disagree
//   RawValues deletebehindindex FILE KEY NAME  deletes the value from the table but not from its
//                                              index of names, which then holds an entry for a
//                                              row that is gone
//   RawValues get FILE KEY NAME                prints "TYPE HEXDATA"
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/TRegistry.h"

namespace {

std::string HexToBytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string BytesToHex(const unsigned char* bytes, int size) {
  std::string hex;
  char digits[3];
  for (int i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    hex += digits;
  }
  return hex;
}

// The names' order backwards, ignoring case as the store's own order does.
int CompareBackwards(void*, int sizeA, const void* a, int sizeB, const void* b) {
  const int common = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(sizeA, sizeB));
  return common != 0 ? -common : sizeB - sizeA;
}

// No two names the same, so that an index entry to be deleted with its row is never found.
int CompareNeverEqual(void*, int sizeA, const void* a, int sizeB, const void* b) {
  const int common = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(sizeA, sizeB));
  return common != 0 ? common : (sizeA != sizeB ? sizeA - sizeB : -1);
}

enum class TOrder { Store, Backwards, NeverEqual };

// Runs sql with the key path as ?1 and the value name as ?2, then the further text and blob
// arguments; true when it finished, with each result row's type and data printed.
bool Run(const std::string& file, const char* sql, char** keyAndName, int type, const std::string& data,
         TOrder order = TOrder::Store) {
  sqlite3* database = nullptr;
  sqlite3_stmt* statement = nullptr;
  bool done = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              (order == TOrder::Store ||
               sqlite3_create_collation(database, "NOCASE", SQLITE_UTF8, nullptr,
                                        order == TOrder::Backwards ? CompareBackwards : CompareNeverEqual) == SQLITE_OK) &&
              // SQLite reports an index entry it cannot find when deleting, except with this on.
              (order == TOrder::Store ||
               sqlite3_exec(database, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr) == SQLITE_OK) &&
              sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK;
  if (done) {
    sqlite3_bind_text(statement, 1, keyAndName[0], -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, keyAndName[1], -1, SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(statement) > 2) sqlite3_bind_int(statement, 3, type);
    if (sqlite3_bind_parameter_count(statement) > 3)
      sqlite3_bind_blob(statement, 4, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
      std::printf("%d %s\n", sqlite3_column_int(statement, 0), BytesToHex(bytes, sqlite3_column_bytes(statement, 1)).c_str());
    }
    done = step == SQLITE_DONE;
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "put" && argc == 7) {
    if (!TRegistry(argv[2]).OpenKey(argv[3], true)) return 1;
    return Run(argv[2],
               "INSERT OR REPLACE INTO reg_values (key_id, name, type, data)"
               " SELECT id, ?2, ?3, ?4 FROM reg_keys WHERE path = ?1",
               argv + 3, std::atoi(argv[5]), HexToBytes(argv[6]))
               ? 0
               : 1;
  }
  if (mode == "putmisplaced" && argc == 7) {
    if (!TRegistry(argv[2]).OpenKey(argv[3], true)) return 1;
    return Run(argv[2],
               // The key is found by a scan: its index is in the store's order.
               "INSERT INTO reg_values (key_id, name, type, data)"
               " SELECT id, ?2, ?3, ?4 FROM reg_keys NOT INDEXED WHERE path = ?1 COLLATE BINARY",
               argv + 3, std::atoi(argv[5]), HexToBytes(argv[6]), TOrder::Backwards)
               ? 0
               : 1;
  }
  if (mode == "deletebehindindex" && argc == 5) {
    return Run(argv[2],
               "DELETE FROM reg_values WHERE rowid = (SELECT reg_values.rowid FROM reg_values NOT INDEXED"
               " JOIN reg_keys NOT INDEXED ON reg_keys.id = key_id"
               " WHERE path = ?1 COLLATE BINARY AND name = ?2 COLLATE BINARY)",
               argv + 3, 0, "", TOrder::NeverEqual)
               ? 0
               : 1;
  }
  if (mode == "putsql" && argc == 7) {
    if (!TRegistry(argv[2]).OpenKey(argv[3], true)) return 1;
    const std::string sql = "INSERT OR REPLACE INTO reg_values (key_id, name, type, data)"
                            " SELECT id, ?2, ?3, " + std::string(argv[6]) + " FROM reg_keys WHERE path = ?1";
    return Run(argv[2], sql.c_str(), argv + 3, std::atoi(argv[5]), "") ? 0 : 1;
  }
  if (mode == "get" && argc == 5) {
    return Run(argv[2],
               "SELECT type, data FROM reg_values JOIN reg_keys ON reg_keys.id = key_id"
               " WHERE path = ?1 AND name = ?2",
               argv + 3, 0, "")
               ? 0
               : 1;
  }
  std::fprintf(stderr,
               "usage: RawValues put[misplaced] FILE KEY NAME TYPE HEXDATA | RawValues putsql FILE KEY NAME TYPE EXPR |"
               " RawValues deletebehindindex FILE KEY NAME |"
               " RawValues get FILE KEY NAME\n");
  return 2;
}
