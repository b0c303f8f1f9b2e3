// The journal of unsaved changes through the real binary in a
// pseudo-terminal: the editor killed (kill -9, a crash signal) at random
// moments while keys are typed and its text recovered with -r; recovery
// after the file on disk changed or went, with and without a snapshot;
// damaged journals; a second editor on the same file; the journal
// folder's and file's modes; a planted link; the prompt's four answers;
// and what each way of ending the run does with the journal.
//
// Every test keeps its journals in a state folder of its own, inside the
// folder of its files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "journal/format.h"
#include "journal/store.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// One edited file and the state folder its journal goes to.
struct Place {
  Folder Dir;
  std::string File = Dir / "notes.txt";
  std::string State = Dir / "state";

  std::string JournalDir() const { return State + "/vell"; }
  // The journal's path as the editor names it.
  std::string Journal() const { return JournalDir() + "/" + journal::JournalName(journal::CanonicalPath(File)); }
  // As messages show it.
  std::string Shown() const { return "\"" + File + "\""; }
};

// A wide terminal, so the long messages naming the file and the journal
// fit the command bar whole.
Options vellOn(const Place& p, std::vector<std::string> args = {}, int cols = 400, int rows = 24) {
  Options o;
  o.binary = VELL_BINARY;
  if (args.empty()) args.push_back(p.File);
  o.args = std::move(args);
  o.cols = cols;
  o.rows = rows;
  o.stdoutToPipe = true;
  o.stderrToPipe = true;
  o.stateHome = p.State;
  return o;
}

