// Text of every script edited key by key: after the keys, the text, the
// cursor and the screen's rows (the cursor cell marked) must be those of
// whole characters, the invariants must hold after every key, and text
// that was valid UTF-8 must still be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/invariants.h"
#include "editor/text_validity.h"
#include "hostile_drive.h"
#include "screen.h"

namespace vell::viewtest {
namespace {

struct TextKeysCase {
  const char* name;
  std::vector<std::string> lines;
  core::Position cursor;
  std::string keys;
  std::vector<std::string> want;
  core::Position wantCursor;
  std::vector<std::string> rows;  // the text rows, annotated
};

const std::string kCafe = "caf\xc3\xa9";               // café
const std::string kNaive = "na\xc3\xafve";             // naïve
const std::string kNoel = "no\xc3\xabl";               // noël
const std::string kAcute = "\xcc\x81";                 // combining acute
const std::string kNi = "\xe6\x97\xa5";                // 日
const std::string kHon = "\xe6\x9c\xac";               // 本
const std::string kGo = "\xe8\xaa\x9e";                // 語
const std::string kNo = "\xe3\x81\xae";                // の
const std::string kThumb = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";  // thumbs up, skin tone
const std::string kFamily = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
const std::string kFr = "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7";  // flag of France
const std::string kJp = "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5";  // flag of Japan
const std::string kShalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";  // שלום, stored in logical order
const std::string kHanJamo = "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab";  // 한 as three jamo
const std::string kRepl = "\xef\xbf\xbd";             // how an invalid byte is shown

// A search match as the screen marks it.
std::string Match(std::string_view t) { return "{bg#2a5f8f|" + std::string(t) + "}"; }

// The status bar's column is the screen column of the cursor's character.
TEST(Characters, StatusBarCountsCells) {
  struct Case {
    std::string line;
    std::int64_t col;
    std::string right;
  };
  const std::vector<Case> table = {
      {"abc", 2, "0:2 "},
      {kNi + kHon + kGo, 6, "0:4 "},
      {"e" + kAcute + "x", 3, "0:1 "},
      {kThumb + "z", 8, "0:2 "},
      {"\tx", 1, "0:2 "},
      {kNi, 3, "0:2 "},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.line);
    auto m = Sized({c.line}, {0, c.col}, 40, 4);
    EXPECT_EQ(editor::rightBar(*m), c.right);
  }
}

TEST(Characters, TextsTimesKeys) {
  const std::vector<TextKeysCase> table = {
      // Latin with accents, precomposed and decomposed.
      {"precomposed x", {kCafe}, {0, 3}, "x", {"caf"}, {0, 3}, {"caf" + Cur(" ")}},
      {"decomposed x", {"cafe" + kAcute + "!"}, {0, 3}, "x", {"caf!"}, {0, 3}, {"caf" + Cur("!")}},
      {"decomposed l", {"e" + kAcute + "z"}, {0, 0}, "l", {"e" + kAcute + "z"}, {0, 3},
       {"e" + kAcute + Cur("z")}},
      {"w over accents", {kCafe + " " + kNoel}, {0, 0}, "w", {kCafe + " " + kNoel}, {0, 6},
       {kCafe + " " + Cur("n") + "o\xc3\xabl"}},
      {"diw takes the word whole", {"a " + kNaive + " b"}, {0, 2}, "diw", {"a  b"}, {0, 2},
       {"a " + Cur(" ") + "b"}},
      {"~ maps a non-ASCII letter", {"\xc3\xa9" "a"}, {0, 0}, "~", {"\xc3\x89" "a"}, {0, 2},
       {"\xc3\x89" + Cur("a")}},
      {"gUU keeps the sharp s", {"a\xc3\x9f"}, {0, 0}, "gUU", {"A\xc3\x9f"}, {0, 0}, {Cur("A") + "\xc3\x9f"}},
      {"s on an accent", {kNaive}, {0, 2}, "sI<esc>", {"naIve"}, {0, 2}, {"na" + Cur("I") + "ve"}},
      {"r on a decomposed accent", {"ae" + kAcute + "b"}, {0, 1}, "rx", {"axb"}, {0, 1}, {"a" + Cur("x") + "b"}},
      {"f and t find a whole character", {kNaive}, {0, 0}, "f\xc3\xaf", {kNaive}, {0, 2},
       {"na" + Cur("\xc3\xaf") + "ve"}},
      // Greek and Cyrillic.
      {"greek l x", {"\xce\xb1\xce\xb2\xce\xb3"}, {0, 0}, "lx", {"\xce\xb1\xce\xb3"}, {0, 2},
       {"\xce\xb1" + Cur("\xce\xb3")}},
      {"cyrillic e", {"\xd0\x96\xd1\x83\xd0\xba \xd0\xb6"}, {0, 0}, "e", {"\xd0\x96\xd1\x83\xd0\xba \xd0\xb6"},
       {0, 4}, {"\xd0\x96\xd1\x83" + Cur("\xd0\xba") + " \xd0\xb6"}},
      // CJK: two cells each; j keeps the screen column, | counts cells.
      {"cjk l", {kNi + kHon + kGo}, {0, 0}, "l", {kNi + kHon + kGo}, {0, 3}, {kNi + Cur(kHon) + kGo}},
      {"cjk x", {kNi + kHon + kGo}, {0, 0}, "x", {kHon + kGo}, {0, 0}, {Cur(kHon) + kGo}},
      {"j lands under the cell", {kNi + kHon + kGo + kNo, "abcdefghij"}, {0, 6}, "j",
       {kNi + kHon + kGo + kNo, "abcdefghij"}, {1, 4}, {kNi + kHon + kGo + kNo, "abcd" + Cur("e") + "fghij"}},
      {"j onto the second cell of a wide character", {"abcdefghij", kNi + kHon + kGo}, {0, 3}, "j",
       {"abcdefghij", kNi + kHon + kGo}, {1, 3}, {"abcdefghij", kNi + Cur(kHon) + kGo}},
      {"| counts screen columns", {kNi + kHon + kGo}, {0, 0}, "5|", {kNi + kHon + kGo}, {0, 6},
       {kNi + kHon + Cur(kGo)}},
      {"w stops where the script class changes", {kNi + kHon + kNo + "ab"}, {0, 0}, "w",
       {kNi + kHon + kNo + "ab"}, {0, 6}, {kNi + kHon + Cur(kNo) + "ab"}},
      {"cw on ideographs", {kNi + kHon + " abc"}, {0, 0}, "cwX<esc>", {"Xabc"}, {0, 0}, {Cur("X") + "abc"}},
      // Hangul: syllables, and a syllable made of jamo.
      {"hangul x", {"\xed\x95\x9c\xea\xb5\xad"}, {0, 0}, "x", {"\xea\xb5\xad"}, {0, 0}, {Cur("\xea\xb5\xad")}},
      {"jamo are one character", {kHanJamo + "x"}, {0, 0}, "l", {kHanJamo + "x"}, {0, 9}, {kHanJamo + Cur("x")}},
      // Emoji with a modifier, joined by ZWJ; flags.
      {"dl on an emoji with a skin tone", {kThumb + "z"}, {0, 0}, "dl", {"z"}, {0, 0}, {Cur("z")}},
      {"x on a ZWJ sequence", {"a" + kFamily + "b"}, {0, 1}, "x", {"ab"}, {0, 1}, {"a" + Cur("b")}},
      {"flags step in pairs", {kFr + kJp}, {0, 0}, "lx", {kFr}, {0, 8}, {kFr + Cur(" ")}},
      {"X before a flag", {kFr + "z"}, {0, 8}, "X", {"z"}, {0, 0}, {Cur("z")}},
      // Right-to-left text is stored and moved through in logical order.
      {"rtl l", {kShalom + " abc"}, {0, 0}, "l", {kShalom + " abc"}, {0, 2},
       {"\xd7\xa9" + Cur("\xd7\x9c") + "\xd7\x95\xd7\x9d abc"}},
      {"rtl w", {kShalom + " abc"}, {0, 0}, "w", {kShalom + " abc"}, {0, 9}, {kShalom + " " + Cur("a") + "bc"}},
      // Invalid bytes and NUL: a character each, shown as pictures.
      {"x on an invalid byte", {"a\xff" "b"}, {0, 1}, "x", {"ab"}, {0, 1}, {"a" + Cur("b")}},
      {"l over invalid bytes", {"\xff\xe6\x97" "a"}, {0, 0}, "ll", {"\xff\xe6\x97" "a"}, {0, 2},
       {kRepl + kRepl + Cur(kRepl) + "a"}},
      {"nul beside a wide character", {std::string("a\0", 2) + kNi}, {0, 0}, "ll", {std::string("a\0", 2) + kNi},
       {0, 2}, {"a\xe2\x90\x80" + Cur(kNi)}},
      {"a bidirectional control is a picture", {"a\xe2\x80\xae" "b"}, {0, 0}, "l", {"a\xe2\x80\xae" "b"},
       {0, 1}, {"a" + Cur(kRepl) + "b"}},
      // Insert mode: typed characters, backspace, ctrl+w.
      {"backspace after an accent", {"x"}, {0, 0}, "icaf\xc3\xa9<backspace><esc>", {"cafx"}, {0, 2},
       {"ca" + Cur("f") + "x"}},
      {"backspace after a mark", {"x"}, {0, 0}, "ie" + kAcute + "<backspace><esc>", {"x"}, {0, 0}, {Cur("x")}},
      {"ctrl+w over an accented word", {"x"}, {0, 0}, "ia " + kNaive + "<ctrl+w><esc>", {"a x"}, {0, 1},
       {"a" + Cur(" ") + "x"}},
      {"a after a wide character", {kNi + "z"}, {0, 0}, "a-<esc>", {kNi + "-z"}, {0, 3}, {kNi + Cur("-") + "z"}},
      // Block visual mode is screen columns.
      {"block I over wide characters", {kNi + kHon + kGo, "abcdef"}, {0, 3}, "<ctrl+v>jI-<esc>",
       {kNi + "-" + kHon + kGo, "ab-cdef"}, {0, 3}, {kNi + Cur("-") + kHon + kGo, "ab-cdef"}},
      {"block c puts the text where each line's cut was", {"abcdefg", kNi + kHon + "x"}, {0, 2}, "<ctrl+v>jcX<esc>",
       {"abXefg", kNi + "Xx"}, {0, 2}, {"ab" + Cur("X") + "efg", kNi + "Xx"}},
      {"block d takes a wide character half inside", {"abcd", kNi + kHon}, {0, 1}, "<ctrl+v>jd", {"cd", kHon},
       {0, 0}, {Cur("c") + "d", kHon}},
      {"block highlight by cells", {"abcd", kNi + kHon}, {0, 2}, "<ctrl+v>j", {"abcd", kNi + kHon}, {1, 3},
       {"ab" + Anc("c") + Hi("d"), kNi + Cur(kHon)}},
      // Search: * takes a word with non-ASCII letters whole.
      {"* on an accented word", {kNaive + " x " + kNaive + "s " + kNaive}, {0, 0}, "*",
       {kNaive + " x " + kNaive + "s " + kNaive}, {0, 17},
       {Match(kNaive) + " x " + kNaive + "s " + Cur("n") + Match("a\xc3\xafve")}},
  };
  for (const TextKeysCase& c : table) {
    SCOPED_TRACE(c.name);
    auto m = Sized(c.lines, c.cursor, 40, static_cast<std::int64_t>(c.lines.size()) + 2);
    SetGutter(*m, false, false);
    editor::TextValidity validity;
    (void)validity.Check(*m);
    for (const auto& ev : hostile::SplitKeys(c.keys)) {
      m->Update(ev);
      if (auto broken = editor::CheckInvariants(*m)) ADD_FAILURE() << hostile::Shown(ev) << ": " << *broken;
      if (auto split = validity.Check(*m)) ADD_FAILURE() << hostile::Shown(ev) << ": " << *split;
    }
    EXPECT_EQ(m->Text().ToVector(), c.want);
    EXPECT_EQ(m->CursorY(), c.wantCursor.Line);
    EXPECT_EQ(m->CursorX(), c.wantCursor.Col);
    auto rows = Rows(*m);
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
  }
}

// Runs one table of texts × keys: the text, the cursor and the rows after
// the keys, the invariants and the text's validity after every key.
void RunTable(const std::vector<TextKeysCase>& table) {
  for (const TextKeysCase& c : table) {
    SCOPED_TRACE(c.name);
    auto m = Sized(c.lines, c.cursor, 40, static_cast<std::int64_t>(c.lines.size()) + 2);
    SetGutter(*m, false, false);
    editor::TextValidity validity;
    (void)validity.Check(*m);
    for (const auto& ev : hostile::SplitKeys(c.keys)) {
      m->Update(ev);
      if (auto broken = editor::CheckInvariants(*m)) ADD_FAILURE() << hostile::Shown(ev) << ": " << *broken;
      if (auto split = validity.Check(*m)) ADD_FAILURE() << hostile::Shown(ev) << ": " << *split;
    }
    EXPECT_EQ(m->Text().ToVector(), c.want);
    EXPECT_EQ(m->CursorY(), c.wantCursor.Line);
    EXPECT_EQ(m->CursorX(), c.wantCursor.Col);
    auto rows = Rows(*m);
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows);
  }
}

