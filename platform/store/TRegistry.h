// The per-user registry store: keys and typed values kept in one SQLite file, which the program
// keeps in the user's data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/TPlatformError.h"

struct TDateTime;
struct TKey;
class TStatement;
enum class TOnConflict;

// A write that failed only because another process held the store's write lock for longer than
// the busy timeout: the same message as any failed write, but the data can be written later.
class TStoreBusy : public TPlatformError {
public:
  using TPlatformError::TPlatformError;
};

// What became of a damaged store: moved aside to a new name, with what could still be read saved
// into a fresh store in its place, or left where it is, and why.
struct TSalvage {
  std::optional<std::string> MovedTo;
  std::string Why;  // when it could not be moved: one of the sentences below, or the system's reason
};
inline constexpr const char* AsideNamesTaken = MarkedForTranslation("every name for a copy beside it is taken");

// A store that an operation found damaged beyond rebuilding its indexes, and what became of it,
// as at the start. The message is that of the failed operation.
class TStoreDamaged : public TPlatformError {
public:
  TStoreDamaged(const char* sentence, const std::string& subject, TSalvage salvage)
      : TPlatformError(sentence, subject), Salvage(std::move(salvage)) {}
  TSalvage Salvage;
};

// What the store's failures say, with the value's or the key's name in place of %s.
inline constexpr const char* SetDataFailed = MarkedForTranslation("Failed to set data for '%s'");
inline constexpr const char* GetDataFailed = MarkedForTranslation("Failed to get data for '%s'");
inline constexpr const char* InvalidDataType = MarkedForTranslation("Invalid data type for '%s'");

// What opening a key found: the key open, no such key or store to read (no failure: it has no
// values), the store busy with another process, or a real failure, told on standard error by the
// first operation that needs the key.
enum class TKeyState : std::uint8_t { Opened, Missing, Busy, Failed };
struct TKeyOpening {
  TKeyState State = TKeyState::Failed;
  explicit operator bool() const { return State == TKeyState::Opened; }
};

class TRegistry {
public:
  // The store in that file; an empty path is a user without a home folder, and no key opens.
  explicit TRegistry(std::string databasePath);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // How long an operation waits for another process to finish its write; 5 s unless set.
  // The window's own writes use a short wait and keep what they could not write for later.
  void SetBusyTimeout(int milliseconds);
  // Failures are thrown without being told: for retries of a failure that has been told already.
  void SetQuiet();
  // Who hears of each failure before it is thrown, with the store's file (empty for a user
  // without a home folder), the message and the reason; the program tells the terminal. A busy
  // store is no failure to tell anyone about: the caller tries again later.
  using TFailureTeller = void (*)(const std::string& path, const std::string& message, const std::string& reason);
  static void SetFailureTeller(TFailureTeller tell);

  // Opens key (a path under the current user's root, joined by backslashes), creating it and
  // every missing key above it when canCreate is set.
  TKeyOpening OpenKey(const std::string& key, bool canCreate);
  // Opens an existing key for reading only, without creating or changing anything, so that a
  // store this user may not write can still be read. Writes then fail.
  TKeyOpening OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  // Whether the last OpenKey or OpenKeyReadOnly found the store busy or failed.
  bool IsUnreadable() const;
  // Throws "Failed to get data for '<key>'" for the key the last opening asked for, as a
  // TStoreBusy when the store was only busy.
  [[noreturn]] void ThrowUnreadable();