bool screenHas(const Session& s, const std::string& text) {
  for (const auto& row : s.ScreenText())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::string screenDump(const Session& s) {
  std::string out;
  for (const auto& row : s.ScreenText()) out += row + "\n";
  return out;
}

// A text row without its line number (numbers are on by default; no line
// in these tests begins with a blank).
std::string textAt(const Session& s, int row) {
  static const std::regex kGutter("^ *[0-9]+ *");
  return std::regex_replace(s.RowText(row), kGutter, "", std::regex_constants::format_first_only);
}

std::vector<std::string> textRows(const Session& s) {
  std::vector<std::string> rows;
  for (int r = 0; r < s.Rows(); ++r) rows.push_back(textAt(s, r));
  return rows;
}

// The first rows of the screen are these lines of text.
bool rowsAre(const Session& s, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (textAt(s, static_cast<int>(i)) != lines[i]) return false;
  return true;
}

void expectExit(Session& s, int code, const std::string& what = "") {
  const auto st = s.WaitExit();
  ASSERT_TRUE(st) << what;
  EXPECT_TRUE(st->exited) << what << ": killed by " << st->signal;
  EXPECT_EQ(st->code, code) << what;
}

// The frames of a journal file as its bytes lay them out, as far as they
// are whole: where each starts, where its payload starts, where it ends.
struct FrameAt {
  std::size_t Start = 0;
  std::size_t PayloadAt = 0;
  std::size_t End = 0;
  journal::FrameKind Kind = journal::FrameKind::Header;
};

std::vector<FrameAt> framesOf(const std::string& bytes) {
  std::vector<FrameAt> out;
  std::size_t pos = journal::kStartBytes;
  while (pos < bytes.size()) {
    std::size_t p = pos;
    const auto len = journal::ReadVarint(bytes, &p);
    if (!len || p >= bytes.size()) break;
    FrameAt f;
    f.Start = pos;
    f.Kind = static_cast<journal::FrameKind>(static_cast<unsigned char>(bytes[p]));
    f.PayloadAt = p + 1;
    f.End = f.PayloadAt + *len + 8;
    if (f.End > bytes.size()) break;
    out.push_back(f);
    pos = f.End;
  }
  return out;
}

bool hasSnapshot(const std::string& journalPath) {
  const auto bytes = readFile(journalPath);
  if (!bytes) return false;
  for (const FrameAt& f : framesOf(*bytes))
    if (f.Kind == journal::FrameKind::Snapshot) return true;
  return false;
}

// How many records follow the journal's header (or its snapshot).
std::size_t recordsIn(const Place& p) {
  const auto bytes = readFile(p.Journal());
  if (!bytes) return 0;
  std::size_t n = 0;
  for (const FrameAt& f : framesOf(*bytes)) {
    if (f.Kind == journal::FrameKind::Snapshot) n = 0;
    if (f.Kind == journal::FrameKind::Change || f.Kind == journal::FrameKind::Restore) ++n;
  }
  return n;
}

// Waits until the journal holds n records. Each is written just after the
// key that made it is handled, but not necessarily before the screen shows
// the change: the editor promises to keep what is 50 ms old, not what is
// shown an instant ago.
void waitRecords(Session& s, const Place& p, std::size_t n) {
  ASSERT_TRUE(s.WaitFor([&] { return recordsIn(p) >= n; }, 5s)) << recordsIn(p) << " records in " << p.Journal();
}

// Starts the editor on p.File, types each burst of keys and waits until
// the screen's first rows show what it should make and its record is in
// the journal, then kills it with SIGKILL.
void leaveJournal(const Place& p, const std::vector<std::pair<std::string, std::vector<std::string>>>& bursts) {
  Session s(vellOn(p));
  ASSERT_TRUE(s.WaitReady());
  std::size_t n = 0;
  for (const auto& burst : bursts) {
    s.TypeKeys(burst.first);
    ASSERT_TRUE(s.WaitFor([&] { return rowsAre(s, burst.second); })) << burst.first << "\n" << screenDump(s);
    waitRecords(s, p, ++n);
    if (::testing::Test::HasFatalFailure()) return;
  }
  s.Signal(SIGKILL);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  ASSERT_EQ(st->signal, SIGKILL);
}

// ---- killed at random moments while typing ---------------------------------------

// A scripted stream of typing: `o` opens a line below "base", then each
// burst is one line of words and enter, sent to the terminal in one write
// at random gaps of a few milliseconds.
class KilledWhileTyping : public ::testing::TestWithParam<int> {};

constexpr int kRuns = 30;
constexpr int kLines = 30;

std::string lineOf(int i, std::mt19937& rng) {
  static const char* const kWords[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  std::string line = "b" + std::to_string(1000 + i).substr(1);
  const int words = 1 + static_cast<int>(rng() % 6);
  for (int w = 0; w < words; ++w) line += std::string(" ") + kWords[rng() % 8];
  return line;
}

// The file :wq writes after the first k bursts.
std::string textAfter(int k, const std::vector<std::string>& lines) {
  if (k == 0) return "base\n";
  std::string out = "base\n";
  for (int i = 1; i < k; ++i) out += lines[static_cast<std::size_t>(i)] + "\n";
  return out + "\n";
}

TEST_P(KilledWhileTyping, RecoveryGivesAPrefixOfTheBurstsWithEveryOneShownBeforeTheKill) {
  const int sig = GetParam();
  for (int run = 0; run < kRuns; ++run) {
    const unsigned seed = 7919u * static_cast<unsigned>(run + 1) + static_cast<unsigned>(sig);
    std::mt19937 rng(seed);
    const std::string what = std::string(strsignal(sig)) + ", seed " + std::to_string(seed);
    std::vector<std::string> lines(kLines + 1);  // lines[0] unused: burst 0 is "o"
    std::vector<std::string> bursts{"o"};
    std::vector<Clock::duration> sendAt{Clock::duration::zero()};
    auto at = Clock::duration::zero();
    for (int i = 1; i <= kLines; ++i) {
      lines[static_cast<std::size_t>(i)] = lineOf(i, rng);
      bursts.push_back(lines[static_cast<std::size_t>(i)] + "\r");
      at += std::chrono::milliseconds(4 + rng() % 16);
      sendAt.push_back(at);
    }
    // From before the first key to a little after the last.
    const auto killAfter = std::chrono::milliseconds(rng() % 450);

    Place p;
    writeFile(p.File, "base\n");
    Clock::time_point killedAt;
    // When the screen first showed each burst's line, if it did.
    std::vector<std::optional<Clock::time_point>> shown(bursts.size());
    {
      Session s(vellOn(p, {}, 120, kLines + 10));
      ASSERT_TRUE(s.WaitReady()) << what;
      ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "base"; })) << what;
      const auto t0 = Clock::now();
      std::size_t next = 0;
      auto look = [&] {
        const auto now = Clock::now();
        const auto rows = textRows(s);
        for (std::size_t i = 1; i < bursts.size(); ++i) {
          if (shown[i] || i >= next) continue;
          if (std::find(rows.begin(), rows.end(), lines[i]) != rows.end()) shown[i] = now;
        }
      };
      while (Clock::now() < t0 + killAfter) {
        if (next < bursts.size() && Clock::now() >= t0 + sendAt[next]) {
          s.Type(bursts[next]);
          ++next;
          continue;
        }
        auto until = t0 + killAfter;
        if (next < bursts.size()) until = std::min(until, t0 + sendAt[next]);
        s.WaitFor(
            [&] {
              look();
              return Clock::now() >= until;
            },
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()) + 1ms);
      }
      s.Signal(sig);
      killedAt = Clock::now();
      const auto st = s.WaitExit();
      ASSERT_TRUE(st) << what;
      ASSERT_FALSE(st->exited) << what << ": exited with " << st->code;
      ASSERT_EQ(st->signal, sig) << what;
      if (sig == SIGSEGV) {
        // The crash handler gave the terminal back before dying.
        EXPECT_FALSE(s.AltScreen()) << what;
        EXPECT_TRUE(s.ModesAsAtStart()) << what;
      }
    }
    EXPECT_EQ(readFile(p.File), "base\n") << what << ": the file is written only by :w";

    // Every burst the screen showed 50 ms before the kill is in the journal.
    int mustHave = 0;
    for (std::size_t i = 1; i < bursts.size(); ++i)
      if (shown[i] && *shown[i] + 50ms < killedAt) mustHave = static_cast<int>(i) + 1;

    Session r(vellOn(p, {"-r", p.File}));
    ASSERT_TRUE(r.WaitReady()) << what;
    ASSERT_TRUE(r.WaitQuiet(100ms)) << what;
    r.TypeKeys(":wq<enter>");
    expectExit(r, 0, what);
    const auto got = readFile(p.File);
    ASSERT_TRUE(got) << what;
    int prefix = -1;
    for (int k = 0; k <= kLines + 1 && prefix < 0; ++k)
      if (textAfter(k, lines) == *got) prefix = k;
    ASSERT_GE(prefix, 0) << what << ": the recovered text is what no prefix of the bursts gives:\n" << *got;
    EXPECT_GE(prefix, mustHave) << what << ": lost bursts shown on screen more than 50 ms before the kill";
    EXPECT_FALSE(exists(p.Journal())) << what << ": :wq leaves no journal";
  }
}

INSTANTIATE_TEST_SUITE_P(Journal, KilledWhileTyping, ::testing::Values(SIGKILL, SIGSEGV),
                         [](const auto& info) { return info.param == SIGKILL ? "Kill" : "Segv"; });

// ---- a substitution undone and redone -------------------------------------------

