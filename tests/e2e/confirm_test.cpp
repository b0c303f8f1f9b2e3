// The `c` flag's questions through the real binary: the prompt on the
// command bar, the match asked about highlighted (over the lines it runs
// on), each answer (y n a q l, esc) and the scroll keys ctrl+e and ctrl+y.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kGutter = 5;  // "   1 "

std::string screen(const Session& s) {
  std::string out;
  for (const std::string& row : s.ScreenText()) out += row + "\n";
  return out;
}

std::string lastRow(const Session& s) { return s.RowText(s.Rows() - 1); }

// Whether the cell of text row `row`, column `col` of the line has the
// match's background, unlike the text around it (the cursor's cell is
// drawn reversed, which this does not count).
bool marked(const Session& s, int row, int col) {
  const Cell c = s.CellAt(row, kGutter + col);
  return c.reverse ? !c.fg.isDefault : !c.bg.isDefault;
}

class ConfirmSession {
 public:
  explicit ConfirmSession(const std::string& text) {
    std::string t = (fs::temp_directory_path() / "vell-e2e-confirm-XXXXXX").string();
    if (::mkdtemp(t.data()) == nullptr) std::abort();
    dir_ = t;
    file_ = dir_ + "/text";
    std::ofstream(file_, std::ios::binary) << text;
    Options o;
    o.binary = VELL_BINARY;
    // No margin kept around the cursor, so ctrl+e can scroll the small
    // screen while the question stays on its match; no highlighting of
    // every match, so the one asked about is the only one marked.
    o.args = {"-c", "set scrolloff=0 nohlsearch", file_};
    o.cols = 40;
    o.rows = 8;
    o.stdoutToPipe = true;
    s = std::make_unique<Session>(o);
  }
  ~ConfirmSession() {
    s.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<Session> s;

 private:
  std::string dir_, file_;
};

const std::string kAsk = "replace with X (y/n/a/q/l/^E/^Y)?";

// Row r of the text shows the line (the gutter left out).
bool rowIs(const Session& s, int r, const std::string& line) {
  const std::string row = s.RowText(r);
  return row.size() >= kGutter && row.substr(kGutter) == line;
}

// Matches of two characters, so the second shows the highlight beside
// the cursor on the first.
TEST(ConfirmPrompt, EachAnswerThroughTheTerminal) {
  std::string text = "a1 a2\na3\na4\na5\na6\n";
  for (int i = 0; i < 20; ++i) text += "line\n";
  ConfirmSession cs(text);
  Session& s = *cs.s;
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "a1 a2"); })) << screen(s);
  s.TypeKeys(":%s/a\\d/X/gc<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return lastRow(s) == kAsk; })) << screen(s);
  EXPECT_TRUE(marked(s, 0, 1));
  EXPECT_FALSE(marked(s, 0, 2));
  EXPECT_FALSE(marked(s, 0, 4));
  // y: replaced, the next match asked about.
  s.TypeKeys("y");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "X a2") && marked(s, 0, 3); })) << screen(s);
  EXPECT_FALSE(marked(s, 0, 1));
  // n: kept, the next line's.
  s.TypeKeys("n");
  ASSERT_TRUE(s.WaitFor([&] { return marked(s, 1, 1) && !marked(s, 0, 3); })) << screen(s);
  EXPECT_TRUE(rowIs(s, 0, "X a2"));
  EXPECT_EQ(lastRow(s), kAsk);
  // ctrl+e and ctrl+y scroll the view, the question stays; the match's
  // line stays in view.
  s.TypeKeys("<ctrl+e>");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "a3"); })) << screen(s);
  EXPECT_TRUE(marked(s, 0, 1));
  EXPECT_EQ(lastRow(s), kAsk);
  s.TypeKeys("<ctrl+e>");
  ASSERT_TRUE(s.WaitQuiet());
  EXPECT_TRUE(rowIs(s, 0, "a3")) << screen(s);
  s.TypeKeys("<ctrl+y>");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "X a2"); })) << screen(s);
  // l: this one, then stop.
  s.TypeKeys("l");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 1, "X") && lastRow(s) == "2 substitutions on 2 lines"; }))
      << screen(s);
  EXPECT_TRUE(rowIs(s, 2, "a4"));
  EXPECT_FALSE(marked(s, 2, 1));
  // q and esc stop without replacing.
  for (const char* stop : {"q", "<esc>"}) {
    s.TypeKeys(":%s/a\\d/X/gc<enter>");
    ASSERT_TRUE(s.WaitFor([&] { return lastRow(s) == kAsk && marked(s, 0, 3); })) << stop << "\n" << screen(s);
    s.TypeKeys(stop);
    ASSERT_TRUE(s.WaitFor([&] { return lastRow(s) != kAsk; })) << stop << "\n" << screen(s);
    EXPECT_TRUE(rowIs(s, 0, "X a2")) << stop;
    EXPECT_FALSE(marked(s, 0, 3)) << stop;
  }
  // a: all the rest; one undo step takes the session back.
  s.TypeKeys(":%s/a\\d/X/gc<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return lastRow(s) == kAsk; })) << screen(s);
  s.TypeKeys("a");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 4, "X") && lastRow(s) == "4 substitutions on 4 lines"; }))
      << screen(s);
  EXPECT_TRUE(rowIs(s, 0, "X X"));
  s.TypeKeys("u");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "X a2") && rowIs(s, 4, "a6"); })) << screen(s);
  s.TypeKeys(":q!<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// A match over a line break is shown on both its lines; y joins them.
TEST(ConfirmPrompt, AMatchOverALineBreak) {
  ConfirmSession cs("one ab\nbc two\n");
  Session& s = *cs.s;
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "one ab"); })) << screen(s);
  s.TypeKeys(":%s/ab\\nbc/X/c<enter>");
  ASSERT_TRUE(s.WaitFor([&] { return lastRow(s) == kAsk; })) << screen(s);
  EXPECT_FALSE(marked(s, 0, 3));
  EXPECT_TRUE(marked(s, 0, 5));
  EXPECT_TRUE(marked(s, 1, 0));
  EXPECT_TRUE(marked(s, 1, 1));
  EXPECT_FALSE(marked(s, 1, 2));
  s.TypeKeys("y");
  ASSERT_TRUE(s.WaitFor([&] { return rowIs(s, 0, "one X two"); })) << screen(s);
  s.TypeKeys(":q!<enter>");
  ASSERT_TRUE(s.WaitExit());
}

}  // namespace
}  // namespace vell::e2e
