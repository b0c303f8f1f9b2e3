// A counted insert of keys that only type text is built at once; it must
// give exactly what typing the text that many times gives.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/model.h"
#include "tui/event.h"
#include "tui/key.h"

namespace vell {
namespace {

using core::Position;
using Lines = std::vector<std::string>;

// Each entry is a key's name ("x", "tab", "esc"), or else text pasted
// ("hello world").
void press(editor::Model& m, const std::vector<std::string>& keys) {
  for (const auto& k : keys) {
    if (const auto key = tui::ParseKeyName(k)) {
      m.Update(tui::KeyEvent{*key});
    } else {
      m.Update(tui::PasteEvent{k});
    }
  }
}

// A count as the keys that type it, one digit each.
std::vector<std::string> digits(std::int64_t n) {
  std::vector<std::string> out;
  for (char c : std::to_string(n)) out.emplace_back(1, c);
  return out;
}

std::vector<std::string> repeated(const std::vector<std::string>& keys, int times) {
  std::vector<std::string> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

struct Start {
  Lines lines;
  Position cursor;
  std::int64_t tabSize = 2;
};

std::unique_ptr<editor::Model> model(const Start& s) {
  auto m = editor::NewModel(s.lines, s.cursor);
  m->Update(tui::WindowSizeEvent{80, 24});
  auto settings = m->Settings();
  settings.TabSize = s.tabSize;
  m->SetSettings(settings);
  return m;
}

// "3" entry keys esc against entry keys keys keys esc: the same buffer,
// cursor and mode. Columns past the end of the line and negative ones are
// set directly, as a linewise put or a bug could leave them.
TEST(TextReplay, CountedInsertEqualsTypingTheTextThatManyTimes) {
  struct Case {
    const char* name;
    Start start;
    std::string entry;  // i, a, I, A
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"insert in the middle", {{"abcdef"}, {0, 3}}, "i", {"x", "y"}},
      {"append at the end", {{"abc"}, {0, 2}}, "a", {"x"}},
      {"line start", {{"  abc"}, {0, 4}}, "I", {"-"}},
      {"line end", {{"abc", "def"}, {1, 0}}, "A", {"!", "?"}},
      {"multi-byte text", {{"ab"}, {0, 1}}, "i", {"é", "字"}},
      {"a pasted run", {{""}, {0, 0}}, "i", {"hello world"}},
      {"a paste with a tab", {{"ab"}, {0, 1}}, "i", {"x\ty"}},
      {"tabs and text", {{"ab"}, {0, 1}}, "i", {"tab", "x"}},
      {"tab of size 0", {{"ab"}, {0, 1}, 0}, "i", {"tab"}},
      {"tab of size 0 and text", {{"ab"}, {0, 1}, 0}, "i", {"tab", "z", "tab"}},
      {"a negative tab size", {{"ab"}, {0, 1}, -4}, "i", {"tab", "q"}},
      {"nothing typed", {{"abc"}, {0, 2}}, "i", {}},
      {"cursor past the end of its line", {{"abc", "longer line"}, {0, 9}}, "i", {"x", "y"}},
      {"negative cursor column", {{"abc"}, {0, -3}}, "i", {"x"}},
      {"negative cursor column, only a tab of size 0", {{"abc"}, {0, -3}, 0}, "i", {"tab"}},
      {"on the last of several lines", {{"a", "b", "c"}, {2, 0}}, "a", {"1", "2", "3"}},
  };
  for (const auto& c : cases) {
    for (int count : {2, 3, 17}) {
      SCOPED_TRACE(std::string(c.name) + ", count " + std::to_string(count));
      auto counted = model(c.start);
      auto typed = model(c.start);
      std::vector<std::string> a = digits(count);
      a.push_back(c.entry);
      a.insert(a.end(), c.keys.begin(), c.keys.end());
      a.push_back("esc");
      std::vector<std::string> b = {c.entry};
      const auto all = repeated(c.keys, count);
      b.insert(b.end(), all.begin(), all.end());
      b.push_back("esc");
      press(*counted, a);
      press(*typed, b);
      EXPECT_EQ(counted->Text().ToVector(), typed->Text().ToVector());
      EXPECT_EQ(counted->Bytes(), typed->Bytes());
      EXPECT_EQ(counted->GetCursorPosition(), typed->GetCursorPosition());
      EXPECT_EQ(counted->Mode(), core::NormalMode);
      EXPECT_EQ(counted->CommandError(), std::nullopt);
    }
  }
}

// o and O with text-only keys: one line per repetition, holding the text,
// the cursor on the last line opened (o) or on the first (O).
TEST(TextReplay, OpenedLinesRepeatAsLines) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    Lines want;
    Position cursor;
  };
  const std::vector<Case> cases = {
      {"3o", {"3", "o", "x", "y", "esc"}, {"a", "xy", "xy", "xy", "b"}, {3, 1}},
      {"3O", {"3", "O", "x", "y", "esc"}, {"xy", "xy", "xy", "a", "b"}, {0, 1}},
      {"2o with nothing typed", {"2", "o", "esc"}, {"a", "", "", "b"}, {2, 0}},
      {"3o with a tab", {"3", "o", "tab", "esc"}, {"a", "  ", "  ", "  ", "b"}, {3, 1}},
      {"o on the last line", {"j", "2", "o", "z", "esc"}, {"a", "b", "z", "z"}, {3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = model({{"a", "b"}, {0, 0}});
    press(*m, c.keys);
    EXPECT_EQ(m->Text().ToVector(), c.want);
    EXPECT_EQ(m->GetCursorPosition(), c.cursor);
  }
}

// Keys that also take text away (backspace, ctrl+w) are replayed on the
// cursor line kept outside the buffer; whatever the keys, the text and the
// cursor, a counted insert must still equal typing the keys that many
// times (these keys behave the same live and in the replay).
TEST(TextReplay, DeletingKeysEqualTypingThemThatManyTimes) {
  std::mt19937 rng(5);
  const std::vector<std::string> pieces = {"a", "b", "x y", "-", "..", " ", "é", "tab",
                                           "backspace", "backspace", "ctrl+w", "ctrl+w"};
  const std::vector<std::string> words = {"foo", "bar.baz", "  ", "(x)", "", "a_b", "--", "q"};
  for (int round = 0; round < 400; ++round) {
    Start start;
    const int lineCount = 1 + static_cast<int>(rng() % 4);
    for (int l = 0; l < lineCount; ++l) {
      std::string line;
      for (int w = static_cast<int>(rng() % 4); w > 0; --w) line += words[rng() % words.size()];
      start.lines.push_back(line);
    }
    const auto y = static_cast<std::int64_t>(rng() % start.lines.size());
    const auto len = static_cast<std::int64_t>(start.lines[static_cast<std::size_t>(y)].size());
    start.cursor = {y, static_cast<std::int64_t>(rng() % (len + 3)) - 1};  // -1 .. len+1
    start.tabSize = static_cast<std::int64_t>(rng() % 4) - 1;
    std::vector<std::string> keys;
    for (int k = 1 + static_cast<int>(rng() % 6); k > 0; --k) keys.push_back(pieces[rng() % pieces.size()]);
    const int count = 2 + static_cast<int>(rng() % 40);
    const std::string entry = rng() % 2 == 0 ? "i" : "a";

    auto counted = model(start);
    auto typed = model(start);
    auto a = digits(count);
    a.push_back(entry);
    a.insert(a.end(), keys.begin(), keys.end());
    a.push_back("esc");
    std::vector<std::string> b = {entry};
    const auto all = repeated(keys, count);
    b.insert(b.end(), all.begin(), all.end());
    b.push_back("esc");
    press(*counted, a);
    press(*typed, b);
    std::string trace = "round " + std::to_string(round) + ", count " + std::to_string(count) + ", keys";
    for (const auto& k : keys) trace += " [" + k + "]";
    SCOPED_TRACE(trace);
    ASSERT_EQ(counted->Text().ToVector(), typed->Text().ToVector());
    ASSERT_EQ(counted->Bytes(), typed->Bytes());
    ASSERT_EQ(counted->GetCursorPosition(), typed->GetCursorPosition());
  }
}

// Counts that the growth budget lets through, with keys that would make a
// copy of the growing line per key, finish (these never did) and give the
// text.
TEST(TextReplay, LargeCountsWithDeletingKeysFinish) {
  auto m = model({{""}, {0, 0}});
  auto keys = digits(2000000);
  keys.insert(keys.end(), {"i", "a", "b", "backspace", "esc"});
  press(*m, keys);
  ASSERT_EQ(m->LineCount(), 1);
  EXPECT_EQ(m->Line(0), std::string(2000000, 'a'));
  EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1999999}));

  // ctrl+w taking back part of each repetition's text.
  auto w = model({{"x"}, {0, 1}});
  keys = digits(300000);
  keys.insert(keys.end(), {"a", "ab", " ", "cd", "ctrl+w", "esc"});
  press(*w, keys);
  std::string want = "x";
  for (int i = 0; i < 300000; ++i) want += "ab ";
  EXPECT_EQ(w->Line(0), want);

  // Each repetition takes back a byte the one before it typed.
  auto b = model({{"q"}, {0, 0}});
  keys = digits(300000);
  keys.insert(keys.end(), {"A", "backspace", "xy", "esc"});
  press(*b, keys);
  EXPECT_EQ(b->Line(0), std::string(300000, 'x') + "y");
  EXPECT_EQ(b->GetCursorPosition(), (Position{0, 300000}));
}