// A substitution over the file, its undo, its redo and the undo again,
// then a kill: each of those is recovered, and the undos and the redo
// are records that only name the substitution's (unless a snapshot came
// between).
TEST(Journal, ASubstitutionUndoneAndRedoneIsRecovered) {
  Place p;
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + (i % 2 == 0 ? " fox\n" : " dog\n");
  writeFile(p.File, text);
  const std::vector<std::string> foxes = {"ine 0 fox", "line 1 dog", "line 2 fox"};
  const std::vector<std::string> cats = {"ine 0 cat", "line 1 dog", "line 2 cat"};
  leaveJournal(p, {{"x", foxes}, {":%s/fox/cat/g<enter>", cats}, {"u", foxes}, {"<ctrl+r>", cats}, {"u", foxes}});
  if (HasFatalFailure()) return;
  const auto bytes = readFile(p.Journal());
  ASSERT_TRUE(bytes);
  if (!hasSnapshot(p.Journal())) {
    std::size_t restores = 0;
    for (const FrameAt& f : framesOf(*bytes)) restores += f.Kind == journal::FrameKind::Restore ? 1 : 0;
    EXPECT_EQ(restores, 3u);
  }
  Session r(vellOn(p, {"-r", p.File}));
  ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, p.Shown() + " recovered from its journal (20 lines)"); }))
      << screenDump(r);
  r.TypeKeys(":wq<enter>");
  expectExit(r, 0);
  EXPECT_EQ(readFile(p.File), text.substr(1));
}

// ---- the file on disk changed since ------------------------------------------------

struct DiskCase {
  const char* Name;
  bool Snapshot;  // wait for the first snapshot before the kill
  bool Delete;    // the file is deleted (else rewritten) after the kill
};

class FileChangedSince : public ::testing::TestWithParam<DiskCase> {};

TEST_P(FileChangedSince, RecoversFromASnapshotAndRefusesWithoutOne) {
  const DiskCase c = GetParam();
  Place p;
  writeFile(p.File, "one\ntwo\n");
  {
    Session s(vellOn(p));
    ASSERT_TRUE(s.WaitReady());
    s.TypeKeys("x");
    ASSERT_TRUE(s.WaitFor([&] { return rowsAre(s, {"ne", "two"}); })) << screenDump(s);
    s.TypeKeys("jdd");
    ASSERT_TRUE(s.WaitFor([&] { return rowsAre(s, {"ne", "~"}); })) << screenDump(s);
    waitRecords(s, p, 2);
    if (HasFatalFailure()) return;
    if (c.Snapshot) {
      ASSERT_TRUE(s.WaitFor([&] { return hasSnapshot(p.Journal()); }, 10s)) << "no snapshot came";
      // A later change after the snapshot is recovered too.
      s.TypeKeys("Anew<esc>");
      ASSERT_TRUE(s.WaitFor([&] { return rowsAre(s, {"nenew"}); })) << screenDump(s);
      waitRecords(s, p, 1);
      if (HasFatalFailure()) return;
      EXPECT_EQ(modeOf(p.Journal()), 0600u) << "the journal rewritten with its snapshot";
    } else {
      ASSERT_FALSE(hasSnapshot(p.Journal()));
    }
    s.Signal(SIGKILL);
    ASSERT_TRUE(s.WaitExit());
  }
  const std::string onDisk = "rewritten by another program\n";
  if (c.Delete) {
    ASSERT_EQ(::unlink(p.File.c_str()), 0);
  } else {
    writeFile(p.File, onDisk);
  }
  const auto journalBefore = readFile(p.Journal());
  ASSERT_TRUE(journalBefore);

  Session r(vellOn(p, {"-r", p.File}));
  ASSERT_TRUE(r.WaitReady());
  if (c.Snapshot) {
    ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, p.Shown() + " recovered from its journal (1 line)"); }))
        << screenDump(r);
    EXPECT_TRUE(rowsAre(r, {"nenew", "~"})) << screenDump(r);
    EXPECT_TRUE(screenHas(r, "[+]")) << screenDump(r);
    // Nothing reaches the file before :w.
    EXPECT_EQ(readFile(p.File), c.Delete ? std::nullopt : std::optional<std::string>(onDisk));
    r.TypeKeys(":wq<enter>");
    expectExit(r, 0);
    EXPECT_EQ(readFile(p.File), "nenew\n");
    EXPECT_FALSE(exists(p.Journal()));
  } else {
    const std::string why = c.Delete ? "the file it was made from no longer exists"
                                     : "the file on disk is no longer the one the changes were made to";
    ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, "cannot recover " + p.Shown() + ": " + why); }))
        << screenDump(r);
    EXPECT_TRUE(screenHas(r, "the journal is kept")) << screenDump(r);
    EXPECT_FALSE(screenHas(r, "[+]")) << screenDump(r);
    if (!c.Delete) {
      EXPECT_EQ(textAt(r, 0), "rewritten by another program");
    }
    // A quit with nothing unsaved keeps a journal it could not recover.
    r.TypeKeys(":q<enter>");
    expectExit(r, 0);
    EXPECT_EQ(readFile(p.Journal()), journalBefore);
    EXPECT_EQ(readFile(p.File), c.Delete ? std::nullopt : std::optional<std::string>(onDisk));
  }
}