  // Writes replace any value of the same name; names ignore case. The default value is "".
  // A failed write throws "Failed to set data for '<name>'", as a TStoreBusy when the store was
  // only busy, also when it was busy at OpenKey.
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, std::int32_t value);
  // Writes value under name only when the key has no value of that name yet: a stored value is
  // never changed. Whether it was written; fails as WriteInteger does.
  bool AddInteger(const std::string& name, std::int32_t value);
  // Throws "Failed to get data for '<name>'" for data longer than 4 bytes and "Invalid data
  // type for '<name>'" for a value that is not a 32-bit integer.
  std::int32_t ReadInteger(const std::string& name);
  // The names of the open key's values, in the order of ListsBefore; none when no key is open.
  // A store that cannot be read to the end of the list throws "Failed to get data for '<key>'".
  std::vector<std::string> GetValueNames();

  // What the store held when the open key was opened. Two marks are equal only when nothing
  // changed the store in between, through any connection of this process or another; a store
  // opened on another connection gives another mark. Nothing when no key is open.
  struct TChangeMark {
    std::uint64_t ConnectionsOpened = 0;  // in this process, by then
    const void* Connection = nullptr;
    std::uint32_t DataVersion = 0;  // changes with every commit to the file, whoever made it
    friend bool operator==(const TChangeMark&, const TChangeMark&) = default;
  };
  std::optional<TChangeMark> ChangeMark() const;

  // A value as ReadInteger takes it: the integer, or what keeps it from being one.
  struct TIntegerRead {
    enum class TFault : std::uint8_t { None, NotShortData, NotInteger };
    std::int32_t Value = 0;
    TFault Fault = TFault::None;
    int Type = 0;  // the type the value is stored with
  };
  using TIntegerVisitor = std::function<void(std::string_view name, const TIntegerRead& read)>;
  // Calls visit for each of the open key's values, in no particular order, with the value read
  // as ReadInteger would read it, in one pass that keeps nothing: name is only valid during the
  // call. Nothing when no key is open; a store that cannot be read to the end throws as
  // GetValueNames does, once the values before have been visited. Much quicker than listing and
  // reading by name when every value is wanted once.
  void VisitIntegers(const TIntegerVisitor& visit);
  // Throws the error that ReadInteger throws for a value under name that read as read.
  [[noreturn]] void ThrowReadError(std::string_view name, const TIntegerRead& read);
  // Whether GetValueNames lists name a before name b: ASCII letters compared without case, and
  // of two names that agree as far as the shorter goes, the shorter first.
  static bool ListsBefore(std::string_view a, std::string_view b);

  // Writes to the open key made while a transaction is alive take effect together at Commit,
  // or not at all: one that is destroyed uncommitted, or whose key closes first, is rolled
  // back. It takes the store's write lock at once, so what is read inside it stays true until
  // Commit. Failing to begin or commit throws "Failed to set data for '<key>'".
  class TTransaction {
  public:
    explicit TTransaction(TRegistry& store);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();

  private:
    void Run(const char* sql);

    TRegistry& Store;
    bool Open = false;
  };

  // An index that disagrees with its table is rebuilt, at the start and whenever an operation
  // finds the store corrupt; one that cannot be rebuilt makes the store damaged. A store that
  // SQLite finds corrupt or not a database, or whose index cannot be rebuilt, is moved aside,
  // with its journal, to "<file>.corrupt-YYYYMMDD-HHMMSS" (now), never deleted, and every value
  // that can still be read is copied into a fresh store in its place. What became of the
  // damaged store, or nothing when the store is sound, missing, busy or cannot be read at all.
  // Only a store whose files pass the file gate is looked at: anything else is not ours to move
  // or to read.
  std::optional<TSalvage> SalvageIfDamaged(const TDateTime& now);

  const std::string& Path() const;
  // The folder the current user's programs keep their data in,
  // ${XDG_DATA_HOME:-$HOME/.local/share}; empty when the user has no home folder.
  static std::string UserDataFolder();

private:
  // Whether the value was written: when keeping a stored one, none of that name was there.
  bool WriteValue(const std::string& name, int type, const std::string& data, TOnConflict onConflict);
  // Ends an opening: the key found, or the connection closed, keeping why.
  TKeyOpening FinishOpening(const std::string& key, const std::optional<TKey>& found, int result);
  // Calls visit for each row of the open key's values that sql (one parameter, the key) gives,
  // run by rows, which is prepared when there is none yet. When the store proves corrupt and its
  // indexes are rebuilt, restart, where given, undoes the rows visited and the rows are read again.
  void ReadValues(std::unique_ptr<TStatement>& rows, const std::string& sql, const TIntegerVisitor& visit,
                  const std::function<void()>& restart = {});
  // Whether result says that the store is corrupt and its indexes have now been rebuilt, so that
  // the failed statement may run again. When the rebuild shows the store damaged, it is moved
  // aside and salvaged, and TStoreDamaged thrown with the sentence about name.
  bool Repair(int result, const char* sentence, const std::string& name);
  // Moves the store aside and saves what can be read of it.
  TSalvage Salvage(const TDateTime& now);
  // Throws message, after one line on standard error with the store's path and the reason.
  // Throws the sentence, one of those below, about the value or key name.
  [[noreturn]] void Fail(const char* sentence, const std::string& name) const;

  // The store file, the open key's connection and what the last listing of it read.
  struct TState;
  std::unique_ptr<TState> State;
};