// Keys that change nothing and bring the cursor back repeat as nothing: a
// huge count of them (as large as the growth budget lets through for the
// text they type) answers at once, with what two repetitions give.
TEST(TextReplay, RepetitionsThatChangeNothingStop) {
  struct Case {
    const char* name;
    Start start;
    std::vector<std::string> keys;  // after the count and i
  };
  const std::vector<Case> cases = {
      {"left then right", {{"abc"}, {0, 1}}, {"left", "right"}},
      {"down then up", {{"abc", "def", "ghi"}, {1, 1}}, {"down", "up"}},
      {"delete at the end of the last line", {{"abc"}, {0, 3}}, {"delete"}},
      {"backspace at the start of the first line", {{"abc"}, {0, 0}}, {"backspace"}},
      {"ctrl+w, then the word again", {{"ab cd"}, {0, 5}}, {"ctrl+w", "cd"}},
      {"a character replaced by itself", {{"abc"}, {0, 3}}, {"backspace", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto huge = model(c.start);
    auto two = model(c.start);
    auto keys = digits(400000000);
    keys.push_back("i");
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back("esc");
    press(*huge, keys);
    std::vector<std::string> twice = {"2", "i"};
    twice.insert(twice.end(), c.keys.begin(), c.keys.end());
    twice.push_back("esc");
    press(*two, twice);
    EXPECT_EQ(huge->Text().ToVector(), two->Text().ToVector());
    EXPECT_EQ(huge->GetCursorPosition(), two->GetCursorPosition());
    EXPECT_EQ(huge->CommandError(), std::nullopt);
  }
}

// A left that walks over line ends stops where it can go no further.
TEST(TextReplay, WalkingLeftStopsAtTheBufferStart) {
  for (int count : {5, 50, 999999999}) {
    SCOPED_TRACE(count);
    auto m = model({{"abc", "de"}, {1, 1}});
    auto keys = digits(count);
    keys.insert(keys.end(), {"i", "left", "esc"});
    press(*m, keys);
    EXPECT_EQ(m->Text().ToVector(), (Lines{"abc", "de"}));
    EXPECT_EQ(m->GetCursorPosition(), (Position{0, 0}));
  }
}

// Huge counts of text stay refused by the budget: nothing but the text
// typed once is in the buffer, and the editor answers.
TEST(TextReplay, HugeCountsAreRefusedBeforeAnythingIsBuilt) {
  for (const char* entry : {"i", "o"}) {
    SCOPED_TRACE(entry);
    auto m = model({{"a"}, {0, 0}});
    auto keys = digits(999999999);
    keys.insert(keys.end(), {entry, "hello", "esc"});
    press(*m, keys);
    ASSERT_TRUE(m->CommandError().has_value());
    EXPECT_LE(m->Bytes(), 6);
  }
}

}  // namespace
}  // namespace vell
