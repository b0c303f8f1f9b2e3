// Search wired into the editor: the highlighting on screen, the
// incremental search and its time budget, :g's marks through edits, and
// the messages, driven through the model's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/registry.h"
#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"
#include "unit/editor/screen.h"

namespace vell {
namespace {

std::unique_ptr<editor::Model> model(std::vector<std::string> lines, std::int64_t w = 40,
                                     std::int64_t h = 8) {
  auto m = editor::NewModel(std::move(lines), {0, 0});
  m->Update(tui::WindowSizeEvent{w, h});
  return m;
}

void type(editor::Model& m, std::string_view keys) {
  const tui::ParsedKeys parsed = tui::ParseKeys(keys);
  ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
  for (const auto& s : parsed.Strokes) {
    if (const auto* k = std::get_if<tui::Key>(&s)) {
      m.Update(tui::KeyEvent{*k});
    } else {
      m.Update(std::get<tui::PasteEvent>(s));
    }
  }
}

// The text row of buffer line `row` with its styles as tags.
std::string row(const editor::Model& m, std::size_t r) {
  const std::string screen = viewtest::Annotate(m.View());
  std::size_t at = 0;
  for (std::size_t i = 0; i < r; ++i) at = screen.find('\n', at) + 1;
  return screen.substr(at, screen.find('\n', at) - at);
}

constexpr const char* kMatch = "{bg#2a5f8f|";

TEST(Highlight, EveryMatchOnTheRowsUntilNohlsearch) {
  auto m = model({"a foo b foo", "foo"});
  type(*m, ":set nonu nornu<enter>/foo<enter>");
  // The cursor's cell stays reversed over the first match it stands on.
  EXPECT_EQ(row(*m, 0), std::string("a {R|f}") + kMatch + "oo} b " + kMatch + "foo}");
  EXPECT_EQ(row(*m, 1), std::string(kMatch) + "foo}");
  type(*m, ":noh<enter>");
  EXPECT_EQ(row(*m, 1), "foo");
  // The next search shows them again.
  type(*m, "n");
  EXPECT_EQ(row(*m, 0), std::string("a ") + kMatch + "foo} b {R|f}" + kMatch + "oo}");
  type(*m, ":set nohls<enter>");
  EXPECT_EQ(row(*m, 1), "foo");
}

TEST(Highlight, DistinctFromTheSelectionAndTheGutter) {
  auto m = model({"xx"});
  type(*m, "/x<enter>");
  const std::string r = row(*m, 0);
  EXPECT_NE(r.find(kMatch), std::string::npos) << r;
  EXPECT_EQ(r.find("bg#7a6a00"), std::string::npos) << r;
}

TEST(Highlight, ALongLineCostsOnlyItsShownPart) {
  // 100 MB on one line, the pattern all through it: each screen searches
  // the bytes a row can show, not the line.
  std::string big(100u << 20, 'a');
  auto m = model({std::move(big)});
  type(*m, "/a<enter>");
  // The row holds the matched cells it can show, no more.
  EXPECT_NE(row(*m, 0).find(kMatch), std::string::npos);
  EXPECT_LT(m->View().size(), std::size_t{1} << 20);
}

TEST(Incremental, FollowsTheTextAndEscReturns) {
  std::vector<std::string> lines(100, "x");
  lines[60] = "target";
  auto m = model(lines);
  type(*m, "/tar");
  EXPECT_EQ(m->GetCursorPosition().Line, 60);
  EXPECT_GT(m->ScrollY(), 0);  // the view moved to it
  EXPECT_NE(row(*m, static_cast<std::size_t>(60 - m->ScrollY())).find(kMatch), std::string::npos);
  type(*m, "q");  // "tarq" matches nothing: back where it began
  EXPECT_EQ(m->GetCursorPosition().Line, 0);
  type(*m, "<backspace><esc>");
  EXPECT_EQ(m->GetCursorPosition().Line, 0);
  EXPECT_EQ(m->ScrollY(), 0);
  EXPECT_EQ(m->Mode(), core::NormalMode);
}

TEST(Incremental, StopsAtItsBudgetAndSaysSo) {
  // 3,000,000 lines of 40 bytes and the match at the very end: more than a
  // key's budget of scanning.
  std::vector<std::string> lines(3000000, std::string(40, 'x'));
  lines.back() = "needle";
  auto m = model(std::move(lines));
  // Each key stops at its budget: the match at the end is not reached.
  type(*m, "/needle");
  EXPECT_EQ(m->GetCursorPosition().Line, 0);
  const std::string bar = row(*m, 7);
  EXPECT_NE(bar.find("match further on"), std::string::npos) << bar;
  // Enter searches without a budget.
  type(*m, "<enter>");
  EXPECT_EQ(m->GetCursorPosition().Line, 2999999);
}

TEST(Messages, WrapNotFoundInvalidAndNoPrevious) {
  struct Case {
    const char* keys;
    const char* error;   // empty: none
    const char* output;  // checked when error is empty
  };
  const Case cases[] = {
      {"/b<enter>", "", "/b"},
      {"G/a<enter>", "", "search hit BOTTOM, continuing at TOP"},
      {"?b<enter>", "", "search hit TOP, continuing at BOTTOM"},
      {"/nothere<enter>", "Pattern not found: nothere", ""},
      {"/a\\(<enter>", "Invalid pattern: missing ): \\(", ""},
      {"n", "No previous pattern", ""},
      {"*", "No string under cursor", ""},
      {":s<enter>", "No previous substitution", ""},
      {":g/a/g/b/d<enter>", "Cannot do :global recursively", ""},
      {":v/./d<enter>", "Pattern found in every line: .", ""},
      {":1,2m1<enter>", "Move lines into themselves", ""},
  };
  for (const auto& c : cases) {
    auto m = model({std::string(c.keys) == "*" ? " " : "a", "b"});
    type(*m, c.keys);
    if (*c.error) {
      ASSERT_TRUE(m->CommandError()) << c.keys;
      EXPECT_EQ(m->CommandError()->message, c.error) << c.keys;
    } else {
      EXPECT_FALSE(m->CommandError()) << c.keys << ": " << m->CommandError()->message;
      EXPECT_EQ(m->CommandOutput(), c.output) << c.keys;
    }
  }
}

TEST(Ranges, EveryFormResolvesToItsLines) {
  // Each range with :d on lines "1".."9", the cursor on line 5.
  struct Case {
    const char* range;
    std::vector<std::string> left;  // or the error
    const char* error;
  };
  const Case cases[] = {
      {"3", {"1", "2", "4", "5", "6", "7", "8", "9"}, ""},
      {".", {"1", "2", "3", "4", "6", "7", "8", "9"}, ""},
      {"$", {"1", "2", "3", "4", "5", "6", "7", "8"}, ""},
      {"%", {""}, ""},
      {"2,8", {"1", "9"}, ""},
      {"8,2", {"1", "9"}, ""},
      {".+2", {"1", "2", "3", "4", "5", "6", "8", "9"}, ""},
      {"$-1", {"1", "2", "3", "4", "5", "6", "7", "9"}, ""},
      {"/7/", {"1", "2", "3", "4", "5", "6", "8", "9"}, ""},
      {"?3?", {"1", "2", "4", "5", "6", "7", "8", "9"}, ""},
      {"2;+1", {"1", "4", "5", "6", "7", "8", "9"}, ""},
      {",6", {"1", "2", "3", "4", "7", "8", "9"}, ""},
      {"10", {}, "Invalid range"},
      {"1,10", {}, "Invalid range"},
      {"$+1", {}, "Invalid range"},
      {"'x", {}, "Mark not set"},
      {"/x/", {}, "Pattern not found: x"},
      {"/\\(/", {}, "Invalid pattern: missing ): \\("},
  };
  for (const auto& c : cases) {
    auto m = model({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    type(*m, "5G");
    m->SetCursorY(4);
    type(*m, std::string(":") + c.range + "d<enter>");
    if (*c.error) {
      ASSERT_TRUE(m->CommandError()) << c.range;
      EXPECT_EQ(m->CommandError()->message, c.error) << c.range;
      EXPECT_EQ(m->Text().LineCount(), 9) << c.range;
    } else {
      EXPECT_FALSE(m->CommandError()) << c.range;
      EXPECT_EQ(m->Text().ToVector(), c.left) << c.range;
    }
  }
}

TEST(Global, MarksFollowEditsAboveAndBelow) {
  // Each marked line puts a copy of itself at the top and deletes the line
  // below it: the marks must stay on the lines they were set on.
  auto m = model({"a1", "b", "a2", "b", "a3"});
  type(*m, ":g/a/t0|<enter>");
  // "t0|" is not a command: the whole text goes to :t, which refuses it.
  ASSERT_TRUE(m->CommandError());
  auto n = model({"a1", "b", "a2", "b", "a3", "b"});
  type(*n, ":g/a/+1d<enter>");
  EXPECT_EQ(n->Text().ToVector(), (std::vector<std::string>{"a1", "a2", "a3"}));
  type(*n, ":g/a/t0<enter>");
  EXPECT_EQ(n->Text().ToVector(), (std::vector<std::string>{"a3", "a2", "a1", "a1", "a2", "a3"}));
}

TEST(Global, DeleteInOnePassKeepsTheRestInOrder) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back((i % 3 == 0 ? "x" : "y") + std::to_string(i));
  auto m = model(lines);
  type(*m, ":g/x/d<enter>");
  std::vector<std::string> want;
  for (int i = 0; i < 1000; ++i) {
    if (i % 3 != 0) want.push_back("y" + std::to_string(i));
  }
  EXPECT_EQ(m->Text().ToVector(), want);
  auto [reg, found] = m->GetRegister(U'"');
  ASSERT_TRUE(found);
  EXPECT_EQ(reg.Content, std::vector<std::string>{"x999"});
  type(*m, ":g/y/d<enter>");
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{""});
}

TEST(Substitute, FlagsAndEscapes) {
  struct Case {
    const char* command;
    std::vector<std::string> want;
    const char* output;
  };
  const Case cases[] = {
      {"s/o/0/", {"f0o boo", "Foo"}, "1 substitution on 1 line"},
      {"s/o/0/g", {"f00 b00", "Foo"}, "4 substitutions on 1 line"},
      {"%s/F/x/", {"foo boo", "xoo"}, "1 substitution on 1 line"},
      {"%s/F/x/i", {"xoo boo", "xoo"}, "2 substitutions on 2 lines"},
      {"%s/\\cF/x/I", {"xoo boo", "xoo"}, "2 substitutions on 2 lines"},
      {"%s/o/x/gn", {"foo boo", "Foo"}, "6 matches on 2 lines"},
      {"s/(b)/[\\1]/", {"foo boo", "Foo"}, ""},  // ( ) stand for themselves, \( \) group
      {"s/\\(b\\)\\(o\\+\\)/\\2\\1/", {"foo oob", "Foo"}, "1 substitution on 1 line"},
      {"s/foo/<lt>&|\\0|\\&|\\\\>/", {"<foo|foo|&|\\> boo", "Foo"}, "1 substitution on 1 line"},
      {"s/ /\\r/", {"foo", "boo", "Foo"}, "1 substitution on 1 line"},
      {"s,o,/,g", {"f// b//", "Foo"}, "4 substitutions on 1 line"},
      {"s/o/x/ 2", {"fxo boo", "Fxo"}, "2 substitutions on 2 lines"},
  };
  for (const auto& c : cases) {
    auto m = model({"foo boo", "Foo"});
    type(*m, std::string(":") + c.command + "<enter>");
    EXPECT_EQ(m->Text().ToVector(), c.want) << c.command;
    if (*c.output) {
      EXPECT_EQ(m->CommandOutput(), c.output) << c.command;
    }
  }
}

// Over a range, lines between changed ones stay as they were, also lines
// that hold the pattern's required text but do not match, and lines a
// replacement breaks keep the lines after them in order.
TEST(Substitute, UnchangedLinesBetweenChangedOnesKeepTheirPlaces) {
  struct Case {
    const char* command;
    std::vector<std::string> want;
    const char* output;
  };
  const std::vector<std::string> start = {"fox1", "fox", "a", "fox2 fox", "b", "fox3"};
  const Case cases[] = {
      {"%s/fox\\d/X/", {"X", "fox", "a", "X fox", "b", "X"}, "3 substitutions on 3 lines"},
      {"%s/fox\\d/X\\rY/", {"X", "Y", "fox", "a", "X", "Y fox", "b", "X", "Y"}, "3 substitutions on 3 lines"},
      {"2,5s/fox/Z/g", {"fox1", "Z", "a", "Z2 Z", "b", "fox3"}, "3 substitutions on 2 lines"},
      {"%s/fox\\d/X/n", start, "3 matches on 3 lines"},
  };
  for (const auto& c : cases) {
    auto m = model(start);
    type(*m, std::string(":") + c.command + "<enter>");
    EXPECT_EQ(m->Text().ToVector(), c.want) << c.command;
    EXPECT_EQ(m->CommandOutput(), c.output) << c.command;
    type(*m, "u");
    EXPECT_EQ(m->Text().ToVector(), start) << c.command << ", undone";
    type(*m, "<ctrl+r>");
    EXPECT_EQ(m->Text().ToVector(), c.want) << c.command << ", redone";
    type(*m, "u");
    EXPECT_EQ(m->Text().ToVector(), start) << c.command << ", undone again";
  }
}

// Marks on lines a substitution edits in place stay on them; a
// substitution that leaves every line as it was is no undo step.
TEST(Substitute, EditsInPlaceKeepMarksAndNoChangeIsNoStep) {
  auto m = model({"a1", "b", "a2", "b", "a3"});
  type(*m, "jjmxGmy");
  type(*m, ":%s/a/c/<enter>");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"c1", "b", "c2", "b", "c3"}));
  type(*m, "gg'x");
  EXPECT_EQ(m->CursorY(), 2);
  type(*m, "'y");
  EXPECT_EQ(m->CursorY(), 4);
  type(*m, "u:%s/a/a/g<enter>");
  EXPECT_EQ(m->CommandOutput(), "3 substitutions on 3 lines");
  type(*m, "u");
  EXPECT_EQ(m->CommandError(), core::MaybeError(core::Error{"Already at oldest change"}));
}

