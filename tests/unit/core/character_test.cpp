// Stepping by characters over valid and invalid UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/character.h"
#include "core/word_class.h"

namespace vell::core {
namespace {

// Checks how text splits into characters, how many cells they take, and which word class each
// belongs to. The tests run tables of byte strings through the stepping functions forwards,
// backwards and from inside a character, and all these walks must land on the same offsets.
// Offsets are byte positions, with the line's length as the end position. A last sweep compares
// the table-free shortcuts with the utf8proc properties code point by code point, so a change to a
// shortcut that the small tables miss still shows up there.
struct LengthCase {
  std::string bytes;
  std::int64_t want;  // CharLength at 0
};

// Bytes that do not form a whole valid sequence count as one, however many of them looked right:
// for E2 82 followed by z the answer is 1, not 2, so a walk resumes at the very next byte. Only
// empty text gives 0.
TEST(CodePointLengthTest, ValidSequencesWholeAndAnythingElseOneByte) {
  const std::vector<LengthCase> table = {
      {"a", 1},
      {std::string(1, '\0'), 1},
      {"\xC3\xA9", 2},
      {"\xE2\x82\xAC", 3},
      {"\xF0\x9F\x98\x80", 4},
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xF4\x90\x80\x80", 1},  // past U+10FFFF
      {"\xC0\xAF", 1},          // overlong
      {"\xE0\x80\xAF", 1},      // overlong
      {"\xF0\x80\x80\xAF", 1},  // overlong
      {"\xED\xA0\x80", 1},      // surrogate
      {"\xC3", 1},              // cut short
      {"\xE2\x82", 1},          // cut short
      {"\xE2\x82z", 1},
      {"\x80", 1},
      {"\xFF", 1},
      {"", 0},
  };
  for (const LengthCase& c : table) EXPECT_EQ(CodePointLength(c.bytes, 0), c.want) << testing::PrintToString(c.bytes);
}

TEST(CharStepTest, NextPrevAndStartAgree) {
  // a, é, an invalid byte, €, a cut-short sequence, z
  const std::string line = "a\xC3\xA9\xFF\xE2\x82\xAC\xE2\x82z";
  // The invalid FF at 3 and the cut-short E2 and 82 at 7 and 8 each get a start of their own,
  // while é covers 1 to 2 and € covers 4 to 6. The line is 10 bytes long, so z at 9 is the last
  // start.
  const std::vector<std::int64_t> starts = {0, 1, 3, 4, 7, 8, 9};
  const auto len = static_cast<std::int64_t>(line.size());
  std::vector<std::int64_t> forward;
  // The loop ends only because each step moves past i and the step from the last character gives
  // len.
  for (std::int64_t i = 0; i < len; i = NextCharStart(line, i)) forward.push_back(i);
  EXPECT_EQ(forward, starts);
  std::vector<std::int64_t> backward;
  for (std::int64_t i = len; i > 0;) {
    i = PrevCharStart(line, i);
    // Inserting at the front turns the descending walk into ascending order, so both walks compare
    // with the same list.
    backward.insert(backward.begin(), i);
  }
  EXPECT_EQ(backward, starts);
  EXPECT_EQ(CharStartAt(line, 2), 1);
  EXPECT_EQ(CharStartAt(line, 6), 4);
  EXPECT_EQ(CharStartAt(line, 8), 8);  // the cut-short bytes stand alone
  // Positions outside the line are clamped instead of rejected. Stepping forward from -3 gives 0,
  // the first start, not the one after it, and stepping back from 99 gives 9, just as stepping
  // back from len would.
  EXPECT_EQ(CharStartAt(line, 99), len);
  EXPECT_EQ(CharStartAt(line, -3), 0);
  EXPECT_EQ(NextCharStart(line, -3), 0);
  EXPECT_EQ(NextCharStart(line, 99), len);
  EXPECT_EQ(PrevCharStart(line, 99), 9);
  EXPECT_EQ(PrevCharStart(line, -3), 0);
}


// Each text as the characters a user sees: their bytes and their cells.
struct ClusterCase {
  const char* name;
  // The expected split. Joined in order these strings make the line under test, so the expected
  // offsets follow from their sizes.
  std::vector<std::string> chars;
  // Runs parallel to chars: the two must have equal length, as both are indexed by the same k.
  std::vector<std::int64_t> cells;
};

// Walking back is the harder direction for flags: five regional indicators must split as 0, 8, 16
// both ways, though the lone one at the end looks like half of a pair when met first.
TEST(CharacterTest, ClustersStepWholeBothWaysAndCountTheirCells) {
  const std::vector<ClusterCase> table = {
      {"ascii", {"a", "b", " ", "~"}, {1, 1, 1, 1}},
      {"crlf is one", {"a", "\r\n", "b"}, {1, 1, 1}},
      {"precomposed", {"c", "a", "f", "\xC3\xA9"}, {1, 1, 1, 1}},
      {"decomposed", {"c", "a", "f", "e\xCC\x81", "!"}, {1, 1, 1, 1, 1}},
      {"two marks on ascii", {"a\xCC\x81\xCC\xA3", "b"}, {1, 1}},
      {"greek", {"\xCE\xB1", "\xCE\xB2"}, {1, 1}},
      {"cjk", {"\xE6\x97\xA5", "\xE6\x9C\xAC", "x"}, {2, 2, 1}},
      {"hangul syllable", {"\xED\x95\x9C", "a"}, {2, 1}},
      {"hangul jamo", {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "a"}, {2, 1}},
      {"emoji skin tone", {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "z"}, {2, 1}},
      {"zwj family", {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "z"}, {2, 1}},
      {"vs16", {"\xE2\x9D\xA4\xEF\xB8\x8F", "z"}, {2, 1}},
      {"flags pair up", {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "\xF0\x9F\x87\xA9"}, {2, 2, 1}},
      {"invalid bytes alone", {"a", "\xFF", "\x80", "\xCC", "b"}, {1, 1, 1, 1, 1}},
      {"mark after invalid byte", {"\xFF", "\xCC\x81"}, {1, 1}},
      {"nul and controls", {std::string(1, '\0'), "\x1b", "a"}, {1, 1, 1}},
      {"bidi controls stand alone", {"a", "\xE2\x80\xAE", "b", "\xE2\x81\xA6"}, {1, 1, 1, 1}},
      {"hebrew with points", {"\xD7\xA9\xD7\x81", "\xD7\x9C"}, {1, 1}},
      {"mark at line start", {"\xCC\x81", "a"}, {1, 1}},
  };
  for (const ClusterCase& c : table) {
    SCOPED_TRACE(c.name);
    std::string line;
    std::vector<std::int64_t> starts;
    for (const std::string& ch : c.chars) {
      // Taken before the append, so the size so far is this character's offset.
      starts.push_back(static_cast<std::int64_t>(line.size()));
      line += ch;
    }
    const auto len = static_cast<std::int64_t>(line.size());
    std::vector<std::int64_t> forward;
    for (std::int64_t i = 0; i < len; i = NextCharStart(line, i)) forward.push_back(i);
    EXPECT_EQ(forward, starts);
    std::vector<std::int64_t> backward;
    for (std::int64_t i = len; i > 0;) {
      i = PrevCharStart(line, i);
      backward.insert(backward.begin(), i);
    }
    EXPECT_EQ(backward, starts);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const std::int64_t end = k + 1 < starts.size() ? starts[k + 1] : len;
      // Asks from every byte, not just from starts. In "decomposed" the accented e fills bytes 3
      // to 5, so each of those must give 3 as its start and 6 as the next.
      for (std::int64_t b = starts[k]; b < end; ++b) {
        EXPECT_EQ(CharStartAt(line, b), starts[k]) << "byte " << b;
        EXPECT_EQ(NextCharStart(line, b), end) << "byte " << b;
      }
      EXPECT_EQ(CharCells(c.chars[k]), c.cells[k]) << "character " << k;
    }
  }
}

TEST(CharacterTest, ValidityOfWholeTexts) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x91\x8D"));
  // The explicit length keeps the NUL and the b in the string; built from the literal alone it
  // would end after the a.
  EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
  EXPECT_FALSE(IsValidUtf8("caf\xC3"));
  EXPECT_FALSE(IsValidUtf8("\xE6\x97"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(IsValidUtf8("\x80z"));
}

TEST(CharacterTest, PicturedAndBaselessCharacters) {
  for (const char* s : {"\x01", "\x7f", "\xC2\x85", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAE",
                        "\xE2\x81\xA6", "\xE2\x81\xA9", "\xE2\x80\x8B", "\xFF"}) {
    EXPECT_TRUE(IsPictured(s)) << testing::PrintToString(std::string(s));
  }
  for (const char* s : {"a", "\xC3\xA9", "\xE6\x97\xA5", "e\xCC\x81", "\xC2\xA0"}) {
    EXPECT_FALSE(IsPictured(s)) << testing::PrintToString(std::string(s));
  }
  // A combining mark needs a base only when it leads the text; after an e it already has one, and
  // a bidi control is no mark.
  EXPECT_TRUE(NeedsBase("\xCC\x81"));
  EXPECT_FALSE(NeedsBase("e\xCC\x81"));
  EXPECT_FALSE(NeedsBase("\xE2\x80\xAE"));
}

struct ClassCase {
  const char* text;
  // The class when ClassAt gets false as its last argument; the answer for true is derived from it
  // in the test.
  CharClass want;
};

TEST(WordClassTest, UnicodeCategoriesDecide) {
  const std::vector<ClassCase> table = {
      {"a", CharClass::Word},          {"_", CharClass::Word},
      {"7", CharClass::Word},          {".", CharClass::Punctuation},
      {" ", CharClass::Blank},         {"\t", CharClass::Blank},
      {"\xC3\xA9", CharClass::Word},   // é
      {"e\xCC\x81", CharClass::Word},  // e and a combining acute
      {"\xCE\xB1", CharClass::Word},   // α
      {"\xD0\x96", CharClass::Word},   // Ж
      {"\xD7\xA9", CharClass::Word},   // ש
      {"\xD9\xA3", CharClass::Word},   // Arabic-Indic three
      {"\xED\x95\x9C", CharClass::Word},  // 한
      {"\xE6\x97\xA5", CharClass::Han},   // 日
      {"\xE3\x81\xAE", CharClass::Hiragana},  // の
      {"\xE3\x83\x86", CharClass::Katakana},  // テ
      {"\xE3\x83\xBC", CharClass::Katakana},  // ー
      {"\xC2\xA0", CharClass::Blank},       // no-break space
      {"\xE3\x80\x80", CharClass::Blank},   // ideographic space
      {"\xE2\x80\x83", CharClass::Blank},   // em space
      {"\xC2\xAB", CharClass::Punctuation},  // «
      {"\xE2\x82\xAC", CharClass::Punctuation},  // €
      {"\xF0\x9F\x91\x8D", CharClass::Punctuation},  // emoji
      {"\xE3\x80\x82", CharClass::Punctuation},  // ideographic full stop
      {"\xFF", CharClass::Punctuation},
      {"\x01", CharClass::Punctuation},
  };
  for (const ClassCase& c : table) {
    EXPECT_EQ(ClassAt(c.text, 0, false), c.want) << testing::PrintToString(std::string(c.text));
    // With true, every class but Blank merges into Word, so "." and 日 both turn into Word while a
    // tab stays Blank.
    const CharClass big = c.want == CharClass::Blank ? CharClass::Blank : CharClass::Word;
    EXPECT_EQ(ClassAt(c.text, 0, true), big) << testing::PrintToString(std::string(c.text));
  }
}

// The shortcuts that step text and tell classes without the Unicode
// tables must agree with the tables for every code point.
TEST(CharacterTest, ShortcutsAgreeWithTheUnicodeTablesForEveryCodePoint) {
  for (std::int32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const auto* prop = utf8proc_get_property(cp);
    if (prop->boundclass == UTF8PROC_BOUNDCLASS_PREPEND) {
      // Checked one way only: mayPrepend may say yes too often, but must not miss a code point
      // that prepends.
      ASSERT_TRUE(character_detail::mayPrepend(cp)) << std::hex << cp;
    }
    if (character_detail::isPlainOther(cp)) {
      // An extended pictograph (the copyright sign) joins only after a
      // ZWJ, which the walk leaves to the tables.
      ASSERT_TRUE(prop->boundclass == UTF8PROC_BOUNDCLASS_OTHER ||
                  prop->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC)
          << std::hex << cp;
      ASSERT_GE(utf8proc_charwidth(cp), 1) << std::hex << cp;
    }
    // Code points in this block, skin tones aside, must not attach to a neighbour as a mark,
    // joiner or prepend. Regional indicators lie inside it and pass, since their pairing class is
    // not among those refused.
    if (cp >= 0x1F000 && cp < 0x1FB00 && !(cp >= 0x1F3FB && cp <= 0x1F3FF)) {
      const int k = prop->boundclass;
      ASSERT_TRUE(k != UTF8PROC_BOUNDCLASS_EXTEND && k != UTF8PROC_BOUNDCLASS_ZWJ &&
                  k != UTF8PROC_BOUNDCLASS_SPACINGMARK && k != UTF8PROC_BOUNDCLASS_E_MODIFIER &&
                  k != UTF8PROC_BOUNDCLASS_PREPEND)
          << std::hex << cp;
    }
    // Unlike the one-way checks above, this must match exactly. ASSERT stops at the first
    // mismatch, which keeps one wrong range from printing thousands of failures.
    ASSERT_EQ(ClassOfCodePoint(cp), word_class_detail::classByCategory(cp)) << std::hex << cp;
  }
}

}  // namespace
}  // namespace vell::core
