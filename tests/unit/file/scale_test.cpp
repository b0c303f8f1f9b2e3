// Ten million lines: loaded in memory barely above the file's size, with
// every line where it should be, and written back byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "file/open.h"
#include "file/save.h"
#include "support.h"
#include "unit/sanitized.h"

namespace vell::file {
namespace {

using testing::TempDir;

// Generates a large file whose lines can be recomputed from their numbers, then loads and saves it
// in a child process that measures its own memory. The child returns its findings as text: the
// line count, a note for each sampled line that is wrong, the growth in kB and a note if the save
// failed. The parent parses that text, checks the growth against a limit and compares the two
// files on disk block by block.
constexpr std::int64_t kLines = 10'000'000;
constexpr int kLineBytes = 44;  // and a line break

// Line i: its number, then filler, so each line is told apart.
std::string lineText(std::int64_t i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%010lld ", static_cast<long long>(i));
  std::string s = buf;
  s.resize(kLineBytes, static_cast<char>('a' + i % 26));
  return s;
}

int WriteAllForTest(int fd, const std::string& bytes) {
  // One write may take fewer bytes than asked for, so the loop goes on from where the last one
  // stopped.
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Returns void because ASSERT_ macros leave the function without a value.
void writeTenMillionLines(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string chunk;
  for (std::int64_t i = 0; i < kLines; ++i) {
    chunk += lineText(i);
    chunk += '\n';
    // At 45 bytes a line a chunk goes out after 23,302 lines, just past 1 MiB. The second
    // condition writes the shorter remainder after the last line.
    if (chunk.size() >= (1 << 20) || i + 1 == kLines) {
      ASSERT_EQ(0, WriteAllForTest(fd, chunk));
      chunk.clear();
    }
  }
  ::close(fd);
}

// The kernel's figure for this process, in kB.
std::int64_t statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // rfind from position 0 matches only at the start of the line. stoll skips the blanks after
    // the field name and stops before the unit.
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
  }
  return -1;
}

bool sameFiles(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::string ba(1 << 20, '\0'), bb(1 << 20, '\0');
  for (;;) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    // The last block is usually short, so the counts are compared first; files of different length
    // differ here at the latest.
    if (fa.gcount() != fb.gcount()) return false;
    if (ba.compare(0, static_cast<std::size_t>(fa.gcount()), bb, 0, static_cast<std::size_t>(fb.gcount())) != 0) {
      return false;
    }
    // Nothing read from either file means both ended after equal blocks.
    if (fa.gcount() == 0) return true;
  }
}

using testsupport::kSanitized;

TEST(TenMillionLines, LoadedInLittleMoreThanItsSizeAndWrittenBackExactly) {
  TempDir dir;
  const std::string path = dir / "big";
  const std::string copy = dir / "copy";
  writeTenMillionLines(path);
  const std::int64_t fileBytes = kLines * (kLineBytes + 1);

  // In a child, so the peak resident memory measured is the load's alone.
  testing::ChildResult child = testing::RunInChild(
      [&] {
        std::ostringstream out;
        {
          // The inner block closes the stream, which sends the "5" to the kernel before the memory
          // figures are read.
          std::ofstream clear("/proc/self/clear_refs");
          clear << "5";  // reset the peak to the present
        }
        const std::int64_t before = statusKb("VmRSS:");
        auto t0 = std::chrono::steady_clock::now();
        LoadResult l = Load(path, std::int64_t{1} << 30, 32);
        auto t1 = std::chrono::steady_clock::now();
        // Taken before the lines are sampled and saved, so their memory does not count towards the
        // load's peak.
        const std::int64_t peak = statusKb("VmHWM:");
        if (l.Status != LoadStatus::Loaded) return "not loaded: " + l.Message;
        const LoadedText& t = *l.Text;
        out << "lines " << t.LineCount() << "\n";
        for (std::int64_t i : {std::int64_t{0}, std::int64_t{1}, kLines / 2 + 7, kLines - 1}) {
          if (t.Line(i) != lineText(i)) out << "line " << i << " wrong\n";
        }
        out << "grew_kb " << (peak - before) << "\n";
        auto t2 = std::chrono::steady_clock::now();
        SaveResult s = Save(copy, t, l.Format, SaveOptions{});
        auto t3 = std::chrono::steady_clock::now();
        if (!s.Ok) out << "save failed: " << s.Message << "\n";
        auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
        // Timings go to stderr, outside the returned text, and no check depends on them.
        std::fprintf(stderr, "load %lld ms, save (with fsync) %lld ms, memory %lld kB for %lld kB of file\n",
                     static_cast<long long>(ms(t1 - t0)), static_cast<long long>(ms(t3 - t2)),
                     static_cast<long long>(peak - before), static_cast<long long>(fileBytes / 1024));
        return out.str();
      },
      false, 120);
  ASSERT_EQ(0, child.Signal);
  std::istringstream in(child.Out);
  std::string word;
  // If the child reports "not loaded", parsing fails at the first number and lines stays 0, so the
  // count check fails and prints the child's message.
  std::int64_t lines = 0, grewKb = 0;
  in >> word >> lines >> word >> grewKb;
  EXPECT_EQ(kLines, lines) << child.Out;
  EXPECT_EQ(std::string::npos, child.Out.find("wrong")) << child.Out;
  EXPECT_EQ(std::string::npos, child.Out.find("failed")) << child.Out;
  // Sanitizers use memory of their own, so the limit holds only without them. Text and index take
  // 450,000,000 + 40,000,000 bytes of the 495,000,000 allowed, which leaves 5,000,000 for
  // everything else.
  if (!kSanitized) {
    // The file plus 4 bytes a line is 1.09 times the size; the editor's
    // whole budget is 1.15.
    EXPECT_LE(grewKb * 1024, fileBytes * 110 / 100) << grewKb << " kB";
  }
  EXPECT_TRUE(sameFiles(path, copy));
}

}  // namespace
}  // namespace vell::file