// A block put goes in at a screen cell on every line, its pieces padded to
// the block's width in cells; p over a block replaces the cells the block
// covers. Wide characters, marks, tabs and short lines each shift bytes
// against cells.
TEST(Characters, BlockPutByCells) {
  const std::vector<TextKeysCase> table = {
      {"p after a wide character", {"X", "Y", kNi + kHon, "abcd"}, {0, 0}, "<ctrl+v>jyjjp",
       {"X", "Y", kNi + "X" + kHon, "abYcd"}, {2, 3}, {"X", "Y", kNi + Cur("X") + kHon, "abYcd"}},
      {"P at a cell inside a wide character", {"X", "Y", "abcd", kNi + kHon}, {0, 0}, "<ctrl+v>jyjjlP",
       {"X", "Y", "aXbcd", " Y" + kNi + kHon}, {2, 1}, {"X", "Y", "a" + Cur("X") + "bcd", " Y" + kNi + kHon}},
      {"a narrow piece padded to a wide one's cells", {kNi, "a", "pq", "rs"}, {0, 0}, "<ctrl+v>jyjjP",
       {kNi, "a", kNi + "pq", "a rs"}, {2, 0}, {kNi, "a", Cur(kNi) + "pq", "a rs"}},
      {"a count repeats pieces padded by cells", {kNi, "a", "pq", "rs"}, {0, 0}, "<ctrl+v>jyjj2P",
       {kNi, "a", kNi + kNi + "pq", "a a rs"}, {2, 0}, {kNi, "a", Cur(kNi) + kNi + "pq", "a a rs"}},
      {"a mark adds no width", {"e" + kAcute + "b", "cd", "pq", "rs"}, {0, 0}, "<ctrl+v>jyjjp",
       {"e" + kAcute + "b", "cd", "pe" + kAcute + "q", "rcs"}, {2, 1},
       {"e" + kAcute + "b", "cd", "p" + Cur("e" + kAcute) + "q", "rcs"}},
      {"a tab the cell is inside of turns into blanks", {"X", "Y", "abcd", "\tz"}, {0, 0}, "<ctrl+v>jyjjp",
       {"X", "Y", "aXbcd", " Y z"}, {2, 1}, {"X", "Y", "a" + Cur("X") + "bcd", " Y z"}},
      {"a short line padded to the cell", {"X", "Y", kNi + kHon + kGo, "a"}, {0, 0}, "<ctrl+v>jyjj$p",
       {"X", "Y", kNi + kHon + kGo + "X", "a     Y"}, {2, 9}, {"X", "Y", kNi + kHon + kGo + Cur("X"), "a     Y"}},
      {"a wide piece put past a short line", {kNi, kHon, "abcdef", ""}, {0, 0}, "<ctrl+v>jyjj$p",
       {kNi, kHon, "abcdef" + kNi, "      " + kHon}, {2, 6}, {kNi, kHon, "abcdef" + Cur(kNi), "      " + kHon}},
      // p over a block: the cells between its corners go, the text goes in
      // where they were.
      {"p over a block of wide characters", {"Z", "abcd", kNi + kHon}, {0, 0}, "yljl<ctrl+v>jp",
       {"Z", "Zcd", "Z" + kHon}, {1, 0}, {"Z", Cur("Z") + "cd", "Z" + kHon}},
      {"p over a block pads a short line by cells", {"Z", kNi + kHon + kGo, "a", "abcdef"}, {0, 0},
       "ylj5|<ctrl+v>2jp", {"Z", kNi + kHon + "Z", "a   Z", "abcdZ"}, {1, 6},
       {"Z", kNi + kHon + Cur("Z"), "a   Z", "abcdZ"}},
      {"p over a block after $ takes every line's end", {"Z", "xab", "xabcd", "xa"}, {0, 0},
       "yljl<ctrl+v>$jjp", {"Z", "xZ", "xZ", "xZ"}, {1, 1}, {"Z", "x" + Cur("Z"), "xZ", "xZ"}},
      {"p over a block of tabs", {"Z", "\tab", "abcdefghij"}, {0, 0}, "ylj<ctrl+v>jp", {"Z", "Zab", "Zcdefghij"},
       {1, 0}, {"Z", Cur("Z") + "ab", "Zcdefghij"}},
  };
  RunTable(table);
}

