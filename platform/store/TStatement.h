// One prepared statement of the store's database, finalized when it goes out of scope.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TStatement {
public:
  TStatement(sqlite3* database, const char* sql) : Prepare(sqlite3_prepare_v2(database, sql, -1, &Handle, nullptr)) {
    if (Prepare != SQLITE_OK) {
      sqlite3_finalize(Handle);
      Handle = nullptr;
    }
  }
  ~TStatement() { sqlite3_finalize(Handle); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  bool Prepared() const { return Handle != nullptr; }
  bool Is(const sqlite3_stmt* handle) const { return handle == Handle; }
  void Bind(int index, std::int64_t value) { sqlite3_bind_int64(Handle, index, value); }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(Handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(Handle, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  // Makes the statement ready to run again, with new bindings.
  void Reset() { sqlite3_reset(Handle); }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  // A statement that did not prepare answers with the reason, such as SQLITE_NOTADB.
  int Step() { return Handle == nullptr ? Prepare : sqlite3_step(Handle); }

  std::int64_t Integer(int column) const { return sqlite3_column_int64(Handle, column); }
  // Each of these takes its column's value with one call into the statement and reads it from
  // there: every call into the statement checks the statement and its connection again, and the
  // graph reads every score's columns at each paint. SQLite does not guard a value so taken
  // against other threads, and a statement here stays on its connection's one thread.
  // The views are valid until the next step.
  std::string_view TextView(int column) const {
    sqlite3_value* value = sqlite3_column_value(Handle, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text == nullptr ? "" : text, Size(value)};
  }
  // The bytes of any value, as SQLite gives them for a blob: the text of text and of a number,
  // nothing of null.
  std::string_view BlobView(int column) const { return BlobOnly(column).value_or(std::string_view{}); }
  // The bytes of a blob, an empty one too; nothing for null. For a column that holds only blobs
  // and nulls: a number or text comes back converted, as BlobView gives it.
  std::optional<std::string_view> BlobOnly(int column) const {
    sqlite3_value* value = sqlite3_column_value(Handle, column);
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
    if (bytes == nullptr && sqlite3_value_type(value) != SQLITE_BLOB) return std::nullopt;
    return std::string_view{bytes == nullptr ? "" : bytes, Size(value)};
  }
  std::string Text(int column) const { return std::string(TextView(column)); }
  std::string Blob(int column) const { return std::string(BlobView(column)); }

private:
  static std::size_t Size(sqlite3_value* value) { return static_cast<std::size_t>(sqlite3_value_bytes(value)); }

  sqlite3_stmt* Handle = nullptr;
  int Prepare = SQLITE_OK;
};
