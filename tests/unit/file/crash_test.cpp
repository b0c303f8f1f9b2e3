// Killed at any moment while writing, vell leaves the file whole: the old
// text or the new one, never a mix, and nothing but a plainly temporary
// file beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "file/save.h"
#include "support.h"

namespace vell::file {
namespace {

using testing::Names;
using testing::ReadBytes;
using testing::TempDir;

std::vector<std::string> textOf(char c, int lines) {
  return std::vector<std::string>(static_cast<std::size_t>(lines), std::string(40, c));
}

std::string bytesOf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(KillDuringWrite, FileIsAlwaysOneWholeText) {
  TempDir dir;
  const std::string path = dir / "f";
  // Different sizes, so a mix of the two could not pass for either.
  const std::vector<std::string> a = textOf('a', 100000);
  const std::vector<std::string> b = textOf('b', 80000);
  const std::string aBytes = bytesOf(a);
  const std::string bBytes = bytesOf(b);
  testing::WriteBytes(path, aBytes);

  // Kills spread over a few writes' time.
  auto start = std::chrono::steady_clock::now();
  {
    core::VectorLines lines(b);
    ASSERT_TRUE(Save(path, lines, Format{}, SaveOptions{true, std::nullopt, {}}).Ok);
  }
  const auto oneWrite = std::chrono::steady_clock::now() - start;
  auto spread = std::chrono::duration_cast<std::chrono::microseconds>(oneWrite).count() * 3 + 1000;

  const std::regex tempName(R"(\.f\.vell-tmp-[a-z0-9]{8})");
  std::mt19937 random(12345);
  int sawA = 0, sawB = 0, leftovers = 0, iterations = 0;
  start = std::chrono::steady_clock::now();
  // Until both texts were seen too (on a loaded machine a child may be
  // slower than the write measured here: then the kills come later).
  while ((iterations < 400 || sawA == 0 || sawB == 0) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(sawA > 0 && sawB > 0 ? 4 : 30)) {
    ++iterations;
    if (iterations % 50 == 0 && sawA == 0) spread *= 2;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      core::VectorLines la(a), lb(b);
      for (int i = 0;; ++i) Save(path, i % 2 ? lb : la, Format{}, SaveOptions{true, std::nullopt, {}});
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(spread)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));

    std::optional<std::string> now = ReadBytes(path);
    ASSERT_TRUE(now) << "the file is gone after iteration " << iterations;
    ASSERT_TRUE(*now == aBytes || *now == bBytes)
        << "a mixed or partial file of " << now->size() << " bytes after iteration " << iterations;
    (*now == aBytes ? sawA : sawB)++;
    for (const std::string& name : Names(dir.Path())) {
      if (name == "f") continue;
      ASSERT_TRUE(std::regex_match(name, tempName)) << "unexpected file " << name;
      ++leftovers;
      ::unlink((dir / name).c_str());
    }
  }
  ::testing::Test::RecordProperty("iterations", iterations);
  ::testing::Test::RecordProperty("leftover_temporaries", leftovers);
  // Both texts were seen, so kills did land between writes as well as
  // before the first one finished.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);
}

// A file written in place (here: one with another hard link, and no
// journal) is torn by a kill in the middle of the write; the new text is
// then whole in the recovery copy made before the first byte was
// written. Whatever the moment, the text being written can be got back.
TEST(KillDuringWrite, InPlaceTheNewTextCanAlwaysBeGotBack) {
  TempDir dir;
  const std::string path = dir / "f";
  const std::vector<std::string> a = textOf('a', 100000);
  const std::vector<std::string> b = textOf('b', 80000);
  const std::string aBytes = bytesOf(a);
  const std::string bBytes = bytesOf(b);
  testing::WriteBytes(path, aBytes);
  ASSERT_EQ(0, ::link(path.c_str(), (dir / "g").c_str()));

  auto start = std::chrono::steady_clock::now();
  {
    core::VectorLines lines(b);
    ASSERT_TRUE(Save(path, lines, Format{}, SaveOptions{true, std::nullopt, {}}).Ok);
  }
  const auto oneWrite = std::chrono::steady_clock::now() - start;
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(oneWrite).count() * 3 + 1000;

  const std::regex copyName(R"(f\.vell-recovery(-[0-9]+)?)");
  std::mt19937 random(54321);
  int torn = 0, whole = 0, iterations = 0;
  start = std::chrono::steady_clock::now();
  while (iterations < 300 && std::chrono::steady_clock::now() - start < std::chrono::seconds(4)) {
    ++iterations;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      core::VectorLines la(a), lb(b);
      for (int i = 0;; ++i) Save(path, i % 2 ? lb : la, Format{}, SaveOptions{true, std::nullopt, {}});
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(spread)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));

    std::optional<std::string> now = ReadBytes(path);
    ASSERT_TRUE(now) << "the file is gone after iteration " << iterations;
    std::vector<std::string> copies;
    for (const std::string& name : Names(dir.Path())) {
      if (name == "f" || name == "g") continue;
      ASSERT_TRUE(std::regex_match(name, copyName)) << "unexpected file " << name;
      copies.push_back(name);
    }
    const bool isWhole = *now == aBytes || *now == bBytes;
    if (!isWhole) {
      ++torn;
      // Written from the start: its first byte says which text it was.
      ASSERT_FALSE(now->empty()) << "iteration " << iterations;
      const std::string& wanted = (*now)[0] == 'a' ? aBytes : bBytes;
      bool found = false;
      std::string seen;  // for the message
      for (const std::string& c : copies) {
        const auto bytes = ReadBytes(dir / c);
        found = found || bytes == wanted;
        seen += " " + c + " of " + std::to_string(bytes ? bytes->size() : 0) + " bytes";
      }
      ASSERT_TRUE(found) << "a torn file of " << now->size() << " bytes and no copy of the text being written, "
                         << "iteration " << iterations << "; copies:" << seen << ";";
      // Got back, as a user would: the next round starts from a whole file.
      testing::WriteBytes(path, wanted);
    } else {
      ++whole;
    }
    for (const std::string& c : copies) {
      const auto bytes = ReadBytes(dir / c);
      ASSERT_TRUE(bytes == aBytes || bytes == bBytes) << "a partial copy " << c;
      ::unlink((dir / c).c_str());
    }
  }
  ::testing::Test::RecordProperty("iterations", iterations);
  ::testing::Test::RecordProperty("torn", torn);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace vell::file