// A block made after $ reaches every line's end, for every block
// operation, and after motions up and down; the screen shows it so.
TEST(Characters, BlockToLineEnds) {
  const std::vector<TextKeysCase> table = {
      {"d", {"abc", "abcdef", "a", "abcd"}, {0, 1}, "<ctrl+v>$3jd", {"a", "a", "a", "a"}, {0, 1},
       {"a" + Cur(" "), "a", "a", "a"}},
      {"d over wide characters", {kNi + kHon + kGo, "abcdefgh"}, {0, 3}, "<ctrl+v>$jd", {kNi, "ab"}, {0, 3},
       {kNi + Cur(" "), "ab"}},
      {"y then P", {"abc", "abcdef", "x"}, {0, 1}, "<ctrl+v>$jyjP", {"abc", "abc   bcdef", "xbcdef"}, {1, 1},
       {"abc", "a" + Cur("b") + "c   bcdef", "xbcdef"}},
      {"c", {"abc", "abcdef", "a"}, {0, 1}, "<ctrl+v>$2jcX<esc>", {"aX", "aX", "a"}, {0, 1},
       {"a" + Cur("X"), "aX", "a"}},
      {"r", {"abc", "abcdef"}, {0, 1}, "<ctrl+v>$jrx", {"axx", "axxxxx"}, {0, 1}, {"a" + Cur("x") + "x", "axxxxx"}},
      {"~", {"abc", "abcdef"}, {0, 1}, "<ctrl+v>$j~", {"aBC", "aBCDEF"}, {0, 1}, {"a" + Cur("B") + "C", "aBCDEF"}},
      {"a motion left gives the block an edge again", {"abc", "abcdef"}, {0, 0}, "<ctrl+v>$jhd",
       {"", "def"}, {0, 0}, {Cur(" "), "def"}},
      {"highlight to each line's end", {"abc", "abcdef", "a"}, {0, 1}, "<ctrl+v>$2jk",
       {"abc", "abcdef", "a"}, {1, 1}, {"a" + Anc("b") + Hi("c "), "a" + Cur("b") + Hi("cdef "), "a"}},
  };
  RunTable(table);
}

