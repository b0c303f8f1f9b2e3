// A buffer over a file of ten million lines as read holds it in little
// more than the file's size, and editing a line of it copies no other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/buffer.h"
#include "core/change_log.h"
#include "file/loaded_text.h"
#include "unit/file/support.h"
#include "unit/sanitized.h"

namespace vell {
namespace {

constexpr std::int64_t kLines = 10'000'000;
constexpr std::size_t kLineBytes = 44;  // and a line break

using testsupport::kSanitized;

// Line i: its number, then filler, so each line is told apart.
void writeLine(char* at, std::int64_t i) {
  std::memset(at, 'a' + static_cast<int>(i % 26), kLineBytes);
  for (int d = 9; d >= 0; --d, i /= 10) at[d] = static_cast<char>('0' + i % 10);
  at[10] = ' ';
  at[kLineBytes] = '\n';
}

std::string lineText(std::int64_t i) {
  std::string s(kLineBytes + 1, '\0');
  writeLine(s.data(), i);
  s.pop_back();
  return s;
}

// The kernel's figure for this process, in kB.
std::int64_t statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
  }
  return -1;
}

core::NewLines moved(std::string line) {
  core::NewLines l;
  l.Moved.push_back(std::move(line));
  return l;
}

TEST(TenMillionLineBuffer, HoldsTheFileInLittleMoreThanItsSizeAndEditsCopyNothingElse) {
  const std::int64_t fileBytes = kLines * static_cast<std::int64_t>(kLineBytes + 1);
  // In a child, so the peak resident memory measured is this test's alone.
  file::testing::ChildResult child = file::testing::RunInChild(
      [&] {
        std::ostringstream out;
        {
          std::ofstream clear("/proc/self/clear_refs");
          clear << "5";  // reset the peak to the present
        }
        const std::int64_t before = statusKb("VmRSS:");
        file::MallocBlock block = file::AllocateBlock(static_cast<std::size_t>(fileBytes));
        if (!block) return std::string("no memory for the text");
        for (std::int64_t i = 0; i < kLines; ++i) writeLine(block.get() + i * (kLineBytes + 1), i);
        std::shared_ptr<const file::LoadedText> text =
            file::LoadedText::Adopt(std::move(block), static_cast<std::size_t>(fileBytes));
        if (!text) return std::string("no memory for the index");

        // Summing the lengths here, and told them (as the disk layer can).
        const auto t0 = std::chrono::steady_clock::now();
        const std::int64_t summed = core::Buffer(text).Bytes();
        const auto t1 = std::chrono::steady_clock::now();
        core::Buffer b(text, kLines * static_cast<std::int64_t>(kLineBytes));
        const auto t2 = std::chrono::steady_clock::now();
        out << "lines " << b.LineCount() << " bytes " << summed << "\n";
        for (std::int64_t i : {std::int64_t{0}, kLines / 3, kLines - 1}) {
          if (b.Line(i) != lineText(i)) out << "line " << i << " wrong\n";
        }
        // A line in the middle typed into a thousand times, one above it
        // replaced, the first deleted and one added at the end, the log
        // read after each as the editor does after each key.
        core::ChangeLog changes(b);
        auto edit = [&b, &changes](std::int64_t first, std::int64_t n, core::NewLines lines) {
          b.Replace(first, n, std::move(lines));
          return !changes.Take().empty();
        };
        bool logged = true;
        const std::int64_t mid = kLines / 2;
        std::string typed(b.Line(mid));
        for (int k = 0; k < 1000; ++k) {
          typed += 'x';
          logged &= edit(mid, 1, moved(typed));
        }
        logged &= edit(mid - 1, 1, moved("above"));
        logged &= edit(0, 1, {});
        logged &= edit(b.LineCount(), 0, moved("last"));
        if (!logged) out << "a change not logged\n";
        // Every line but those is still the text as read, byte for byte
        // the same memory.
        std::int64_t copied = 0;
        for (std::int64_t i = 0; i + 1 < b.LineCount(); ++i) {
          const std::int64_t was = i + 1;
          if (was == mid || was == mid - 1) continue;
          copied += b.Line(i).data() != text->Line(was).data();
        }
        out << "copied " << copied << "\n";
        if (b.Line(mid - 2) != "above" || b.Line(mid - 1) != typed || b.Line(b.LineCount() - 1) != "last") {
          out << "edits wrong\n";
        }
        const std::int64_t peak = statusKb("VmHWM:");
        out << "grew_kb " << (peak - before) << "\n";
        auto us = [](auto d) { return static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count()); };
        std::fprintf(stderr, "buffer made in %lld us summing its bytes, %lld us told them; memory %lld kB for %lld kB of text\n",
                     us(t1 - t0), us(t2 - t1),
                     static_cast<long long>(peak - before), static_cast<long long>(fileBytes / 1024));
        return out.str();
      },
      false, 120);
  ASSERT_EQ(0, child.Signal) << child.Out;
  std::istringstream in(child.Out);
  std::string word;
  std::int64_t lines = 0, bytes = 0, copied = -1, grewKb = 0;
  in >> word >> lines >> word >> bytes >> word >> copied >> word >> grewKb;
  EXPECT_EQ(lines, kLines) << child.Out;
  EXPECT_EQ(bytes, kLines * static_cast<std::int64_t>(kLineBytes)) << child.Out;
  EXPECT_EQ(std::string::npos, child.Out.find("wrong")) << child.Out;
  EXPECT_EQ(std::string::npos, child.Out.find("no ")) << child.Out;
  EXPECT_EQ(std::string::npos, child.Out.find("not logged")) << child.Out;
  EXPECT_EQ(copied, 0) << child.Out;
  if (!kSanitized) {
    EXPECT_LE(grewKb * 1024, fileBytes * 115 / 100) << child.Out;
  }
}

}  // namespace
}  // namespace vell