INSTANTIATE_TEST_SUITE_P(Journal, FileChangedSince,
                         ::testing::Values(DiskCase{"RewrittenWithoutSnapshot", false, false},
                                           DiskCase{"DeletedWithoutSnapshot", false, true},
                                           DiskCase{"RewrittenWithSnapshot", true, false},
                                           DiskCase{"DeletedWithSnapshot", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- damaged journals --------------------------------------------------------------

struct DamageCase {
  const char* Name;
  // Damages the journal's bytes (header, then four change records);
  // gives the offset of the first bad record.
  std::size_t (*Damage)(std::string& bytes, const std::vector<FrameAt>& frames);
  const char* Reason;
  int Dropped;  // records the message says were dropped
  std::vector<std::string> Text;  // the text recovered
};

std::size_t cutLast(std::string& bytes, const std::vector<FrameAt>& f) {
  const FrameAt& last = f.back();
  bytes.resize(last.Start + (last.End - last.Start) / 2);
  return last.Start;
}

std::size_t flipInThird(std::string& bytes, const std::vector<FrameAt>& f) {
  const FrameAt& third = f[3];
  bytes[third.PayloadAt] = static_cast<char>(bytes[third.PayloadAt] ^ 0x24);
  return third.Start;
}

std::size_t impossibleLengthOfLast(std::string& bytes, const std::vector<FrameAt>& f) {
  const FrameAt& last = f.back();
  std::string huge;
  journal::AppendVarint(huge, 1ULL << 60);
  bytes = bytes.substr(0, last.Start) + huge + bytes.substr(last.PayloadAt - 1);
  return last.Start;
}

class DamagedJournal : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJournal, KeepsTheRecordsBeforeTheDamageAndSaysHowManyWereDropped) {
  const DamageCase& c = GetParam();
  Place p;
  writeFile(p.File, "aaaa\nbbbb\ncccc\ndddd\n");
  // One record for each burst.
  leaveJournal(p, {{"x", {"aaa", "bbbb"}},
                   {"jx", {"aaa", "bbb", "cccc"}},
                   {"jx", {"aaa", "bbb", "ccc", "dddd"}},
                   {"jx", {"aaa", "bbb", "ccc", "ddd"}}});
  if (HasFatalFailure()) return;
  auto bytes = readFile(p.Journal());
  ASSERT_TRUE(bytes);
  const auto frames = framesOf(*bytes);
  ASSERT_EQ(frames.size(), 5u) << "a header and four records";
  ASSERT_EQ(frames[0].Kind, journal::FrameKind::Header);
  for (std::size_t i = 1; i < frames.size(); ++i) ASSERT_EQ(frames[i].Kind, journal::FrameKind::Change) << i;
  const std::size_t at = c.Damage(*bytes, frames);
  writeFile(p.Journal(), *bytes);

  Session r(vellOn(p, {"-r", p.File}));
  ASSERT_TRUE(r.WaitReady());
  const std::string message = p.Shown() + " recovered from its journal (4 lines); it is written only by :w; " +
                              "the journal is damaged at byte " + std::to_string(at) + " (" + c.Reason + "): " +
                              std::to_string(c.Dropped) + (c.Dropped == 1 ? " record (" : " records (") +
                              std::to_string(bytes->size() - at) + " bytes) dropped";
  ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, message); })) << message << "\n" << screenDump(r);
  EXPECT_TRUE(rowsAre(r, c.Text)) << screenDump(r);
  EXPECT_EQ(readFile(p.File), "aaaa\nbbbb\ncccc\ndddd\n");
  r.TypeKeys(":wq<enter>");
  expectExit(r, 0);
  std::string want;
  for (const auto& l : c.Text) want += l + "\n";
  EXPECT_EQ(readFile(p.File), want);
  EXPECT_FALSE(exists(p.Journal()));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, DamagedJournal,
    ::testing::Values(
        DamageCase{"CutInTheLastRecord", cutLast, "the last record is cut short", 1, {"aaa", "bbb", "ccc", "dddd"}},
        // The record after the bad one is whole, but it changes a text no
        // longer known: dropped too, and counted.
        DamageCase{"FlippedBits", flipInThird, "a record fails its checksum", 2, {"aaa", "bbb", "cccc", "dddd"}},
        DamageCase{"ImpossibleLength", impossibleLengthOfLast, "a record claims an impossible length", 1,
                   {"aaa", "bbb", "ccc", "dddd"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// -r for a file without a journal: said on standard error, exit status 1,
// the terminal and the file untouched.
TEST(Journal, RecoverWithoutAJournalIsAnError) {
  for (const bool fileExists : {true, false}) {
    Place p;
    if (fileExists) writeFile(p.File, "abc\n");
    Session r(vellOn(p, {"-r", p.File}));
    expectExit(r, 1, fileExists ? "a file" : "no file");
    EXPECT_EQ(r.Stderr(), "vell: no journal of unsaved changes to recover for " + p.Shown() + "\n");
    if (fileExists) {
      EXPECT_EQ(readFile(p.File), "abc\n");
    } else {
      EXPECT_FALSE(exists(p.File));
    }
    EXPECT_FALSE(exists(p.Journal()));
  }
}

// ---- a second editor, the modes, a planted link --------------------------------------

TEST(Journal, ASecondEditorOnTheFileOpensItReadOnlyAndLeavesTheFirstsJournal) {
  Place p;
  writeFile(p.File, "abc\n");
  Session first(vellOn(p));
  ASSERT_TRUE(first.WaitReady());
  first.TypeKeys("x");
  ASSERT_TRUE(first.WaitFor([&] { return textAt(first, 0) == "bc"; }));
  waitRecords(first, p, 1);
  if (HasFatalFailure()) return;
  const auto journal = readFile(p.Journal());
  {
    Session second(vellOn(p));
    ASSERT_TRUE(second.WaitReady());
    const std::string message = p.Shown() + " is being edited by another vell (process " +
                                std::to_string(first.Pid()) + "): opened read-only";
    ASSERT_TRUE(second.WaitFor([&] { return screenHas(second, message); })) << screenDump(second);
    EXPECT_TRUE(screenHas(second, "[RO]")) << screenDump(second);
    EXPECT_EQ(textAt(second, 0), "abc") << "the file as on disk, not the other's changes";
    // Read-only: :w is refused, as for a file without write permission.
    const std::string refused = p.Shown() + ": read-only (add ! to override)";
    for (const char* write : {"x:w<enter>", ":wq<enter>", ":x<enter>", ":wa<enter>"}) {
      second.TypeKeys(":<esc>");  // clears the command bar
      ASSERT_TRUE(second.WaitFor([&] { return !screenHas(second, refused); })) << screenDump(second);
      second.TypeKeys(write);
      ASSERT_TRUE(second.WaitFor([&] { return screenHas(second, refused); })) << write << "\n" << screenDump(second);
      EXPECT_EQ(readFile(p.File), "abc\n") << write;
    }
    // Edited anyway: no longer read-only, and still without a journal.
    second.TypeKeys(":e!<enter>");
    ASSERT_TRUE(second.WaitFor([&] { return !screenHas(second, "[RO]"); })) << screenDump(second);
    second.TypeKeys("dd");
    ASSERT_TRUE(second.WaitFor([&] { return screenHas(second, "[+]"); })) << screenDump(second);
    second.TypeKeys(":q!<enter>");
    expectExit(second, 0);
  }
  EXPECT_EQ(readFile(p.Journal()), journal) << "the second editor left the first's journal alone";
  first.TypeKeys("x");
  ASSERT_TRUE(first.WaitFor([&] { return textAt(first, 0) == "c"; }));
  first.TypeKeys(":wq<enter>");
  expectExit(first, 0);
  EXPECT_EQ(readFile(p.File), "c\n");
  EXPECT_FALSE(exists(p.Journal()));
}

TEST(Journal, FoldersArePrivateAndTheJournalIsTheUsersOnlyWhateverTheUmask) {
  Place p;
  p.State = p.Dir / "state/deeper";
  writeFile(p.File, "abc\n");
  const mode_t old = ::umask(0);  // the child inherits it
  Session s(vellOn(p));
  ::umask(old);
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc" && exists(p.Journal()); })) << screenDump(s);
  for (const std::string& dir : {p.Dir / "state", p.State, p.JournalDir()})
    EXPECT_EQ(modeOf(dir), 0700u) << dir;
  EXPECT_EQ(modeOf(p.Journal()), 0600u);
  s.TypeKeys(":q!<enter>");
  expectExit(s, 0);
}

struct LinkCase {
  const char* Name;
  bool TargetExists;  // else the link dangles
  bool BeforeOpen;    // planted before the editor starts (else after it, before the first change)
};

class PlantedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(PlantedLink, EditingGoesOnWithoutAJournalAndTheTargetIsUntouched) {
  const LinkCase c = GetParam();
  Place p;
  writeFile(p.File, "abc\n");
  const std::string target = p.Dir / "target";
  if (c.TargetExists) writeFile(target, "target\n");
  ASSERT_EQ(::mkdir(p.State.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(p.JournalDir().c_str(), 0700), 0);
  auto plant = [&] { ASSERT_EQ(::symlink(target.c_str(), p.Journal().c_str()), 0); };
  if (c.BeforeOpen) plant();
  Session s(vellOn(p));
  ASSERT_TRUE(s.WaitReady());
  if (!c.BeforeOpen) {
    ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "abc"; }));
    plant();
  }
  s.TypeKeys("x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc" && screenHas(s, "without a journal"); }))
      << screenDump(s);
  s.TypeKeys("x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "c"; })) << screenDump(s);
  // Without a journal a signal puts the unsaved text in a recovery copy.
  s.Signal(SIGTERM);
  expectExit(s, 128 + SIGTERM);
  EXPECT_NE(s.Stderr().find("saved in \"" + p.File + ".vell-recovery\""), std::string::npos) << s.Stderr();
  EXPECT_EQ(readFile(p.File + ".vell-recovery"), "c\n");
  EXPECT_EQ(readFile(p.File), "abc\n");
  EXPECT_EQ(readFile(target), c.TargetExists ? std::optional<std::string>("target\n") : std::nullopt);
  struct stat st {};
  ASSERT_EQ(::lstat(p.Journal().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left where it was";
}

INSTANTIATE_TEST_SUITE_P(Journal, PlantedLink,
                         ::testing::Values(LinkCase{"ToAFileBeforeOpening", true, true},
                                           LinkCase{"DanglingBeforeOpening", false, true},
                                           LinkCase{"ToAFileAfterOpening", true, false},
                                           LinkCase{"DanglingAfterOpening", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- the prompt ----------------------------------------------------------------------

// An editor that has ended but is not reaped yet (a zombie: its parent,
// a terminal that closed, has not waited for it) keeps no file: the lock
// on its journal went with it, though its process id still answers.
TEST(Journal, AnEditorThatEndedButIsNotReapedKeepsTheFileNoLonger) {
  Place p;
  writeFile(p.File, "abc\n");
  Session first(vellOn(p));
  ASSERT_TRUE(first.WaitReady());
  first.TypeKeys("x");
  ASSERT_TRUE(first.WaitFor([&] { return textAt(first, 0) == "bc"; }));
  waitRecords(first, p, 1);
  if (HasFatalFailure()) return;
  first.Signal(SIGKILL);  // and not waited for
  auto zombie = [&] {
    const auto stat = readFile("/proc/" + std::to_string(first.Pid()) + "/stat");
    return stat && stat->find(") Z ") != std::string::npos;
  };
  const auto until = Clock::now() + 5s;
  while (!zombie() && Clock::now() < until) ::usleep(1000);
  ASSERT_TRUE(zombie());

  Session second(vellOn(p));
  ASSERT_TRUE(second.WaitReady());
  ASSERT_TRUE(second.WaitFor([&] { return screenHas(second, p.Shown() + " has a journal of unsaved changes"); }))
      << screenDump(second);
  EXPECT_FALSE(screenHas(second, "being edited by another vell")) << screenDump(second);
  second.TypeKeys("r");
  ASSERT_TRUE(second.WaitFor([&] { return screenHas(second, "recovered from its journal"); })) << screenDump(second);
  EXPECT_EQ(textAt(second, 0), "bc");
  second.TypeKeys(":q!<enter>");
  expectExit(second, 0);
  EXPECT_TRUE(zombie()) << "the first editor was reaped during the test";
}

// ---- killed while a file is written in place ------------------------------------

// Files a new file cannot replace are written over in place; the journal
// then holds a snapshot of the whole new text before the first byte is
// written. Killed at random moments of such a :w that comes right after
// the edit (no snapshot yet), the file is the old text, the new text, or
// torn, and then vell -r gives the new text whole.
enum class InPlace { HardLink, ReadOnlyFolder, OtherOwner };

class KilledWhileWritingInPlace : public ::testing::TestWithParam<InPlace> {};

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Whether user uid (group gid) can run the program at path: a checkout in
// a folder closed to other users (mktemp -d makes one) cannot be run by
// them, however its own files are set.
bool runnableBy(uid_t uid, gid_t gid, const std::string& path) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(KilledWhileWritingInPlace, TheTextCanAlwaysBeGotBack) {
  const bool root = ::geteuid() == 0;
  // Root passes every permission, so where a permission is the point
  // the editor runs as nobody; another user's file needs root to make.
  if (GetParam() == InPlace::OtherOwner && !root) GTEST_SKIP() << "only root can make a file of another user";
  const bool asNobody = root && GetParam() != InPlace::HardLink;
  if (asNobody && !runnableBy(kNobody, kNoGroup, VELL_BINARY))
    GTEST_SKIP() << "nobody cannot run " << VELL_BINARY << " (a folder on its path is closed to other users)";
  Place p;
  const std::string folder = p.Dir / "d";
  const std::string file = folder + "/notes.txt";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  ASSERT_EQ(0, ::mkdir(p.State.c_str(), 0700));
  ASSERT_EQ(0, ::chmod((p.Dir / "").c_str(), 0755));
  if (asNobody) {
    ASSERT_EQ(0, ::chown(p.State.c_str(), kNobody, kNoGroup));
    ASSERT_EQ(0, ::chown(folder.c_str(), kNobody, kNoGroup));
  }
  std::string old;
  for (int i = 0; i < 400000; ++i) old += "line " + std::to_string(1000000 + i) + " of the text as it was\n";
  const std::string changed = old.substr(1);  // x on the first line
  writeFile(file, old);
  switch (GetParam()) {
    case InPlace::HardLink:
      ASSERT_EQ(0, ::link(file.c_str(), (folder + "/other-name").c_str()));
      break;
    case InPlace::ReadOnlyFolder:
      if (asNobody) {
        ASSERT_EQ(0, ::chown(file.c_str(), kNobody, kNoGroup));
      }
      ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));
      break;
    case InPlace::OtherOwner:
      ASSERT_EQ(0, ::chmod(file.c_str(), 0666));  // root's, writable by all
      break;
  }
  struct stat before {};
  ASSERT_EQ(0, ::stat(file.c_str(), &before));
  Place& place = p;
  auto options = [&](std::vector<std::string> args) {
    Options o = vellOn(place, std::move(args));
    if (asNobody) o.user = std::make_pair(kNobody, kNoGroup);
    return o;
  };
  auto restore = [&] {
    writeFile(file, old);  // in place: inode and owner stay
    std::error_code ec;
    fs::remove_all(p.JournalDir(), ec);
  };

  const std::string journalOfFile = p.JournalDir() + "/" + journal::JournalName(journal::CanonicalPath(file));
  // The journal holds the snapshot (it is bigger than the text) just
  // before the file is written over.
  auto snapshotTaken = [&] {
    struct stat st {};
    return ::stat(journalOfFile.c_str(), &st) == 0 && st.st_size > static_cast<off_t>(changed.size());
  };
  // One whole save first, for how long the write after the snapshot takes.
  Clock::duration took{};
  {
    Session s(options({file}));
    ASSERT_TRUE(s.WaitReady());
    ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "line 1000000 of the text as it was"; })) << screenDump(s);
    s.TypeKeys("x:w<enter>");
    const auto until = Clock::now() + 10s;
    while (!snapshotTaken() && Clock::now() < until) std::this_thread::sleep_for(100us);
    ASSERT_TRUE(snapshotTaken()) << "no snapshot in the journal before the write";
    const auto snapshotAt = Clock::now();
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "bytes written"); })) << screenDump(s);
    took = Clock::now() - snapshotAt;
    s.TypeKeys(":q<enter>");
    expectExit(s, 0);
  }
  ASSERT_EQ(readFile(file), changed);
  struct stat after {};
  ASSERT_EQ(0, ::stat(file.c_str(), &after));
  EXPECT_EQ(before.st_ino, after.st_ino) << "written in place";
  EXPECT_EQ(before.st_uid, after.st_uid);
  EXPECT_EQ(before.st_gid, after.st_gid);
  EXPECT_EQ(before.st_mode, after.st_mode);

  // Kills at random moments: of the whole save, and (most) of the write
  // that follows the snapshot, where the file is torn.
  std::mt19937 rng(2027);
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(took).count() + 1;
  int sawOld = 0, sawNew = 0, torn = 0;
  for (int run = 0; run < 16; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    restore();
    {
      Session s(options({file}));
      ASSERT_TRUE(s.WaitReady());
      ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "line 1000000 of the text as it was"; }));
      s.TypeKeys("x:w<enter>");
      if (run % 4 == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(spread * 4)));
      } else {
        const auto until = Clock::now() + 10s;
        while (!snapshotTaken() && Clock::now() < until) std::this_thread::sleep_for(100us);
        // The write comes first, then its sync, which takes most of it.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(spread / 3 + 1)));
      }
      s.Signal(SIGKILL);
      ASSERT_TRUE(s.WaitExit());
    }
    const auto now = readFile(file);
    ASSERT_TRUE(now);
    if (*now == old) {
      ++sawOld;
      continue;
    }
    if (*now == changed) {
      ++sawNew;
      continue;
    }
    ++torn;
    Session r(options({"-r", file}));
    ASSERT_TRUE(r.WaitReady());
    ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, "recovered from its journal"); })) << screenDump(r);
    r.TypeKeys(":w<enter>");
    ASSERT_TRUE(r.WaitFor([&] { return screenHas(r, "bytes written"); })) << screenDump(r);
    r.TypeKeys(":q<enter>");
    expectExit(r, 0);
    EXPECT_TRUE(readFile(file) == changed) << "the text recovered after a torn write";
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
  RecordProperty("torn", torn);
  ::chmod(folder.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Journal, KilledWhileWritingInPlace,
                         ::testing::Values(InPlace::HardLink, InPlace::ReadOnlyFolder, InPlace::OtherOwner),
                         [](const auto& info) {
                           switch (info.param) {
                             case InPlace::HardLink: return "HardLink";
                             case InPlace::ReadOnlyFolder: return "ReadOnlyFolder";
                             case InPlace::OtherOwner: return "OtherOwner";
                           }
                           return "";
                         });

