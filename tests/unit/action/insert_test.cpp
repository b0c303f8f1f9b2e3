// Insert-mode editing: each key applied once to a line and a cursor.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/budget.h"
#include "action/insert.h"
#include "editor/model.h"

namespace vell {
namespace {

using core::Position;

// What the key handler would run for the key in insert mode.
core::MaybeError runInsertKey(core::Model& m, const std::string& key) {
  using Fn = core::MaybeError (*)(core::Model&, const core::Params&);
  // These commands share one signature, so they fit in a table. InsertText takes the text instead
  // of Params and therefore stays outside it, as the fallback for a key that matches no name.
  const std::pair<const char*, Fn> bound[] = {
      {"enter", action::InsertNewline},   {"backspace", action::InsertBackspace},
      {"delete", action::InsertDelete},   {"tab", action::InsertTab},
      {"ctrl+w", action::InsertDeletePreviousWord}, {"home", action::InsertHome},
      {"end", action::InsertEnd},
  };
  for (const auto& [name, fn] : bound) {
    // key is a std::string, so this compares the characters and not the pointers.
    if (key == name) return fn(m, core::Params{});
  }
  return action::InsertText(m, key);
}

// One key press with the buffer before and after it. tabSize comes last and has a default, so only
// the cases that depend on another size need to give it.
struct KeyCase {
  std::string name;
  std::vector<std::string> lines;
  // Columns count bytes, not characters. In "ae\xcc\x81" the end is column 4, and one backspace
  // removes the e with its two-byte mark, three bytes in all, leaving column 1.
  Position cursor;
  std::string key;
  std::vector<std::string> wantLines;
  Position wantCursor;
  std::int64_t tabSize = 2;
};

class InsertKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(InsertKeyTest, EditsLineAndCursor) {
  const KeyCase& c = GetParam();
  auto m = editor::NewModel(c.lines, c.cursor);
  // This is a copy of the settings, so the new tab size takes effect only once SetSettings hands
  // it back.
  auto s = m->Settings();
  s.TabSize = c.tabSize;
  m->SetSettings(s);
  m->SetMode(core::InsertMode);

  EXPECT_EQ(runInsertKey(*m, c.key), std::nullopt);