TEST(Substitute, SmartcaseAndIgnorecaseOptions) {
  auto m = model({"Foo foo"});
  type(*m, ":set ic scs<enter>:s/foo/x/g<enter>");
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"x x"});
  auto n = model({"Foo foo"});
  type(*n, ":set ic scs<enter>:s/Foo/x/g<enter>");
  EXPECT_EQ(n->Text().ToVector(), std::vector<std::string>{"x foo"});
}

TEST(History, RecallWithAPrefixOnEachPrompt) {
  auto m = model({"abc"});
  type(*m, ":set ts=3<enter>:set so=2<enter>:reg a<enter>:set ts=3<enter>");
  // Newest first, each once, only those that begin with "set".
  type(*m, ":set<up>");
  EXPECT_EQ(m->Command(), "set ts=3");
  type(*m, "<up>");
  EXPECT_EQ(m->Command(), "set so=2");
  type(*m, "<up>");  // no older one: stays
  EXPECT_EQ(m->Command(), "set so=2");
  type(*m, "<down>");
  EXPECT_EQ(m->Command(), "set ts=3");
  type(*m, "<down>");
  EXPECT_EQ(m->Command(), "set");
  // An edit ends the recall: the next up starts from the new text.
  type(*m, "<up><backspace><backspace><backspace><backspace>so<up>");
  EXPECT_EQ(m->Command(), "set so=2");
  type(*m, "<esc>/b<enter>/c<enter>/<up>");
  EXPECT_EQ(m->Command(), "c");
  type(*m, "<up>");
  EXPECT_EQ(m->Command(), "b");
  type(*m, "<up>");
  EXPECT_EQ(m->Command(), "b");  // the command line's entries are not here
}

}  // namespace
}  // namespace vell