// A journal left by a killed editor: "abc" made "bc".
class JournalPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(p_.File, "abc\n");
    leaveJournal(p_, {{"x", {"bc"}}});
    if (HasFatalFailure()) return;
    journal_ = readFile(p_.Journal()).value_or("");
    ASSERT_FALSE(journal_.empty());
  }

  // Opens the file and waits for the question.
  void open(Session& s) {
    ASSERT_TRUE(s.WaitReady());
    const std::string question = p_.Shown() +
                                 " has a journal of unsaved changes: [r]ecover, [o]pen without, "
                                 "[d]elete the journal, [q]uit";
    ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, question); })) << screenDump(s);
    EXPECT_EQ(textAt(s, 0), "abc");
    // Only the four answers answer: anything else edits nothing.
    s.TypeKeys("xi");
    ASSERT_TRUE(s.WaitQuiet(150ms));
    EXPECT_TRUE(screenHas(s, question)) << screenDump(s);
    EXPECT_EQ(textAt(s, 0), "abc");
  }

  Place p_;
  std::string journal_;
};

TEST_F(JournalPrompt, RecoverBringsTheChangesBackUnsaved) {
  Session s(vellOn(p_));
  open(s);
  s.TypeKeys("r");
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, p_.Shown() + " recovered from its journal (1 line)"); }))
      << screenDump(s);
  EXPECT_EQ(textAt(s, 0), "bc");
  EXPECT_TRUE(screenHas(s, "[+]")) << screenDump(s);
  EXPECT_EQ(readFile(p_.File), "abc\n");
  s.TypeKeys(":q<enter>");  // refused: the recovered text is unsaved
  ASSERT_TRUE(s.WaitFor([&] { return screenHas(s, "No write since last change"); })) << screenDump(s);
  s.TypeKeys(":w<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return !exists(p_.Journal()) && !screenHas(s, "[+]"); })) << screenDump(s);
  EXPECT_EQ(readFile(p_.File), "bc\n");
  s.TypeKeys(":q<enter>");
  expectExit(s, 0);
}

