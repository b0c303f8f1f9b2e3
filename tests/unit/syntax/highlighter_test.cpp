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
  // Parsed whole, and parsed as a region over every line (a text past the
  // whole-parse size): the region follows the lines put in and taken out.
  Limits inRegion;
  inRegion.WholeBytes = 1;
  for (const auto& c : cases) {
    for (const bool region : {false, true}) {
      for (const bool eachChange : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (eachChange ? ", caught up after each change" : ", caught up once") +
                     (region ? ", in a region" : ""));
        core::Buffer b(kSource);
        Highlighter h(b, *FindLanguage("c"), region ? inRegion : Limits{});
        if (region) h.PlaceRegion(0, b.LineCount());
        h.Finish();
        ASSERT_EQ(h.ParsesWhole(), !region);
        // The colours before, so an edit that changes them is seen to.
        const std::vector<RowFaces> before = h.Rows(0, b.LineCount());
        ASSERT_FALSE(before[1].empty());
        for (const Edit& e : c.edits) {
          e(b);
          if (eachChange) h.CatchUp();
        }
        h.Finish();
        if (region) {
          EXPECT_EQ(h.RegionFirst(), 0);
          EXPECT_EQ(h.RegionEnd(), b.LineCount());
        }
        EXPECT_EQ(h.Rows(0, b.LineCount()), fresh(b));
      }
    }
  }
}

// A C text of n functions, five lines each.
std::vector<std::string> functions(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    lines.push_back("/* item " + std::to_string(i) + " */");
    lines.push_back("static int item_" + std::to_string(i) + "(const char *name, int count) {");
    lines.push_back("  for (int k = 0; k < count; ++k) printf(\"%s\", name);");
    lines.push_back("  return count > 10 ? MAX_ITEMS : 0;");
    lines.push_back("}");
  }
  return lines;
}

Face faceAt(Highlighter& h, std::int64_t line, std::int64_t col) {
  for (const FaceRun& r : h.Rows(line, 1).front()) {
    if (col >= r.First && col < r.End) return r.What;
  }
  return Face::None;
}

Limits smallRegions() {
  Limits l;
  l.WholeBytes = 1000;
  l.RegionBytes = 2000;
  return l;
}

// Past the whole-parse size only a region around the rows asked for is
// parsed: rows outside it move it there at once, rows near its edge in
// idle time (the old tree colouring them meanwhile), and it stays about
// its size.
TEST(Highlighter, RegionFollowsTheRowsShown) {
  core::Buffer b(functions(400));
  const Limits limits = smallRegions();
  Highlighter h(b, *FindLanguage("c"), limits);
  EXPECT_FALSE(h.ParsesWhole());
  EXPECT_FALSE(h.HasRegion());
  EXPECT_FALSE(h.Pending());  // nothing shown, nothing to parse
  auto regionBytes = [&] {
    std::int64_t n = 0;
    for (std::int64_t i = h.RegionFirst(); i < h.RegionEnd(); ++i) n += static_cast<std::int64_t>(b.Line(i).size()) + 1;
    return n;
  };
  h.Rows(1000, 20);
  h.Finish();
  ASSERT_TRUE(h.HasRegion());
  EXPECT_LE(h.RegionFirst(), 1000);
  EXPECT_GE(h.RegionEnd(), 1020);
  EXPECT_LE(regionBytes(), limits.RegionBytes + 20 * 80);
  EXPECT_EQ(faceAt(h, 1002, 2), Face::Keyword);   // for
  EXPECT_EQ(faceAt(h, 1000, 1), Face::Comment);

  // Far away: placed there before the rows are coloured.
  h.Rows(1600, 20);
  EXPECT_LE(h.RegionFirst(), 1600);
  EXPECT_GE(h.RegionEnd(), 1620);
  h.Finish();
  EXPECT_EQ(faceAt(h, 1602, 2), Face::Keyword);

  // Near its end: still coloured by the tree there is, and moved by the
  // idle work.
  const std::int64_t end = h.RegionEnd();
  const std::int64_t near = end - 20 - 10;
  const auto nearFaces = h.Rows(near, 20);
  EXPECT_FALSE(nearFaces[0].empty());
  EXPECT_EQ(h.RegionEnd(), end);
  EXPECT_TRUE(h.Pending());
  h.Finish();
  EXPECT_GT(h.RegionEnd(), end);
  EXPECT_LE(regionBytes(), limits.RegionBytes + 20 * 80);
}

// Rows of long lines make a region larger than its size: it is parsed
// all the same, and only an edit that makes it much larger than it was
// placed drops it.
TEST(Highlighter, RegionOfLongLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("int v" + std::to_string(i) + " = 1; /*" + std::string(900, 'x') + "*/");
  core::Buffer b(lines);
  Highlighter h(b, *FindLanguage("c"), smallRegions());
  h.Rows(100, 20);
  h.Finish();
  EXPECT_TRUE(h.HasRegion());
  EXPECT_EQ(faceAt(h, 110, 0), Face::Type);
  EXPECT_EQ(faceAt(h, 110, 20), Face::Comment);
}

