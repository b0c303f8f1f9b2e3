// :set, :setlocal and :setglobal: every argument form, every rule of the
// option table, the messages, and which record each form changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/registry.h"
#include "command/set_command.h"
#include "core/list_chars.h"
#include "core/option_table.h"
#include "editor/model.h"

namespace vell {
namespace {

using core::Settings;
using Args = std::vector<std::string>;

// One row of the table: the runs go in order to one model, then the whole settings record is
// compared with want, so a row also proves that no other option moved. The last two fields have
// initializers and can be left off when nothing is expected there.
struct SetCase {
  std::string name;
  std::vector<Args> runs;  // one :set each
  Settings want;
  std::string wantError = {};   // empty: none
  std::string wantOutput = {};  // the command bar's output after the last run
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SetCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// Builds an expected record from the defaults, so a row states only what differs. It takes a plain
// function pointer, so the lambdas passed in must not capture anything.
Settings with(void (*change)(Settings&)) {
  Settings s = core::NewDefaultSettings();
  change(s);
  return s;
}

// Expected by rows that only show a value, are refused outright, or end where they began, such as
// "rnu!" followed by "relativenumber!".
const Settings kDefault = core::NewDefaultSettings();

class SetTest : public testing::TestWithParam<SetCase> {};

TEST_P(SetTest, AppliesArguments) {
  const SetCase& c = GetParam();
  auto m = editor::NewModel({""}, {0, 0});
  core::MaybeError err;
  for (const Args& a : c.runs) {
    // Cleared before each run so that the output compared below comes from the last run alone. err
    // is likewise overwritten each time, so wantError speaks of the last run.
    m->SetCommandOutput("");
    err = command::cmdSet(*m, a);
  }
  // Compared after a failed command too: a refused argument must leave its option alone, while the
  // arguments before it keep their effect, as with so=5 in stops_at_error.
  EXPECT_EQ(m->Settings(), c.want);
  // An option that was found is named in full in the message whatever was typed, so "ts=-1" is
  // reported as "tabstop=-1" and "nots" as "notabstop". An unknown one is repeated as typed, with
  // its "no" but without its value.
  EXPECT_EQ(err ? err->message : "", c.wantError);
  EXPECT_EQ(m->CommandOutput(), c.wantOutput);
}

// In runs, each inner brace is one command: {{"nonu"}, {"nu"}} is two commands, {{"nonu", "nu=1"}}
// one with two arguments. Several rows count from a default and change meaning if it does: sw-=3
// gives 5 from 8, so^=3 gives 24 from 8, and ts-=2 reaches 0 from 2, below the minimum of 1. The
// largest value taken is INT64_MAX; one more is refused although it also has 19 digits.
INSTANTIATE_TEST_SUITE_P(
    Forms, SetTest,
    testing::Values(
        // Switches: on, off, toggle, the inv prefix, the default.
        SetCase{"nonu_then_nu", {{"nonu"}, {"nu"}}, kDefault},
        SetCase{"nonumber", {{"nonumber"}}, with([](Settings& s) { s.Number = false; })},
        SetCase{"rnu_toggle", {{"rnu!"}}, with([](Settings& s) { s.RelativeNumber = false; })},
        SetCase{"toggle_twice", {{"rnu!", "relativenumber!"}}, kDefault},
        SetCase{"inv", {{"invlist"}}, with([](Settings& s) { s.List = true; })},
        SetCase{"abbreviations", {{"nonum", "numb", "nonumb"}}, with([](Settings& s) { s.Number = false; })},
        SetCase{"reset", {{"nowrapscan", "ws&"}}, kDefault},
        SetCase{"new_switches", {{"list", "cul", "sr", "nows"}},
                with([](Settings& s) {
                  // All four arguments of the one command apply: three switches go on, and "nows"
                  // alone goes off.
                  s.List = s.CursorLine = s.ShiftRound = true;
                  s.WrapScan = false;
                })},
        // The value form of a switch: true, 1 and yes are on, all else off.
        SetCase{"number_yes", {{"nonu", "number=yes"}}, kDefault},
        SetCase{"number_1", {{"nonu", "nu=1"}}, kDefault},
        SetCase{"number_Yes", {{"number=Yes"}}, with([](Settings& s) { s.Number = false; })},
        // Numbers: =, +=, -=, ^= (multiplies), the default.
        SetCase{"ts_4", {{"ts=4"}}, with([](Settings& s) { s.TabSize = 4; })},
        SetCase{"ts_plus_sign", {{"ts=+7"}}, with([](Settings& s) { s.TabSize = 7; })},
        SetCase{"leading_zeros", {{"ts=007"}}, with([](Settings& s) { s.TabSize = 7; })},
        SetCase{"add", {{"ts=4", "ts+=3"}}, with([](Settings& s) { s.TabSize = 7; })},
        SetCase{"subtract", {{"sw-=3"}}, with([](Settings& s) { s.ShiftWidth = 5; })},
        SetCase{"multiply", {{"so^=3"}}, with([](Settings& s) { s.ScrollOff = 24; })},
        SetCase{"number_reset", {{"tw=72", "tw&"}}, kDefault},
        SetCase{"max", {{"ts=9223372036854775807"}}, with([](Settings& s) { s.TabSize = INT64_MAX; })},
        SetCase{"zero_where_allowed", {{"so=0", "sw=0", "tw=0", "sts=0", "siso=0"}},
                with([](Settings& s) { s.ScrollOff = 0; s.ShiftWidth = 0; })},
        SetCase{"new_numbers", {{"tw=79", "sts=4", "siso=5"}},
                with([](Settings& s) {
                  // zero_where_allowed sets these three to 0 and expects no difference from the
                  // defaults, so here they get values of their own to show that each reaches its
                  // field.
                  s.TextWidth = 79;
                  s.SoftTabStop = 4;
                  s.SideScrollOff = 5;
                })},
        // Texts: =, the comma list forms, the default.
        SetCase{"listchars", {{"lcs=eol:~"}}, with([](Settings& s) { s.ListChars = "eol:~"; })},
        SetCase{"listchars_append", {{"lcs=eol:~", "lcs+=tab:>-"}},
                with([](Settings& s) { s.ListChars = "eol:~,tab:>-"; })},
        SetCase{"listchars_prepend", {{"lcs=eol:~", "lcs^=space:."}},
                with([](Settings& s) { s.ListChars = "space:.,eol:~"; })},
        SetCase{"listchars_remove", {{"lcs-=trail:-"}}, with([](Settings& s) { s.ListChars = "tab:> ,eol:$"; })},
        SetCase{"listchars_unicode", {{"listchars=tab:\xc2\xbb\xc2\xb7,trail:\xe2\x80\xa2"}},
                with([](Settings& s) { s.ListChars = "tab:\xc2\xbb\xc2\xb7,trail:\xe2\x80\xa2"; })},
        SetCase{"listchars_reset", {{"lcs=eol:~", "lcs&"}}, kDefault},
        // Showing: name?, a number or text alone, several on one row.
        SetCase{"show_switch", {{"nu?"}}, kDefault, "", "number"},
        SetCase{"show_off", {{"nows", "ws?"}}, with([](Settings& s) { s.WrapScan = false; }), "", "nowrapscan"},
        SetCase{"show_number_alone", {{"ts"}}, kDefault, "", "tabstop=2"},
        SetCase{"show_several", {{"ts?", "lcs?"}}, kDefault, "", "tabstop=2  listchars=tab:> ,trail:-,eol:$"},
        // Unknown names, whatever the form.
        SetCase{"unknown", {{"foo"}}, kDefault, "Unknown option: foo"},
        SetCase{"unknown_value", {{"gutter=3"}}, kDefault, "Unknown option: gutter"},
        SetCase{"unknown_no", {{"nofoo"}}, kDefault, "Unknown option: nofoo"},
        SetCase{"too_short", {{"t=8"}}, kDefault, "Unknown option: t"},
        SetCase{"shared_abbreviation", {{"sh"}}, kDefault, "Unknown option: sh"},
        SetCase{"abbreviation_below_short_name", {{"lc=eol:x"}}, kDefault, "Unknown option: lc"},
        SetCase{"case_sensitive", {{"NU"}}, kDefault, "Unknown option: NU"},
        SetCase{"longer_than_name", {{"numberx"}}, kDefault, "Unknown option: numberx"},
        SetCase{"no_name", {{"=3"}}, kDefault, "Unknown option: =3"},
        // Each rule, and forms that do not fit the kind.
        SetCase{"ts_negative", {{"ts=-1"}}, kDefault, "Invalid argument: tabstop=-1 (must be at least 1)"},
        SetCase{"ts_zero", {{"ts=0"}}, kDefault, "Invalid argument: tabstop=0 (must be at least 1)"},
        SetCase{"ts_down_to_zero", {{"ts-=2"}}, kDefault, "Invalid argument: tabstop-=2 (must be at least 1)"},
        SetCase{"sw_negative", {{"sw=-1"}}, kDefault, "Invalid argument: shiftwidth=-1 (must be at least 0)"},
        SetCase{"so_negative", {{"so=-2"}}, kDefault, "Invalid argument: scrolloff=-2 (must be at least 0)"},
        SetCase{"tw_negative", {{"tw=-1"}}, kDefault, "Invalid argument: textwidth=-1 (must be at least 0)"},
        SetCase{"sts_negative", {{"sts=-1"}}, kDefault, "Invalid argument: softtabstop=-1 (must be at least 0)"},
        SetCase{"siso_negative", {{"siso=-1"}}, kDefault, "Invalid argument: sidescrolloff=-1 (must be at least 0)"},
        SetCase{"syntax_size", {{"syntaxmaxsize=64"}}, with([](Settings& s) { s.SyntaxMaxSize = 64; })},
        SetCase{"syntax_size_zero", {{"smxs=0"}}, kDefault, "Invalid argument: syntaxmaxsize=0 (must be from 1 to 4095)"},
        SetCase{"syntax_size_past_offsets", {{"smxs=4096"}}, kDefault,
                "Invalid argument: syntaxmaxsize=4096 (must be from 1 to 4095)"},
        SetCase{"not_a_number", {{"ts=abc"}}, kDefault,
                "Invalid argument: tabstop=abc (must be a number of at most 19 digits)"},
        SetCase{"empty_number", {{"ts="}}, kDefault,
                "Invalid argument: tabstop= (must be a number of at most 19 digits)"},
        SetCase{"past_64_bits", {{"so=9223372036854775808"}}, kDefault,
                "Invalid argument: scrolloff=9223372036854775808 (must be a number of at most 19 digits)"},
        SetCase{"sum_past_64_bits", {{"ts=9223372036854775807", "ts+=1"}},
                with([](Settings& s) { s.TabSize = INT64_MAX; }),
                "Invalid argument: tabstop+=1 (the result is too large)"},
        SetCase{"no_on_number", {{"nots"}}, kDefault, "Invalid argument: notabstop (tabstop is a number)"},
        SetCase{"bang_on_number", {{"ts!"}}, kDefault, "Invalid argument: tabstop! (tabstop is a number)"},
        SetCase{"add_to_switch", {{"nu+=1"}}, kDefault, "Invalid argument: number+=1 (number is on or off)"},
        SetCase{"no_with_value", {{"nonumber=1"}}, kDefault, "Invalid argument: nonumber=1 (number is on or off)"},
        SetCase{"odd_suffix", {{"ts:4"}}, kDefault, "Invalid argument: tabstop:4"},
        SetCase{"listchars_bad_name", {{"lcs=foo:x"}}, kDefault,
                "Invalid argument: listchars=foo:x (must be items name:char separated by commas, names eol, "
                "tab (two or three characters), trail, space, nbsp)"},
        SetCase{"listchars_tab_one_char", {{"lcs=tab:>"}}, kDefault,
                "Invalid argument: listchars=tab:> (must be items name:char separated by commas, names eol, "
                "tab (two or three characters), trail, space, nbsp)"},
        SetCase{"listchars_control", {{"lcs=eol:\x1b"}}, kDefault,
                "Invalid argument: listchars=eol:\x1b (must be items name:char separated by commas, names eol, "
                "tab (two or three characters), trail, space, nbsp)"},
        // An error stops the command; the arguments before it stay applied.
        SetCase{"stops_at_error", {{"so=5", "ts=x", "nonu"}}, with([](Settings& s) { s.ScrollOff = 5; }),
                "Invalid argument: tabstop=x (must be a number of at most 19 digits)"}),
    [](const testing::TestParamInfo<SetCase>& i) { return i.param.name; });

TEST(Set, NoArgumentsShowsTheRecord) {
  auto m = editor::NewModel({""}, {0, 0});
  // Without arguments the command prints a fixed selection of the record rather than the option
  // table. Options such as textwidth, listchars and wrapscan are not in it, while GutterSize is,
  // although "gutter" is no option name.
  command::cmdSet(*m, {});
  EXPECT_EQ(m->CommandOutput(),
            "{Number:true RelativeNumber:true GutterSize:5 TabSize:2 ScrollOff:8 HlSearch:true IncSearch:true "
            "IgnoreCase:false SmartCase:false ShiftWidth:8 ExpandTab:true AutoIndent:false}");
}

TEST(Set, AllListsEveryOptionOneARowByName) {
  auto m = editor::NewModel({""}, {0, 0});
  // Both arguments belong to one command, so the listing has to show the value set just before it.
  ASSERT_FALSE(command::cmdSet(*m, {"tw=60", "all"}).has_value());
  std::vector<std::string> rows;
  std::string_view out = m->CommandOutput();
  while (!out.empty()) {
    const std::size_t nl = out.find('\n');
    rows.emplace_back(out.substr(0, nl));
    // The last row has no line break after it: find gives npos, substr takes all that is left, and
    // the empty view ends the loop. "a\nb" gives the rows a and b. A blank line inside the output
    // would add an empty row and upset the count below.
    out = nl == std::string_view::npos ? std::string_view() : out.substr(nl + 1);
  }
  // One row for each entry of the option table, so a new option is covered without touching this
  // test. ASSERT stops before front and back are read when the count is off.
  ASSERT_EQ(rows.size(), core::Options().size());
  // Rows are ordered by option name, not by the printed text: noautoindent comes first as
  // autoindent, ahead of names that sort before "no".
  EXPECT_EQ(rows.front(), "noautoindent");
  EXPECT_EQ(rows.back(), "wrapscan");
  // A number is listed as name=value, a switch as its bare name when on and with "no" in front
  // when off.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "textwidth=60"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "nolist"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "number"), rows.end());
}

TEST(Set, EveryRowIsFoundByItsNamesAndKeepsItsDefault) {
  for (const core::Option& o : core::Options()) {
    // Compares addresses, so FindOption must return the entry of the table itself and not a copy.
    // The loop variable is a reference for the same reason.
    EXPECT_EQ(core::FindOption(o.Name), &o) << o.Name;
    // An option may have no short name, and an empty one is nothing to look up.
    if (!o.Short.empty()) {
      EXPECT_EQ(core::FindOption(o.Short), &o) << o.Short;
    }
    // Check answers with the broken rule in words, and an empty answer means the value is
    // accepted. Each default has to pass its own option's rule.
    EXPECT_EQ(o.Check(o.Default), "") << o.Name;
    // Defaults are reachable both through the table and through NewDefaultSettings. This ties the
    // two together, so a default changed in one place only fails here.
    EXPECT_EQ(o.Get(core::NewDefaultSettings()), o.Default) << o.Name;
  }
}

// :setlocal changes only the value in force, :setglobal only the one new
// buffers take; an option of the editor as a whole has one value.
TEST(Set, LocalAndGlobalRecords) {
  const struct {
    const char* Line;
    std::int64_t Local, Global;  // tabstop after it
    // One column is enough because scrolloff belongs to the editor as a whole: "setl so=2" and
    // "setg so=5" each change both records.
    std::int64_t ScrollOff;      // in force, and global alike
  } steps[] = {
      {"set ts=4", 4, 4, 8},
      {"setlocal ts=6", 6, 4, 8},
      {"setglobal ts=3", 6, 3, 8},
      {"setl so=2", 6, 3, 2},
      {"setg so=5", 6, 3, 5},
      {"setl ts&", 2, 3, 5},
  };
  // A single model for all steps, so each row builds on the one before and their order matters.
  // Tabstop goes from 4 in both records to 6 locally, then to 3 globally. The last step, "setl
  // ts&", brings back the built-in default of 2 and not the global 3.
  auto m = editor::NewModel({""}, {0, 0});
  for (const auto& s : steps) {
    // Goes through the registry rather than cmdSet, because the command's name decides which
    // record is written. The rows use the short names setl and setg as well.
    ASSERT_FALSE(command::DefaultRegistry().Execute(*m, s.Line).has_value()) << s.Line;
    EXPECT_EQ(m->Settings().TabSize, s.Local) << s.Line;
    EXPECT_EQ(m->GlobalSettings().TabSize, s.Global) << s.Line;
    EXPECT_EQ(m->Settings().ScrollOff, s.ScrollOff) << s.Line;
    EXPECT_EQ(m->GlobalSettings().ScrollOff, s.ScrollOff) << s.Line;
  }
  // The two records now differ, 3 and 2, so each query shows which one its command reads. The
  // second answer has to replace the first, not follow it.
  command::DefaultRegistry().Execute(*m, "setglobal ts?");
  EXPECT_EQ(m->CommandOutput(), "tabstop=3");
  command::DefaultRegistry().Execute(*m, "setlocal ts?");
  EXPECT_EQ(m->CommandOutput(), "tabstop=2");
}

TEST(ListChars, ReadsItsItems) {
  // Lengths count characters, not bytes: \xc2\xac is one character and fits eol, while "ab" is two
  // and does not. A tab item takes two or three, so four are refused. \xff is not valid UTF-8, and
  // \xc2\x85 is a control character.
  const struct {
    const char* Text;
    // Where this is false, Want is empty as well: a text with an error yields no marks at all.
    // "eol:$," has a good first item, yet the comma with nothing after it drops that too.
    bool Ok;
    core::ListMarks Want;
  } cases[] = {
      {"tab:> ,trail:-,eol:$", true, {">", " ", "", "-", "$", "", ""}},
      {"tab:<->,space:.,nbsp:+", true, {"<", "-", ">", "", "", ".", "+"}},
      {"eol:\xc2\xac", true, {"", "", "", "", "\xc2\xac", "", ""}},
      {"", true, {}},
      {"eol:", false, {}},
      {"eol:ab", false, {}},
      {"tab:>>>>", false, {}},
      {"eol:$,", false, {}},
      {"eol", false, {}},
      {"EOL:$", false, {}},
      {"eol:\xff", false, {}},
      {"eol:\xc2\x85", false, {}},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each row starts with an empty message; success is told only
    // by its staying empty. An empty text is valid and simply sets no marks.
    std::string error;
    const core::ListMarks got = core::ParseListChars(c.Text, error);
    EXPECT_EQ(error.empty(), c.Ok) << c.Text;
    // Compared field by field, so a failure names the mark that is wrong. With two characters, as
    // in "tab:> ", TabLast stays empty; with three, as in "tab:<->", they fill first, fill and
    // last in that order.
    EXPECT_EQ(got.TabFirst, c.Want.TabFirst) << c.Text;
    EXPECT_EQ(got.TabFill, c.Want.TabFill) << c.Text;
    EXPECT_EQ(got.TabLast, c.Want.TabLast) << c.Text;
    EXPECT_EQ(got.Trail, c.Want.Trail) << c.Text;
    EXPECT_EQ(got.Eol, c.Want.Eol) << c.Text;
    EXPECT_EQ(got.Space, c.Want.Space) << c.Text;
    EXPECT_EQ(got.Nbsp, c.Want.Nbsp) << c.Text;
  }
}

}  // namespace
}  // namespace vell