TEST_F(JournalPrompt, OpenWithoutShowsTheFileAndSetsTheJournalAsideAtTheFirstChange) {
  Session s(vellOn(p_));
  open(s);
  s.TypeKeys("o");
  ASSERT_TRUE(s.WaitFor([&] { return !screenHas(s, "[r]ecover"); })) << screenDump(s);
  EXPECT_EQ(textAt(s, 0), "abc");
  EXPECT_FALSE(screenHas(s, "[+]"));
  EXPECT_EQ(readFile(p_.Journal()), journal_) << "nothing changed yet: the journal stays where it was";
  s.TypeKeys("A!<esc>");
  const std::string old = p_.Journal() + ".old";
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "abc!" && screenHas(s, "is kept as " + old); }))
      << screenDump(s);
  EXPECT_EQ(readFile(old), journal_);
  EXPECT_TRUE(exists(p_.Journal())) << "the new changes have a journal of their own";
  s.TypeKeys(":q!<enter>");
  expectExit(s, 0);
  EXPECT_FALSE(exists(p_.Journal()));
  EXPECT_EQ(readFile(old), journal_);
  EXPECT_EQ(readFile(p_.File), "abc\n");
}

TEST_F(JournalPrompt, DeleteRemovesTheJournal) {
  Session s(vellOn(p_));
  open(s);
  s.TypeKeys("d");
  ASSERT_TRUE(s.WaitFor([&] { return !exists(p_.Journal()) && !screenHas(s, "[r]ecover"); })) << screenDump(s);
  EXPECT_EQ(textAt(s, 0), "abc");
  s.TypeKeys("x");  // editing goes on, with a journal of its own
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc" && exists(p_.Journal()); })) << screenDump(s);
  s.TypeKeys(":q!<enter>");
  expectExit(s, 0);
  EXPECT_FALSE(exists(p_.Journal()));
  EXPECT_FALSE(exists(p_.Journal() + ".old"));
  EXPECT_EQ(readFile(p_.File), "abc\n");
}

