// One prepared statement of the store's database, finalized when it goes out of scope.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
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
  bool IsBlob(int column) const { return sqlite3_column_type(Handle, column) == SQLITE_BLOB; }
  // The bytes of a blob; null for null, and for an empty blob, which IsBlob tells apart.
  const char* BlobBytes(int column) const { return static_cast<const char*>(sqlite3_column_blob(Handle, column)); }
  std::size_t Bytes(int column) const { return static_cast<std::size_t>(sqlite3_column_bytes(Handle, column)); }
  // The views are valid until the next step.
  std::string_view TextView(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Handle, column));
    return {text == nullptr ? "" : text, Bytes(column)};
  }
  std::string_view BlobView(int column) const {
    const char* bytes = BlobBytes(column);
    return {bytes == nullptr ? "" : bytes, Bytes(column)};
  }
  std::string Text(int column) const { return std::string(TextView(column)); }
  std::string Blob(int column) const { return std::string(BlobView(column)); }

private:
  sqlite3_stmt* Handle = nullptr;
  int Prepare = SQLITE_OK;
};
