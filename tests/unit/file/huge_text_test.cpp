// A text past 4 GiB: line ends are kept as 32 bits plus the rare high
// part, so lines on either side of each 4 GiB mark must come out whole.
// Needs 4.5 GiB of memory, so it runs only when VELL_FILE_HUGE_TEST is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "file/loaded_text.h"

namespace vell::file {
namespace {

TEST(HugeText, LinesAcrossTheFourGibMark) {
  if (std::getenv("VELL_FILE_HUGE_TEST") == nullptr) GTEST_SKIP() << "set VELL_FILE_HUGE_TEST=1 to run";
  constexpr std::size_t k4G = std::size_t{1} << 32;
  const std::size_t size = k4G + (std::size_t{1} << 29);
  MallocBlock block = AllocateBlock(size);
  ASSERT_TRUE(block);
  char* d = block.get();
  std::memset(d, 'x', size);
  // Breaks just before, at, and after the mark, and one line wholly past it.
  const std::size_t breaks[] = {10, k4G - 2, k4G - 1, k4G, k4G + 5, k4G + 100};
  for (std::size_t b : breaks) d[b] = '\n';
  d[k4G + 99] = 'y';
  auto text = LoadedText::Adopt(std::move(block), size);
  ASSERT_TRUE(text);
  ASSERT_EQ(7, text->LineCount());
  const std::size_t want[] = {10, k4G - 2 - 11, 0, 0, 4, 94, size - k4G - 101};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(want[i], text->Line(i).size()) << i;
  EXPECT_EQ(text->Bytes().data() + k4G + 6, text->Line(5).data());
  EXPECT_EQ('y', text->Line(5).back());
  EXPECT_EQ(text->Bytes().data() + k4G + 101, text->Line(6).data());
  EXPECT_FALSE(text->Format().FinalNewline);
}

}  // namespace
}  // namespace vell::file
