// A fresh folder for one test's files, removed with everything in it when the test ends.
#pragma once

#include <string>

class TTempFolder {
public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};
