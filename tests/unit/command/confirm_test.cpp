// The `c` flag's session against the substitution without it: answering
// `a` at the first question must give the same text as no questions, for
// patterns and replacements over line breaks too, and `y`/`n` answers
// replace exactly the matches said yes to, each asked about once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/model.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace vell {
namespace {

std::unique_ptr<editor::Model> editorOn(const std::vector<std::string>& lines) {
  auto m = editor::NewModel(lines, core::Position{0, 0});
  m->Update(tui::WindowSizeEvent{80, 24});
  return m;
}

void type(editor::Model& m, std::string_view keys) {
  for (const auto& stroke : tui::ParseKeys(keys).Strokes) {
    if (auto ev = tui::EventOf(stroke)) m.Update(*ev);
  }
}

struct Sub {
  const char* Name;
  std::vector<std::string> Text;
  std::string Command;  // after ":", without its c
};

const Sub kSubs[] = {
    {"a break in the pattern", {"a", "b", "a", "b"}, "%s/a\\nb/X/"},
    {"a break and g", {"ab", "ab", "ab"}, "%s/b\\na/-/g"},
    {"empty matches on a line", {"axxb", "x"}, "%s/x*/-/g"},
    {"empty matches and g off", {"ab", "b"}, "%s/x*/-/"},
    {"joined matches chain on", {"a", "ba", "b"}, "%s/a\\nb/X/"},
    {"a break in the replacement too", {"one two", "three"}, "%s/two\\nthr/2\\r3/"},
    {"breaks in the replacement only", {"a,b,c", "d,e"}, "%s/,/\\r/g"},
    {"a group over a break", {"key", "value", "key", "value2"}, "%s/\\(key\\)\\n\\(v\\w*\\)/\\2=\\1/"},
    {"a run of breaks", {"x", "", "", "y", "", "z"}, "%s/\\n\\n\\+/\\r/"},
    {"the range's last line starts the last match", {"a", "b", "a", "b"}, "1,3s/a\\nb/X/"},
    {"a match that would start past the range", {"a", "b", "a", "b"}, "1s/a\\nb/X/g"},
    {"an empty match over lines", {"ab", "cd"}, "%s/\\n\\?/#/g"},
    {"case and a break", {"Foo", "bar"}, "%s/o\\nb/\\U&/"},
};

TEST(Confirm, AllAtOnceIsTheSubstitutionWithoutQuestions) {
  for (const Sub& s : kSubs) {
    auto plain = editorOn(s.Text);
    type(*plain, ":" + s.Command + "<enter>");
    auto asked = editorOn(s.Text);
    type(*asked, ":" + s.Command + "c<enter>");
    type(*asked, "a");
    EXPECT_EQ(asked->Text().ToVector(), plain->Text().ToVector()) << s.Name;
    EXPECT_FALSE(asked->Search().Confirm) << s.Name;
    // The session is one undo step that brings back the text.
    type(*asked, "u");
    EXPECT_EQ(asked->Text().ToVector(), s.Text) << s.Name;
  }
}

// Answering y to every question is `a` too, one question a match; n to
// every one changes nothing.
TEST(Confirm, YesToEachIsAllAndNoToEachIsNothing) {
  for (const Sub& s : kSubs) {
    auto all = editorOn(s.Text);
    type(*all, ":" + s.Command + "c<enter>a");
    auto yes = editorOn(s.Text);
    type(*yes, ":" + s.Command + "c<enter>");
    int asked = 0;
    while (yes->Search().Confirm && asked < 100) {
      type(*yes, "y");
      ++asked;
    }
    EXPECT_EQ(yes->Text().ToVector(), all->Text().ToVector()) << s.Name;
    auto no = editorOn(s.Text);
    type(*no, ":" + s.Command + "c<enter>");
    int skipped = 0;
    while (no->Search().Confirm && skipped < 100) {
      type(*no, "n");
      ++skipped;
    }
    EXPECT_EQ(no->Text().ToVector(), s.Text) << s.Name;
    EXPECT_GE(skipped, 1) << s.Name;
  }
}

// The match asked about is shown from its start to its end, over the
// lines it runs on; y on the second of two joined matches leaves the
// first as it was.
TEST(Confirm, AMatchOverLinesIsAskedAboutWhole) {
  auto m = editorOn({"pre a", "b mid a", "b post"});
  type(*m, ":%s/a\\nb/X/gc<enter>");
  ASSERT_TRUE(m->Search().Confirm);
  const auto& c = *m->Search().Confirm;
  EXPECT_EQ(c.Line, 0);
  EXPECT_EQ(c.At.Begin, 4);
  EXPECT_EQ(c.EndLine, 1);
  EXPECT_EQ(c.EndCol, 1);
  EXPECT_EQ(m->CursorY(), 0);
  EXPECT_EQ(m->CursorX(), 4);
  type(*m, "n");
  ASSERT_TRUE(m->Search().Confirm);
  EXPECT_EQ(m->Search().Confirm->Line, 1);
  EXPECT_EQ(m->Search().Confirm->At.Begin, 6);
  type(*m, "y");
  EXPECT_FALSE(m->Search().Confirm);
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"pre a", "b mid X post"}));
}

}  // namespace
}  // namespace vell
