// A counted insert of keys that only type text is built at once; it must
// give exactly what typing the text that many times gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/model.h"
#include "tui/event.h"

namespace vell {
namespace {

using action::Position;
using Lines = std::vector<std::string>;

void press(editor::Model& m, const std::vector<std::string>& keys) {
  for (const auto& k : keys) m.Update(tui::KeyEvent{k});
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
      {"a pasted run as one key", {{""}, {0, 0}}, "i", {"hello world"}},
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
      EXPECT_EQ(counted->Lines().ToVector(), typed->Lines().ToVector());
      EXPECT_EQ(counted->Lines().bytes(), typed->Lines().bytes());
      EXPECT_EQ(counted->GetCursorPosition(), typed->GetCursorPosition());
      EXPECT_EQ(counted->Mode(), action::NormalMode);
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
    EXPECT_EQ(m->Lines().ToVector(), c.want);
    EXPECT_EQ(m->GetCursorPosition(), c.cursor);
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
    EXPECT_LE(m->Lines().bytes(), 6);
  }
}

}  // namespace
}  // namespace vell
