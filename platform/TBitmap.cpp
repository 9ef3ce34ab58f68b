#include "platform/TBitmap.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t HugePage = 2 * 1024 * 1024;

// The bytes rounded up to whole huge pages, when that wastes at most an eighth of them; zero
// for storage that is better made of ordinary pages.
std::size_t HugeSize(std::size_t bytes) {
  const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
  return bytes >= HugePage / 2 && rounded - bytes <= bytes / 8 ? rounded : 0;
}

}  // namespace

void* AllocatePixels(std::size_t bytes) {
  const std::size_t size = HugeSize(bytes);
  if (size == 0) return ::operator new(bytes);
  // A huge page must start on a huge page boundary: map one more and cut off what lies outside.
  void* mapped = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::size_t tail = start + HugePage - aligned; tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  // Only a hint: without huge pages the storage is made of ordinary ones.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void FreePixels(void* pixels, std::size_t bytes) {
  const std::size_t size = HugeSize(bytes);
  if (size == 0) {
    ::operator delete(pixels);
    return;
  }
  munmap(pixels, size);
}