// Edits above the region move it with its lines; the colours are then
// those of a fresh parse of the same region.
TEST(Highlighter, RegionMovesWithEditsAbove) {
  core::Buffer b(functions(40));
  Highlighter h(b, *FindLanguage("c"), smallRegions());
  h.PlaceRegion(100, 120);
  h.Finish();
  b.Replace(5, 0, moved({"int a;", "int b;", "int c;"}));
  h.CatchUp();
  EXPECT_EQ(h.RegionFirst(), 103);
  EXPECT_EQ(h.RegionEnd(), 123);
  b.Replace(0, 1, {});
  h.CatchUp();
  EXPECT_EQ(h.RegionFirst(), 102);
  h.Finish();
  Highlighter again(b, *FindLanguage("c"), smallRegions());
  again.PlaceRegion(102, 122);
  again.Finish();
  EXPECT_EQ(h.Rows(102, 20), again.Rows(102, 20));
}

// Deep in a long initializer, the region is parsed with the line that
// opens it and the one that closes it: its items get their colours.
TEST(Highlighter, RegionInsideALongInitializer) {
  std::vector<std::string> lines = {"/* a table */", "static const int table[] = {"};
  for (int i = 0; i < 3000; ++i) lines.push_back("  " + std::to_string(i) + ", 0x1f, /* entry */ \"s\",");
  lines.push_back("};");
  lines.push_back("int main(void) { return table[0]; }");
  core::Buffer b(lines);
  Highlighter h(b, *FindLanguage("c"), smallRegions());
  h.Rows(1500, 20);
  h.Finish();
  ASSERT_TRUE(h.HasRegion());
  EXPECT_GT(h.RegionFirst(), 2);
  EXPECT_EQ(faceAt(h, 1510, 2), Face::Number);
  EXPECT_EQ(faceAt(h, 1510, 9), Face::Number);  // 0x1f
  EXPECT_EQ(faceAt(h, 1510, 20), Face::Comment);
  EXPECT_EQ(faceAt(h, 1510, 27), Face::String);
}

// The text crossing the whole-parse size: a region past it, the whole
// text again below half of it (not at every key at the limit).
TEST(Highlighter, WholeOrRegionBySize) {
  core::Buffer b(functions(2));
  Limits limits;
  limits.WholeBytes = 1000;
  Highlighter h(b, *FindLanguage("c"), limits);
  h.Finish();
  EXPECT_TRUE(h.ParsesWhole());
  b.Replace(0, 0, moved(functions(10)));
  h.CatchUp();
  EXPECT_FALSE(h.ParsesWhole());
  // A region made for the rows asked (its parse waited for to its end: the
  // short wait the rows allow it may not be enough on a loaded machine).
  h.Rows(2, 1);
  h.Finish();
  EXPECT_EQ(faceAt(h, 2, 2), Face::Keyword);
  b.Replace(0, 40, {});
  h.CatchUp();
  EXPECT_FALSE(h.ParsesWhole());  // below the size, above half of it
  b.Replace(0, 5, {});
  h.CatchUp();
  EXPECT_TRUE(h.ParsesWhole());
  h.Finish();
  EXPECT_EQ(h.Rows(0, b.LineCount()), fresh(b));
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

namespace vell::syntax {
namespace {

// Markdown's paragraphs, headings and list items get the spans the inline
// grammar finds, over the block grammar's faces; a paragraph longer than
// the rows asked is read where it meets them.
TEST(Highlighter, MarkdownInlineSpans) {
  const std::vector<std::string> lines = {
      "# Title with `code`",
      "",
      "Some *stressed* words, `a span` and [a link](http://x.org).",
      "- an item with **strong** text",
      "",
      "```c",
      "int *not_emphasis*;",
      "```",
  };
  core::Buffer b(lines);
  Highlighter h(b, *FindLanguage("markdown"), Limits{});
  h.Finish();
  const struct {
    std::int64_t line, col;
    Face want;
  } cells[] = {
      {0, 2, Face::Heading},   {0, 15, Face::String},   // the heading's code span
      {2, 0, Face::None},      {2, 7, Face::Emphasis},  {2, 24, Face::String},
      {2, 37, Face::Link},     {2, 47, Face::Link},     {3, 18, Face::Emphasis},
      {6, 6, Face::String},    // inside a code block: its text, no emphasis
  };
  for (const auto& c : cells) EXPECT_EQ(faceAt(h, c.line, c.col), c.want) << c.line << ":" << c.col;

  // One long paragraph asked from its middle.
  std::vector<std::string> para;
  for (int i = 0; i < 200; ++i) para.push_back("word *stressed* `code` word");
  core::Buffer p(para);
  Highlighter hp(p, *FindLanguage("markdown"), Limits{});
  hp.Finish();
  EXPECT_EQ(faceAt(hp, 150, 7), Face::Emphasis);
  EXPECT_EQ(faceAt(hp, 150, 18), Face::String);
}

}  // namespace
}  // namespace vell::syntax