TEST_F(JournalPrompt, QuitEndsTheRunAndKeepsTheJournal) {
  Session s(vellOn(p_));
  open(s);
  s.TypeKeys("q");
  expectExit(s, 0);
  EXPECT_EQ(readFile(p_.Journal()), journal_);
  EXPECT_EQ(readFile(p_.File), "abc\n");
  EXPECT_EQ(s.Stderr(), "");
}

// ---- how the run ends ----------------------------------------------------------------

class EndWithUnsavedChanges : public ::testing::TestWithParam<int> {};

// A signal, or the end of keys from a pipe (0), leaves the journal durable
// and says where it is and how to recover it.
TEST_P(EndWithUnsavedChanges, LeavesTheJournalAndSaysHowToRecover) {
  const int sig = GetParam();
  const std::string what = sig == 0 ? "end of input" : strsignal(sig);
  Place p;
  writeFile(p.File, "abc\n");
  {
    Options o = vellOn(p);
    if (sig == 0) o.stdinData = "x";
    Session s(o);
    if (sig != 0) {
      ASSERT_TRUE(s.WaitReady()) << what;
      s.TypeKeys("x");
      ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc"; })) << what;
      s.Signal(sig);
    }
    expectExit(s, sig == 0 ? 0 : 128 + sig, what);
    EXPECT_EQ(s.Stderr(), "vell: unsaved changes to " + p.Shown() + " are kept in the journal \"" + p.Journal() +
                              "\"; vell -r " + p.Shown() + " recovers them\n")
        << what;
  }
  EXPECT_EQ(readFile(p.File), "abc\n") << what;
  EXPECT_FALSE(exists(p.File + ".vell-recovery")) << what;
  Session r(vellOn(p, {"-r", p.File}));
  ASSERT_TRUE(r.WaitReady()) << what;
  ASSERT_TRUE(r.WaitFor([&] { return textAt(r, 0) == "bc" && screenHas(r, "recovered from its journal"); }))
      << what << "\n" << screenDump(r);
  r.TypeKeys(":wq<enter>");
  expectExit(r, 0, what);
  EXPECT_EQ(readFile(p.File), "bc\n") << what;
  EXPECT_FALSE(exists(p.Journal())) << what;
}

