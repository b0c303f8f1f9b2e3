#include "syntax/highlighter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/line_edits.h"
#include "syntax/language.h"

namespace vell::syntax {
namespace {

const std::vector<std::string> kSource = {
    "#include <stdio.h>",
    "/* a comment */",
    "static int count(const char *s) {",
    "  int n = 0;",
    "  while (*s++) n++;  /* each byte */",
    "  return n > MAX_N ? MAX_N : n;",
    "}",
    "",
    "int main(void) { printf(\"%d\\n\", count(\"abc\")); return 0; }",
};

core::NewLines moved(std::vector<std::string> lines) {
  core::NewLines n;
  n.Moved = std::move(lines);
  return n;
}

// Colours of every line from a parse of the text from scratch.
std::vector<RowFaces> fresh(const core::Buffer& b) {
  Highlighter h(b, *FindLanguage("c"), Limits{});
  h.Finish();
  return h.Rows(0, b.LineCount());
}

using Edit = std::function<void(core::Buffer&)>;

// Edits of every kind, each made with the highlighter catching up after
// every change (as the buffer's entry has it) or only once after all of
// them (changes seen together): once parsed again, the edited tree gives
// the colours a fresh parse gives.
TEST(Highlighter, EditedTreeColoursAsAFreshParse) {
  struct {
    const char* name;
    std::vector<Edit> edits;
  } cases[] = {
      {"a character typed inside a line",
       {[](core::Buffer& b) { b.Replace(3, 1, moved({"  int nn = 0;"})); }}},
      {"a comment opened, covering the lines below",
       {[](core::Buffer& b) { b.Replace(2, 1, moved({"/*static int count(const char *s) {"})); }}},
      {"a comment opened then closed",
       {[](core::Buffer& b) { b.Replace(2, 1, moved({"/*static int count(const char *s) {"})); },
        [](core::Buffer& b) { b.Replace(2, 1, moved({"/*static*/ int count(const char *s) {"})); }}},
      {"a string opened on its line",
       {[](core::Buffer& b) { b.Replace(3, 1, moved({"  int n = \"0;"})); }}},
      {"a line split in two",
       {[](core::Buffer& b) { b.Replace(5, 1, moved({"  return n > MAX_N", "    ? MAX_N : n;"})); }}},
      {"two lines joined",
       {[](core::Buffer& b) { b.Replace(3, 2, moved({"  int n = 0;  while (*s++) n++;"})); }}},
      {"lines deleted, the first and the last included",
       {[](core::Buffer& b) { b.Replace(0, 2, {}); }, [](core::Buffer& b) { b.Replace(b.LineCount() - 1, 1, {}); }}},
      {"lines put as copies",
       {[](core::Buffer& b) {
         core::NewLines n;
         n.Copies = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"int x = 1;", "// x"});
         n.Times = 3;
         b.Replace(7, 0, std::move(n));
       }}},
      {"lines edited in place, a few",
       {[](core::Buffer& b) {
         b.Rewrite(std::make_shared<core::LineEdits>(
             core::LineEdits{{3, "  long n = 0;"}, {5, "  return n > MAX ? MAX : n;"}}));
       }}},
      {"lines edited in place, many far apart",
       {[](core::Buffer& b) {
          std::vector<std::string> many;
          for (int i = 0; i < 300; ++i) many.push_back("int v" + std::to_string(i) + " = " + std::to_string(i) + ";");
          b.Replace(7, 0, moved(std::move(many)));
        },
        [](core::Buffer& b) {
          auto edits = std::make_shared<core::LineEdits>();
          for (int i = 0; i < 300; i += 3) edits->push_back({7 + i, "char *w = \"" + std::to_string(i) + "\";"});
          b.Rewrite(edits);
        }}},
      {"invalid bytes and a multi-byte character",
       {[](core::Buffer& b) { b.Replace(1, 1, moved({"/* caf\xc3\xa9 \xff */ int \xe2\x82\xac;"})); }}},
  };
  for (const auto& c : cases) {
    for (const bool eachChange : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (eachChange ? ", caught up after each change" : ", caught up once"));
      core::Buffer b(kSource);
      Highlighter h(b, *FindLanguage("c"), Limits{});
      h.Finish();
      // The colours before, so an edit that changes them is seen to.
      const std::vector<RowFaces> before = h.Rows(0, b.LineCount());
      ASSERT_FALSE(before[1].empty());
      for (const Edit& e : c.edits) {
        e(b);
        if (eachChange) h.CatchUp();
      }
      h.Finish();
      EXPECT_EQ(h.Rows(0, b.LineCount()), fresh(b));
    }
  }
}

TEST(Highlighter, CommentFacesFollowAnOpenedComment) {
  core::Buffer b(kSource);
  Highlighter h(b, *FindLanguage("c"), Limits{});
  h.Finish();
  auto faceAt = [&](std::int64_t line, std::int64_t col) {
    for (const FaceRun& r : h.Rows(line, 1).front()) {
      if (col >= r.First && col < r.End) return r.What;
    }
    return Face::None;
  };
  EXPECT_EQ(faceAt(3, 2), Face::Type);
  EXPECT_EQ(faceAt(1, 3), Face::Comment);
  EXPECT_EQ(faceAt(5, 14), Face::Constant);
  b.Replace(2, 1, moved({"/*static int count(const char *s) {"}));
  h.CatchUp();
  // Before the parse: the old colours, moved with the text.
  EXPECT_EQ(faceAt(3, 2), Face::Type);
  h.Finish();
  // Up to the first "*/", on line 4.
  EXPECT_EQ(faceAt(3, 2), Face::Comment);
  EXPECT_EQ(faceAt(4, 2), Face::Comment);
  EXPECT_EQ(faceAt(5, 2), Face::Keyword);
}

TEST(Highlighter, LimitsRefuseLargeTextsAndLongLines) {
  struct {
    const char* name;
    std::vector<std::string> lines;
    Limits limits;
    Fit want;
  } cases[] = {
      {"fits", {"int a;", "int b;"}, {100, 10}, Fit::Fits},
      {"a line at the limit fits", {std::string(10, 'x')}, {100, 10}, Fit::Fits},
      {"a line past the limit", {"int a;", std::string(11, 'x')}, {100, 10}, Fit::LineTooLong},
      {"the text with its line breaks past the limit", {std::string(9, 'x'), std::string(9, 'x')}, {19, 10},
       Fit::TooLarge},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckFit(core::Buffer(c.lines), c.limits), c.want) << c.name;

  // An edit past a limit is noticed by the highlighter.
  core::Buffer b(std::vector<std::string>{"int a;"});
  Highlighter h(b, *FindLanguage("c"), Limits{1000, 20});
  h.Finish();
  EXPECT_EQ(h.Fitness(), Fit::Fits);
  b.Replace(0, 1, moved({"int " + std::string(30, 'a') + ";"}));
  h.CatchUp();
  EXPECT_EQ(h.Fitness(), Fit::LineTooLong);
}

}  // namespace
}  // namespace vell::syntax
