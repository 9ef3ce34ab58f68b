// What the fuzz targets share: the input taken apart field by field, and a scratch folder for
// store files, in memory where the machine has /dev/shm so that SQLite's flushes cost nothing.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

// Fields read from the front of the input; past its end every field is zero or empty.
class TFuzzInput {
public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : Rest(reinterpret_cast<const char*>(data), size) {}

  template <class T>
  T Take() {
    T value{};
    const std::size_t n = std::min(sizeof value, Rest.size());
    std::memcpy(&value, Rest.data(), n);
    Rest.remove_prefix(n);
    return value;
  }
  std::string_view TakeText(std::size_t size) {
    const std::string_view text = Rest.substr(0, size);
    Rest.remove_prefix(text.size());
    return text;
  }
  std::string_view TakeRest() { return TakeText(Rest.size()); }
  bool Empty() const { return Rest.empty(); }

private:
  std::string_view Rest;
};

// An empty folder of this process's own, emptied again at every call.
inline std::string EmptyScratchFolder() {
  const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  static const std::filesystem::path folder = base / ("blinkshot-fuzz-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}
