// The settings command: its four argument forms, the option table and the
// integer parse error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/handlers.h"
#include "command/registry.h"
#include "editor/model.h"

namespace vell {
namespace {

using core::Settings;
using command::Args;

// Checks how the set command changes the model's settings, how it shows them and how it reports a
// bad integer. Most cases are table rows: the argument lists run one after another on the same
// model, then the complete settings and the last error are compared with the row. The remaining
// tests cover the listing printed without arguments, the lookup of option names, and the route of
// an error from parseSetOption alone and through the registry. Arguments take effect one by one,
// so those before a failing one stay applied and those after it are not reached.
struct SetCase {
  std::string name;
  std::vector<Args> runs;  // one cmdSet call each
  // The complete settings, not just the option named, so a change that spills over into another
  // option fails the row.
  Settings want;
  std::string wantError;  // empty: none
};

// Builds an expected value from the defaults plus one change, so a row states only what differs.
// The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
Settings with(void (*change)(Settings&)) {
  Settings s = core::NewDefaultSettings();
  change(s);
  return s;
}

// Number and RelativeNumber are on by default. Rows that switch number on therefore run nonu
// first; otherwise they would pass even if the argument did nothing.
const Settings kDefault = core::NewDefaultSettings();

class SetTest : public testing::TestWithParam<SetCase> {};

TEST_P(SetTest, AppliesArguments) {
  const SetCase& c = GetParam();
  auto m = editor::NewModel({""}, {0, 0});
  core::MaybeError err;
  // Each run overwrites err, so only the outcome of the last one is checked. A row that expects an
  // error has to cause it in its last run.
  for (const Args& a : c.runs) err = command::cmdSet(*m, a);
  EXPECT_EQ(m->Settings(), c.want);
  if (c.wantError.empty()) {
    EXPECT_FALSE(err.has_value());
  } else {
    ASSERT_TRUE(err.has_value());
    // The message quotes all the text after the first equals sign, so so=1=2 reports "1=2". Bad
    // syntax takes precedence over range: 26 nines are out of range, but the same digits followed
    // by x are invalid syntax.
    EXPECT_EQ(err->message, c.wantError);
  }
  // Arguments that change settings, are ignored or fail print nothing; the listing belongs to the
  // call without arguments.
  EXPECT_EQ(m->CommandOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SetTest,
    testing::Values(
        SetCase{"nonu_then_nu", {{"nonu"}, {"nu"}}, kDefault, ""},
        SetCase{"nonu", {{"nonu"}}, with([](Settings& s) { s.Number = false; }), ""},
        SetCase{"nonumber_nonu_twice", {{"nonumber"}, {"nonu"}},
                with([](Settings& s) { s.Number = false; }), ""},
        SetCase{"rnu_toggle", {{"rnu!"}}, with([](Settings& s) { s.RelativeNumber = false; }), ""},
        SetCase{"rnu_toggle_twice", {{"rnu!", "relativenumber!"}}, kDefault, ""},
        SetCase{"norelativenumber", {{"norelativenumber"}},
                with([](Settings& s) { s.RelativeNumber = false; }), ""},
        SetCase{"number_abbreviations", {{"nonum", "numb", "nonumb"}},
                with([](Settings& s) { s.Number = false; }), ""},
        // Boolean value form: only the exact texts true, 1 and yes.
        SetCase{"number_yes", {{"nonu", "number=yes"}}, kDefault, ""},
        SetCase{"number_true", {{"nonu", "nu=true"}}, kDefault, ""},
        SetCase{"number_1", {{"nonu", "nu=1"}}, kDefault, ""},
        SetCase{"number_Yes", {{"number=Yes"}}, with([](Settings& s) { s.Number = false; }), ""},
        SetCase{"number_on", {{"number=on"}}, with([](Settings& s) { s.Number = false; }), ""},
        SetCase{"number_empty", {{"number="}}, with([](Settings& s) { s.Number = false; }), ""},
        // Integer value form.
        SetCase{"ts_4", {{"ts=4"}}, with([](Settings& s) { s.TabSize = 4; }), ""},
        SetCase{"ts_negative", {{"ts=-3"}}, with([](Settings& s) { s.TabSize = -3; }), ""},
        SetCase{"ts_plus", {{"ts=+7"}}, with([](Settings& s) { s.TabSize = 7; }), ""},
        SetCase{"ts_zero_leading", {{"ts=007"}}, with([](Settings& s) { s.TabSize = 7; }), ""},
        SetCase{"so_zero", {{"so=0"}}, with([](Settings& s) { s.ScrollOff = 0; }), ""},
        SetCase{"ts_max", {{"ts=9223372036854775807"}},
                with([](Settings& s) { s.TabSize = INT64_MAX; }), ""},
        SetCase{"ts_min", {{"ts=-9223372036854775808"}},
                with([](Settings& s) { s.TabSize = INT64_MIN; }), ""},
        SetCase{"tabs_and_tabstop", {{"tabs=8"}, {"scroll=3"}},
                with([](Settings& s) {
                  // Two separate runs: the tab size set by the first must survive the second,
                  // which reaches ScrollOff through the abbreviation "scroll".
                  s.TabSize = 8;
                  s.ScrollOff = 3;
                }),
                ""},
        SetCase{"tabstop_full", {{"tabstop=8", "scrolloff=1"}},
                with([](Settings& s) {
                  // Here both options come from a single run, under their full names.
                  s.TabSize = 8;
                  s.ScrollOff = 1;
                }),
                ""},
        // Ignored silently: unknown names, too-short abbreviations, forms
        // that do not fit an integer option, the gutter size.
        SetCase{"t_too_short", {{"t=8"}}, kDefault, ""},
        SetCase{"n_too_short", {{"non", "n!", "n"}}, kDefault, ""},
        SetCase{"ts_alone", {{"ts"}, {"nots"}, {"ts!"}}, kDefault, ""},
        SetCase{"gutter", {{"gutter=3", "gutter", "nogutter"}}, kDefault, ""},
        SetCase{"nonumber_value", {{"nonumber=1"}}, kDefault, ""},
        SetCase{"name_longer_than_option", {{"numberx", "nonumberx", "tabstopx=3"}}, kDefault,
                ""},
        SetCase{"case_sensitive", {{"NU", "noNU", "TS=3"}}, kDefault, ""},
        SetCase{"bang_only", {{"!", "no", "=", "=3"}}, kDefault, ""},
        // Errors stop the command; earlier arguments stay applied.
        SetCase{"stops_at_error", {{"so=5", "ts=x", "nonu"}},
                with([](Settings& s) { s.ScrollOff = 5; }),
                "parseInt: parsing \"x\": invalid syntax"},
        SetCase{"two_equals", {{"so=1=2"}}, kDefault,
                "parseInt: parsing \"1=2\": invalid syntax"},
        SetCase{"empty_value", {{"ts="}}, kDefault, "parseInt: parsing \"\": invalid syntax"},
        SetCase{"sign_only", {{"ts=-"}}, kDefault, "parseInt: parsing \"-\": invalid syntax"},
        SetCase{"double_sign", {{"ts=+-1"}}, kDefault, "parseInt: parsing \"+-1\": invalid syntax"},
        SetCase{"hex", {{"ts=0x10"}}, kDefault, "parseInt: parsing \"0x10\": invalid syntax"},
        SetCase{"trailing_junk", {{"ts=4a"}}, kDefault, "parseInt: parsing \"4a\": invalid syntax"},
        SetCase{"decimal_point", {{"ts=1.5"}}, kDefault, "parseInt: parsing \"1.5\": invalid syntax"},
        SetCase{"non_ascii_digit", {{"ts=\xd9\xa3"}}, kDefault,
                "parseInt: parsing \"\xd9\xa3\": invalid syntax"},
        SetCase{"just_over_max", {{"ts=9223372036854775808"}}, kDefault,
                "parseInt: parsing \"9223372036854775808\": value out of range"},
        SetCase{"just_under_min", {{"ts=-9223372036854775809"}}, kDefault,
                "parseInt: parsing \"-9223372036854775809\": value out of range"},
        SetCase{"huge", {{"so=99999999999999999999999999"}}, kDefault,
                "parseInt: parsing \"99999999999999999999999999\": value out of range"},
        SetCase{"huge_with_junk", {{"so=99999999999999999999999999x"}}, kDefault,
                "parseInt: parsing \"99999999999999999999999999x\": invalid syntax"}),
    [](const testing::TestParamInfo<SetCase>& i) { return i.param.name; });

TEST(Set, NoArgumentsShowsTheSettings) {
  auto m = editor::NewModel({""}, {0, 0});
  command::cmdSet(*m, {});
  // The text is compared whole, so the order of the fields, their spelling and the default values
  // are all fixed here. A field added to the listing or a changed default needs this string
  // updated. GutterSize is shown although the command ignores attempts to set it.
  EXPECT_EQ(m->CommandOutput(),
            "{Number:true RelativeNumber:true GutterSize:5 TabSize:2 ScrollOff:8 HlSearch:true IncSearch:true IgnoreCase:false SmartCase:false ShiftWidth:8 ExpandTab:true AutoIndent:false}");
  EXPECT_FALSE(m->CommandError().has_value());

  // A negative tab size is stored as given, without being clamped, and appears as -4 in the next
  // listing.
  command::cmdSet(*m, {"nonu", "ts=-4"});
  command::cmdSet(*m, {});
  // An exact match, so the new listing must replace the first one and not be appended to it.
  EXPECT_EQ(m->CommandOutput(),
            "{Number:false RelativeNumber:true GutterSize:5 TabSize:-4 ScrollOff:8 HlSearch:true IncSearch:true IgnoreCase:false SmartCase:false ShiftWidth:8 ExpandTab:true AutoIndent:false}");
}

// An option answers to its short name or to a long enough beginning of its full name. For
// relativenumber, "rnu" and "rel" are found, but "rn" and "re" are not; for tabstop, "ts" and "ta"
// work while "t" is too short.
TEST(LookupSetting, NamesAndAbbreviations) {
  const std::pair<std::string, std::string> rows[] = {
      {"number", "number"},   {"nu", "number"},           {"num", "number"},
      {"numb", "number"},     {"rnu", "relativenumber"},  {"rel", "relativenumber"},
      {"relativenumber", "relativenumber"},               {"ts", "tabstop"},
      {"ta", "tabstop"},      {"tab", "tabstop"},         {"tabstop", "tabstop"},
      {"so", "scrolloff"},    {"sc", "scrolloff"},        {"scroll", "scrolloff"},
      {"n", ""},              {"re", ""},                 {"t", ""},
      {"s", ""},              {"", ""},                   {"numbers", ""},
      {"rn", ""},             {"gutter", ""},             {"Number", ""},
  };
  for (const auto& [name, want] : rows) {
    const command::Setting* s = command::lookupSetting(name);
    // A null result becomes the empty string, which is how the table writes a name that must not
    // be found. The test for null has to come before Name is read.
    EXPECT_EQ(s == nullptr ? "" : s->Name, want) << name;
  }
}

// parseSetOption hands its error back; through the registry the handler
// puts it on the model and the registry itself reports none.
TEST(Set, ErrorsGoToTheModel) {
  auto m = editor::NewModel({""}, {0, 0});
  // Sets ScrollOff to a value other than the default 8, so the check after the failed call can
  // tell a kept value from a reset one.
  EXPECT_FALSE(command::parseSetOption(*m, "so=1").has_value());
  auto err = command::parseSetOption(*m, "so=z");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->message, "parseInt: parsing \"z\": invalid syntax");
  // Called directly, parseSetOption returns its error and leaves the model's command error unset.
  EXPECT_FALSE(m->CommandError().has_value());
  EXPECT_EQ(m->Settings().ScrollOff, 1);

  // Goes the whole way through the short form "se" and a double space. Here ts=6 is applied before
  // so=q fails, and Execute returns that failure to the caller.
  auto regErr = command::DefaultRegistry().Execute(*m, "se  ts=6 so=q");
  ASSERT_TRUE(regErr.has_value());
  EXPECT_EQ(regErr->message, "parseInt: parsing \"q\": invalid syntax");
  // The argument before the failing one keeps its effect; nothing is rolled back.
  EXPECT_EQ(m->Settings().TabSize, 6);
}

}  // namespace
}  // namespace vell
