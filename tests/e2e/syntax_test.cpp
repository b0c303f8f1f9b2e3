// Syntax highlighting as a user sees it: the colours of chosen cells of a
// C, a Python and a Markdown file, after an edit that opens a comment, a
// string or a code block and after it is closed again; a file type set by
// hand; a file of no known type staying plain.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;

// The default scheme's colours as a terminal of 256 colours shows them
// (the 24-bit colours of the scheme all sit on the palette's cube).
constexpr int kKeyword = 177;  // #d787ff
constexpr int kString = 150;   // #afd787
constexpr int kComment = 245;  // #8a8a8a
constexpr int kType = 222;     // #ffd787
constexpr int kHeading = 75;   // #5fafff
constexpr int kPlain = -1;     // the terminal's default

// The gutter's cells before the text (number and relativenumber on).
constexpr int kGutter = 5;

struct Look {
  int row;
  int col;  // of the text, after the gutter
  int color;
};

struct Step {
  std::string keys;  // typed before the looks are checked ("" for none)
  std::vector<Look> looks;
};

struct Case {
  const char* name;
  const char* file;
  std::string text;
  std::vector<Step> steps;
};

int colorAt(const Session& s, int row, int col) {
  const Cell c = s.CellAt(row, kGutter + col);
  if (c.fg.isDefault) return kPlain;
  return c.fg.indexed ? c.fg.index : -2;
}

bool looksHold(const Session& s, const std::vector<Look>& looks) {
  for (const Look& l : looks) {
    if (colorAt(s, l.row, l.col) != l.color) return false;
  }
  return true;
}

std::string describe(const Session& s, const std::vector<Look>& looks) {
  std::string out;
  for (const Look& l : looks) {
    out += "row " + std::to_string(l.row) + " col " + std::to_string(l.col) + " '" +
           s.CellAt(l.row, kGutter + l.col).text + "': " + std::to_string(colorAt(s, l.row, l.col)) +
           " want " + std::to_string(l.color) + "; ";
  }
  return out;
}


TEST(Syntax, ChosenCellsThroughEditsThatOpenAndCloseAConstruct) {
  const Case cases[] = {
      // The cursor's cell (line 0, column 0 at the start) is never one
      // of those looked at: it has the cursor's own look.
      {"C: a comment opened above, then closed",
       "main.c",
       "int main(void) {\n  return 0; /* done */\n  char *s = \"str\";\n}\n",
       {
           {"", {{1, 2, kKeyword}, {1, 12, kComment}, {2, 12, kString}, {2, 2, kType}, {0, 1, kType}}},
           // Up to the first "*/": the keyword inside it is comment now.
           {"ggI/*<esc>", {{1, 2, kComment}, {0, 4, kComment}, {2, 12, kString}}},
           {"A*/<esc>", {{1, 2, kKeyword}, {1, 12, kComment}, {2, 12, kString}, {2, 2, kType}}},
       }},
      {"Python: a string opened above a closing quote below, then closed",
       "tool.py",
       "def f():\n    return 'x'  # note\nend = 1\n\"\"\"\n",
       {
           {"", {{0, 1, kKeyword}, {1, 4, kKeyword}, {1, 11, kString}, {1, 16, kComment}}},
           {"ggO\"\"\"<esc>", {{1, 1, kString}, {2, 4, kString}, {2, 16, kString}}},
           {"A\"\"\"<esc>", {{1, 1, kKeyword}, {2, 4, kKeyword}, {2, 11, kString}, {2, 16, kComment}}},
       }},
      {"Markdown: a code block opened above a paragraph, then closed",
       "notes.md",
       "# Title\n\nSome text\n\n```\ncode here\n```\n",
       {
           {"", {{0, 2, kHeading}, {2, 0, kPlain}, {5, 0, kString}}},
           {"ggjO```<esc>", {{3, 0, kString}}},
           {"o```<esc>", {{4, 0, kPlain}, {0, 2, kHeading}}},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    const std::string path = dir / c.file;
    std::ofstream(path, std::ios::binary) << c.text;
    Options o;
    o.binary = VELL_BINARY;
    o.args = {path};
    o.cols = 60;
    o.rows = 12;
    Session s(o);
    ASSERT_TRUE(s.WaitReady());
    for (const Step& st : c.steps) {
      if (!st.keys.empty()) s.TypeKeys(st.keys);
      EXPECT_TRUE(s.WaitFor([&] { return looksHold(s, st.looks); }, 5s))
          << "after \"" << st.keys << "\": " << describe(s, st.looks);
    }
    s.TypeKeys(":qa!<enter>");
    s.WaitExit();
  }
}

TEST(Syntax, AFileTypeSetByHandColoursAndShows) {
  Folder dir;
  const std::string path = dir / "notes.txt";
  std::ofstream(path, std::ios::binary) << "int x = 1; // c\n";
  Options o;
  o.binary = VELL_BINARY;
  o.args = {path};
  o.cols = 60;
  o.rows = 8;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitQuiet());
  EXPECT_EQ(colorAt(s, 0, 1), kPlain);
  EXPECT_EQ(colorAt(s, 0, 11), kPlain);
  s.TypeKeys(":set ft=c<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return colorAt(s, 0, 1) == kType && colorAt(s, 0, 11) == kComment; }, 5s))
      << describe(s, {{0, 1, kType}, {0, 11, kComment}});
  const std::string status = s.RowText(s.Rows() - 2);
  EXPECT_NE(status.find(" c  "), std::string::npos) << status;
  // And off again by hand, the colours with it.
  s.TypeKeys(":syntax off<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return colorAt(s, 0, 1) == kPlain && colorAt(s, 0, 11) == kPlain; }, 5s));
  s.TypeKeys(":syntax on<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return colorAt(s, 0, 1) == kType; }, 5s));
  s.TypeKeys(":qa!<enter>");
  s.WaitExit();
}

TEST(Syntax, AFileOfNoKnownTypeStaysPlain) {
  Folder dir;
  const std::string path = dir / "data.xyz";
  std::ofstream(path, std::ios::binary) << "def f(): return 1  # not python\n\"quoted\" /* nor C */\n";
  Options o;
  o.binary = VELL_BINARY;
  o.args = {path};
  o.cols = 60;
  o.rows = 8;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitQuiet());
  for (int row = 0; row < 2; ++row) {
    for (int col = row == 0 ? 1 : 0; col < 30; ++col) EXPECT_EQ(colorAt(s, row, col), kPlain) << row << "," << col;
  }
  s.TypeKeys(":qa!<enter>");
  s.WaitExit();
}

}  // namespace
}  // namespace vell::e2e