INSTANTIATE_TEST_SUITE_P(Journal, EndWithUnsavedChanges, ::testing::Values(SIGTERM, SIGHUP, SIGQUIT, 0),
                         [](const auto& info) {
                           switch (info.param) {
                             case SIGTERM: return std::string("Term");
                             case SIGHUP: return std::string("Hangup");
                             case SIGQUIT: return std::string("Quit");
                             default: return std::string("EndOfInput");
                           }
                         });

struct GoneCase {
  const char* Name;
  const char* Keys;
  bool Exits;
  const char* File;  // on disk afterwards
};

class NothingUnsaved : public ::testing::TestWithParam<GoneCase> {};

// Once nothing is unsaved (written, read again, undone, given up) the
// journal goes.
TEST_P(NothingUnsaved, RemovesTheJournal) {
  const GoneCase& c = GetParam();
  Place p;
  writeFile(p.File, "abc\n");
  Session s(vellOn(p));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc" && exists(p.Journal()); })) << screenDump(s);
  s.TypeKeys(c.Keys);
  if (c.Exits) {
    expectExit(s, 0);
  } else {
    ASSERT_TRUE(s.WaitFor([&] { return !exists(p.Journal()) && !screenHas(s, "[+]"); })) << screenDump(s);
    s.TypeKeys(":q<enter>");
    expectExit(s, 0);
  }
  EXPECT_FALSE(exists(p.Journal()));
  EXPECT_EQ(readFile(p.File), c.File);
  EXPECT_EQ(s.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Journal, NothingUnsaved,
                         ::testing::Values(GoneCase{"Write", ":w<enter>", false, "bc\n"},
                                           GoneCase{"WriteQuit", ":wq<enter>", true, "bc\n"},
                                           GoneCase{"QuitDiscarding", ":q!<enter>", true, "abc\n"},
                                           GoneCase{"Reload", ":e!<enter>", false, "abc\n"},
                                           GoneCase{"UndoneToTheFile", "u", false, "abc\n"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Journal, AQuitDiscardingRemovesTheJournalOfEveryBuffer) {
  Place p;
  const std::string other = p.Dir / "other.txt";
  writeFile(p.File, "abc\n");
  writeFile(other, "xyz\n");
  const std::string otherJournal = p.JournalDir() + "/" + journal::JournalName(journal::CanonicalPath(other));
  Session s(vellOn(p, {p.File, other}));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "bc"; }));
  s.TypeKeys(":bn<enter>x");
  ASSERT_TRUE(s.WaitFor([&] { return textAt(s, 0) == "yz" && exists(p.Journal()) && exists(otherJournal); }))
      << screenDump(s);
  s.TypeKeys(":qa!<enter>");
  expectExit(s, 0);
  EXPECT_FALSE(exists(p.Journal()));
  EXPECT_FALSE(exists(otherJournal));
}

}  // namespace
}  // namespace vell::e2e
