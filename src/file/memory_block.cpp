#include "file/memory_block.h"

#include <sys/mman.h>

#include <cstdint>

namespace vell::file {

namespace {

constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;

// The whole huge pages inside the block; the advice is only advice, so
// its failure changes nothing.
void adviseHuge(char* block, std::size_t size) {
  if (size < 4 * kHuge) return;
  auto begin = (reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) & ~(kHuge - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

MallocBlock AllocateBlock(std::size_t size) {
  MallocBlock block(static_cast<char*>(std::malloc(size == 0 ? 1 : size)));
  if (block) adviseHuge(block.get(), size);
  return block;
}

bool ResizeBlock(MallocBlock& block, std::size_t size) {
  char* moved = static_cast<char*>(std::realloc(block.get(), size == 0 ? 1 : size));
  if (moved == nullptr) return false;
  (void)block.release();
  block.reset(moved);
  adviseHuge(moved, size);
  return true;
}

}  // namespace vell::file