  EXPECT_EQ(m->Text().ToVector(), c.wantLines);
  EXPECT_EQ(m->GetCursorPosition(), c.wantCursor);
  EXPECT_EQ(m->Mode(), core::InsertMode);
  // Keys that can do nothing, such as backspace at the very start of the buffer, must do so
  // silently.
  EXPECT_FALSE(m->CommandError().has_value());
}

// As a std::string it can be joined to other text with +. Written straight into a literal, the hex
// escape would run on into a following letter such as b.
const std::string e_acute = "\xc3\xa9";  // é, two bytes

// A column past the end is treated differently by each key. Backspace and ctrl+w work from the
// line's real end, so "abc" at 7 becomes "ab" at 2. Enter splits there too. Delete does nothing,
// although exactly at the end it joins the line below. Ctrl+w takes blanks and the word before
// them together, so "foo   " becomes empty, but after punctuation it takes the blanks alone, so
// "a, " becomes "a,". At column 0 it joins the line above, as backspace does. Tab sizes of 0 and
// below insert nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, InsertKeyTest,
    testing::Values(
        // Typed text.
        KeyCase{"char_middle", {"ab"}, {0, 1}, "x", {"axb"}, {0, 2}},
        KeyCase{"char_end", {"ab"}, {0, 2}, "x", {"abx"}, {0, 3}},
        KeyCase{"char_start", {"ab"}, {0, 0}, "x", {"xab"}, {0, 1}},
        KeyCase{"char_empty_line", {""}, {0, 0}, " ", {" "}, {0, 1}},
        KeyCase{"char_multibyte", {"ab"}, {0, 1}, e_acute, {"a" + e_acute + "b"}, {0, 3}},
        KeyCase{"char_after_multibyte", {e_acute}, {0, 2}, "x", {e_acute + "x"}, {0, 3}},
        KeyCase{"run_of_text", {"ab"}, {0, 1}, "xyz", {"axyzb"}, {0, 4}},
        KeyCase{"char_other_line", {"a", "bc", "d"}, {1, 1}, "x", {"a", "bxc", "d"}, {1, 2}},
        // A column past the end (left by a linewise put): typed text and
        // tabs append and advance from where the column was.
        KeyCase{"char_past_end", {"ab"}, {0, 5}, "x", {"abx"}, {0, 6}},
        KeyCase{"tab_past_end", {"ab"}, {0, 5}, "tab", {"ab  "}, {0, 7}},

        // enter.
        KeyCase{"enter_start", {"abc"}, {0, 0}, "enter", {"", "abc"}, {1, 0}},
        KeyCase{"enter_middle", {"abc"}, {0, 1}, "enter", {"a", "bc"}, {1, 0}},
        KeyCase{"enter_end", {"abc"}, {0, 3}, "enter", {"abc", ""}, {1, 0}},
        KeyCase{"enter_no_indent", {"  ab"}, {0, 3}, "enter", {"  a", "b"}, {1, 0}},
        KeyCase{"enter_between_lines", {"ab", "cd"}, {0, 1}, "enter", {"a", "b", "cd"}, {1, 0}},
        KeyCase{"enter_splits_multibyte_run", {"a" + e_acute}, {0, 1}, "enter", {"a", e_acute},
                {1, 0}},
        KeyCase{"enter_past_end", {"abc"}, {0, 9}, "enter", {"abc", ""}, {1, 0}},

        // backspace.
        KeyCase{"backspace_middle", {"abc"}, {0, 2}, "backspace", {"ac"}, {0, 1}},
        KeyCase{"backspace_end", {"abc"}, {0, 3}, "backspace", {"ab"}, {0, 2}},
        KeyCase{"backspace_line0_col0", {"abc"}, {0, 0}, "backspace", {"abc"}, {0, 0}},
        KeyCase{"backspace_joins_above", {"l0", "l1", "ab", "cd"}, {3, 0}, "backspace",
                {"l0", "l1", "abcd"}, {2, 2}},
        KeyCase{"backspace_joins_empty_line", {"ab", ""}, {1, 0}, "backspace", {"ab"}, {0, 2}},
        // A whole character at a time: é, precomposed or as e and a mark.
        KeyCase{"backspace_multibyte", {"a" + e_acute}, {0, 3}, "backspace", {"a"}, {0, 1}},
        KeyCase{"backspace_decomposed", {"ae\xcc\x81"}, {0, 4}, "backspace", {"a"}, {0, 1}},
        KeyCase{"backspace_past_end", {"abc"}, {0, 7}, "backspace", {"ab"}, {0, 2}},

        // delete.
        KeyCase{"delete_middle", {"abc"}, {0, 1}, "delete", {"ac"}, {0, 1}},
        KeyCase{"delete_start", {"abc"}, {0, 0}, "delete", {"bc"}, {0, 0}},
        KeyCase{"delete_end_last_line", {"ab", "abc"}, {1, 3}, "delete", {"ab", "abc"}, {1, 3}},
        KeyCase{"delete_end_joins_below", {"ab", "cd", "ef"}, {0, 2}, "delete", {"abcd", "ef"},
                {0, 2}},
        KeyCase{"delete_empty_joins_below", {"", "cd"}, {0, 0}, "delete", {"cd"}, {0, 0}},
        KeyCase{"delete_past_end", {"ab", "cd"}, {0, 5}, "delete", {"ab", "cd"}, {0, 5}},

        // tab: spaces, never a tab character.
        KeyCase{"tab_default", {"ab"}, {0, 1}, "tab", {"a  b"}, {0, 3}},
        KeyCase{"tab_four", {"abcd"}, {0, 2}, "tab", {"ab    cd"}, {0, 6}, 4},
        KeyCase{"tab_end", {"ab"}, {0, 2}, "tab", {"ab   "}, {0, 5}, 3},
        KeyCase{"tab_zero", {"ab"}, {0, 1}, "tab", {"ab"}, {0, 1}, 0},
        KeyCase{"tab_negative", {"ab"}, {0, 1}, "tab", {"ab"}, {0, 1}, -3},

        // home and end: the line's start, and after its last character.
        KeyCase{"home_middle", {"ab", "cd"}, {1, 1}, "home", {"ab", "cd"}, {1, 0}},
        KeyCase{"home_past_end", {"ab"}, {0, 7}, "home", {"ab"}, {0, 0}},
        KeyCase{"end_middle", {"abc", "d"}, {0, 1}, "end", {"abc", "d"}, {0, 3}},
        KeyCase{"end_past_end", {"abc"}, {0, 7}, "end", {"abc"}, {0, 3}},
        KeyCase{"end_multibyte", {"a" + e_acute}, {0, 0}, "end", {"a" + e_acute}, {0, 3}},
        KeyCase{"end_empty_line", {""}, {0, 0}, "end", {""}, {0, 0}},

        // ctrl+w.
        KeyCase{"ctrlw_word_after_blank", {"foo bar"}, {0, 7}, "ctrl+w", {"foo "}, {0, 4}},
        KeyCase{"ctrlw_blanks_then_word", {"foo   "}, {0, 6}, "ctrl+w", {""}, {0, 0}},
        KeyCase{"ctrlw_word_after_dot", {"foo.bar"}, {0, 7}, "ctrl+w", {"foo."}, {0, 4}},
        KeyCase{"ctrlw_punctuation_run", {"foo.."}, {0, 5}, "ctrl+w", {"foo"}, {0, 3}},
        KeyCase{"ctrlw_blank_after_punctuation", {"a, "}, {0, 3}, "ctrl+w", {"a,"}, {0, 2}},
        KeyCase{"ctrlw_word_bytes", {"x_1"}, {0, 3}, "ctrl+w", {""}, {0, 0}},
        KeyCase{"ctrlw_tab_is_blank", {"ab\t"}, {0, 3}, "ctrl+w", {""}, {0, 0}},
        KeyCase{"ctrlw_keeps_text_after", {"foo bar baz"}, {0, 7}, "ctrl+w", {"foo  baz"},
                {0, 4}},
        // Letters of every script are word characters; a change of script
        // class (ideographs, kana) ends the word, symbols are punctuation.
        KeyCase{"ctrlw_accented_letters_are_word", {"x ab" + e_acute + e_acute}, {0, 8}, "ctrl+w",
                {"x "}, {0, 2}},
        KeyCase{"ctrlw_word_through_accent", {e_acute + "ab"}, {0, 4}, "ctrl+w", {""}, {0, 0}},
        KeyCase{"ctrlw_stops_at_kana", {"\xe6\x97\xa5\xe3\x81\xae" "ab"}, {0, 8}, "ctrl+w",
                {"\xe6\x97\xa5\xe3\x81\xae"}, {0, 6}},
        KeyCase{"ctrlw_emoji_is_punctuation", {"ab\xf0\x9f\x91\x8d"}, {0, 6}, "ctrl+w", {"ab"}, {0, 2}},
        KeyCase{"ctrlw_col0_joins_above", {"ab", "cd"}, {1, 0}, "ctrl+w", {"abcd"}, {0, 2}},
        KeyCase{"ctrlw_line0_col0", {"ab"}, {0, 0}, "ctrl+w", {"ab"}, {0, 0}},
        KeyCase{"ctrlw_past_end", {"foo bar"}, {0, 12}, "ctrl+w", {"foo "}, {0, 4}}),
    [](const testing::TestParamInfo<KeyCase>& i) { return i.param.name; });

// In these rows a byte is a word byte, punctuation, or neither, and only space and tab are
// neither. Newline, the zero byte and bytes from 0x7f up count as punctuation. Since 0xc3 and 0xa9
// are the bytes of é, which ctrl+w treats as a letter, these functions alone cannot classify text
// beyond ASCII.
TEST(ByteClasses, WordAndPunctuation) {
  struct Row {
    unsigned char c;
    bool word, punct;
  };
  // The backquote, @, [ and { sit directly beside the letter ranges in ASCII, so a range that is
  // one too wide at either end fails here.
  const Row rows[] = {
      {'a', true, false}, {'z', true, false}, {'A', true, false}, {'Z', true, false},
      {'0', true, false}, {'9', true, false}, {'_', true, false}, {' ', false, false},
      {'\t', false, false}, {'.', false, true}, {'-', false, true}, {'\n', false, true},
      {0x00, false, true}, {0x7f, false, true}, {0xc3, false, true}, {0xa9, false, true},
      {'`', false, true}, {'@', false, true}, {'[', false, true}, {'{', false, true},
  };
  for (const Row& r : rows) {
    // The cast prints the byte's number, which stays readable for values that are not printable
    // characters.
    EXPECT_EQ(action::IsWordChar(r.c), r.word) << int(r.c);
    EXPECT_EQ(action::IsPunctuation(r.c), r.punct) << int(r.c);
  }
}

// A tab size too large for the buffer limit inserts nothing and says why,
// without building the spaces.
TEST(InsertTab, OverBudgetRefused) {
  // With INT64_MAX, adding any positive length in std::int64_t would overflow, so the limit cannot
  // be tested with a plain sum. The last size equals the budget itself and is refused as well, in
  // a buffer that already holds "ab".
  for (std::int64_t size : {std::int64_t{999999999999}, std::int64_t{INT64_MAX},
                            core::kBufferBudgetBytes}) {
    auto m = editor::NewModel({"ab"}, {0, 1});
    auto s = m->Settings();
    s.TabSize = size;
    m->SetSettings(s);
    const core::MaybeError err = action::InsertTab(*m, core::Params{});
    // Text and cursor must both be as before, so the refusal has to come before either is changed.
    EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"ab"}) << size;
    EXPECT_EQ(m->GetCursorPosition(), (Position{0, 1})) << size;
    // The assertion ends the test when no error came back, because the message below is read
    // through the optional.
    ASSERT_TRUE(err.has_value()) << size;
    EXPECT_EQ(err->message, core::BudgetMessage());
  }
}

}  // namespace
}  // namespace vell
