// The blocks of memory a text as read lives in: from std::malloc, so that
// they can grow and shrink with realloc (which moves the pages of a large
// block rather than copying its bytes), and left untouched until written.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace vell::file {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBlock = std::unique_ptr<char, FreeDeleter>;

// A block of size bytes (at least 1), its pages left untouched and, when
// large, advised to be huge pages: in this kind of machine a byte written
// into a fresh 4 KiB page costs several times one written into a 2 MiB
// page, and hundreds of megabytes of 4 KiB page faults cost more than
// reading them. Null when memory is short.
MallocBlock AllocateBlock(std::size_t size);

// Grows or shrinks block to size bytes (at least 1), advising the new
// whole huge pages as AllocateBlock does. False, with block as it was,
// when memory is short.
bool ResizeBlock(MallocBlock& block, std::size_t size);

}  // namespace vell::file