// Deleting what stood between the pieces of a character joins them into
// it: the cursor, which stood after the first piece, is then on the start
// of the character (the keys fuzzer found x leaving it inside).
TEST(Characters, DeletesJoiningBytesKeepTheCursorOnACharacter) {
  const std::string u = "\xe3\x81\x86";  // う, whose bytes the text holds apart
  struct Case {
    const char* name;
    std::string line;
    std::int64_t col;
    std::string keys;
  };
  const std::vector<Case> table = {
      {"x", "\xe3\x81X\x86", 2, "x"},
      {"dl", "\xe3\x81X\x86", 2, "dl"},
      {"a count of x", "\xe3\x81XY\x86", 2, "2x"},
      {"after the first byte", "\xe3XY\x81\x86", 1, "2x"},
      {"X from after", "\xe3\x81X\x86", 3, "X"},
      {"a visual d", "\xe3\x81XY\x86", 2, "vld"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    auto m = Sized({c.line}, {0, c.col}, 40, 4);
    for (const auto& ev : hostile::SplitKeys(c.keys)) {
      m->Update(ev);
      if (auto broken = editor::CheckInvariants(*m)) ADD_FAILURE() << hostile::Shown(ev) << ": " << *broken;
    }
    EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{u});
    EXPECT_EQ(m->CursorX(), 0);
  }
}

}  // namespace
}  // namespace vell::viewtest
