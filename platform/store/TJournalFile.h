// A small file of text lines beside the store, for what could not be written into the store yet.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Every change replaces the whole file at once (a new file, flushed to disk, renamed over the
// old one), so a crash leaves either the old lines or the new ones. Changes take a lock that
// every running copy shares, "<file>.lock", so two copies never drop each other's lines. Like
// the store, the files are the owner's only and a link in their place is never followed.
class TJournalFile {
public:
  explicit TJournalFile(std::string path);

  // The lines, in the order they were added; none when the file is missing, is not a regular
  // file of this user, or is larger than any journal the program writes.
  std::vector<std::string> Read() const;
  // Adds the lines that are not in the file yet, in their order. False when it could not be
  // written; the file is then as it was.
  bool Add(const std::vector<std::string>& lines);
  // Removes the lines that are in the file; the file goes when no line is left.
  bool Remove(const std::vector<std::string>& lines);

  const std::string& Path() const { return FPath; }

private:
  bool Change(const std::function<void(std::vector<std::string>&)>& change);

  std::string FPath;
};
