// Finding colon commands by name, short form and abbreviation; splitting
// the command line; dispatching to handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/handlers.h"
#include "command/registry.h"
#include "editor/model.h"

namespace vell {
namespace {

using command::Registry;

// A command's full name and the shortest form that finds it; each short form here is a prefix of
// its name.
struct Names {
  std::string name, shortForm;
};
const Names kDefaults[] = {{"quit", "q"}, {"qall", "qa"}, {"write", "w"}, {"wall", "wa"},
                           {"wq", "wq"},  {"set", "se"},  {"registers", "reg"},
                           {"marks", "marks"}};

// Turns either outcome of a lookup into one string, so a table can hold names and errors alike. On
// an error it also checks that no command came back with it.
std::string lookupName(const Registry& r, const std::string& input) {
  auto [cmd, err] = r.Lookup(input);
  if (err) {
    EXPECT_EQ(cmd, nullptr);
    return "error: " + err->message;
  }
  return cmd->Name;
}

TEST(Lookup, EveryAbbreviationOfEveryCommand) {
  const Registry r = command::NewRegistry();
  for (const Names& n : kDefaults) {
    // Tries every prefix from the short form up to the whole name: for registers that is "reg",
    // "regi" and so on, seven lengths from 3 to 9. Where both forms are equal, as for marks, only
    // the whole word is tried.
    for (std::size_t len = n.shortForm.size(); len <= n.name.size(); ++len) {
      EXPECT_EQ(lookupName(r, n.name.substr(0, len)), n.name) << n.name.substr(0, len);
    }
  }
}

// A name fails when it is shorter than the short form ("mark"), runs past the full name ("quitx")
// or differs in case ("Set").
TEST(Lookup, Errors) {
  const Registry r = command::NewRegistry();
  const std::pair<std::string, std::string> rows[] = {
      {"", "error: no command given"},
      {"sx", "error: unknown command: sx"},
      {"rx", "error: unknown command: rx"},
      {"rex", "error: unknown command: rex"},
      {"quitx", "error: unknown command: quitx"},
      {"registersx", "error: unknown command: registersx"},
      {"mark", "error: unknown command: mark"},
      {"Q", "error: unknown command: Q"},
      {"Set", "error: unknown command: Set"},
      {"z", "error: unknown command: z"},
      {"xi!", "error: unknown command: xi!"},  // a "!" is the command line's, not the name's
      {"q!", "error: unknown command: q!"},
  };
  for (const auto& [input, want] : rows) EXPECT_EQ(lookupName(r, input), want) << input;
}

TEST(Lookup, ExtendedRegistryAmbiguity) {
  Registry r = command::NewRegistry();
  // The handler can be null because this test only looks commands up and never executes one.
  r.Register({"quiet", "qu", nullptr});
  // "qui" is a prefix of both quit and quiet and no shorter than either short form, so neither
  // wins; "quie" fits quiet alone.
  const std::pair<std::string, std::string> rows[] = {
      {"qui", "error: ambiguous command: qui (could be: quit, quiet)"},
      // An exact short form wins over the abbreviation seen earlier.
      {"qu", "quiet"},
      {"quie", "quiet"},
      {"quiet", "quiet"},
      {"quit", "quit"},
      {"q", "quit"},
  };
  for (const auto& [input, want] : rows) EXPECT_EQ(lookupName(r, input), want) << input;

  // Three matches are named in table order.
  r.Register({"quizzical", "qu", nullptr});
  // quizzical shares the short form "qu" with quiet, so the lookup uses "qui", which is nobody's
  // exact form and matches all three.
  EXPECT_EQ(lookupName(r, "qui"),
            "error: ambiguous command: qui (could be: quit, quiet, quizzical)");
}

// Parse reports no errors: a blank line gives an empty name, which Lookup then answers with "no
// command given".
TEST(Parse, SplitsAtUnicodeWhiteSpace) {
  struct Row {
    std::string line;
    std::string name;
    std::vector<std::string> args;
  };
  // Some literals are cut in two before a letter such as b, because a hex escape takes in every
  // hex digit that follows it.
  const Row rows[] = {
      {"", "", {}},
      {" \t ", "", {}},
      {"q", "q", {}},
      {"  set   nu  ", "set", {"nu"}},
      {"set nu ts=4", "set", {"nu", "ts=4"}},
      {"\tset\r\n\v\fnu", "set", {"nu"}},
      {"set\xc2\xa0nu", "set", {"nu"}},                         // no-break space
      {"set\xe3\x80\x80nu\xe2\x80\xa8x", "set", {"nu", "x"}},   // ideographic space, line sep
      {"\xc2\x85set\xe2\x80\xa9nu", "set", {"nu"}},             // next line, paragraph sep
      {"a\xe2\x80\x82\xe2\x80\x8a" "b\xe2\x80\xaf" "c\xe2\x81\x9f" "d\xe1\x9a\x80" "e",
       "a", {"b", "c", "d", "e"}},
      // Not white space: zero width space, the Mongolian vowel separator,
      // a lone invalid byte.
      {"a\xe2\x80\x8b" "b", "a\xe2\x80\x8b" "b", {}},
      {"a\xe1\xa0\x8e" "b", "a\xe1\xa0\x8e" "b", {}},
      {"reg \xff", "reg", {"\xff"}},
      {"w \xc3\xa9t\xc3\xa9", "w", {"\xc3\xa9t\xc3\xa9"}},
  };
  for (const Row& r : rows) {
    auto [name, args] = command::Parse(r.line);
    EXPECT_EQ(name, r.name) << r.line;
    EXPECT_EQ(args, r.args) << r.line;
  }
}

TEST(Execute, PassesArgumentsToTheHandler) {
  Registry r;
  std::vector<std::string> got;
  int calls = 0;
  // Returns an error on purpose, to show that Execute hands back the handler's own result.
  r.Register({"echo", "e", [&](core::Model&, const std::vector<std::string>& args) -> core::MaybeError {
                ++calls;
                got = args;
                return core::Error{"echoed"};
              }});
  auto m = editor::NewModel({""}, {0, 0});
  // "ec" lies between the short form and the full name, so this also goes through abbreviation;
  // the blanks and the tab must not reach the arguments.
  auto err = r.Execute(*m, "  ec  one\ttwo ");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->message, "echoed");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two"}));

  // No handler runs on a lookup error.
  auto err2 = r.Execute(*m, "nothing here");
  ASSERT_TRUE(err2.has_value());
  EXPECT_EQ(err2->message, "unknown command: nothing");
  // Still 1 from the first call, so the failed lookup ran nothing.
  EXPECT_EQ(calls, 1);
}

TEST(Execute, DefaultCommands) {
  struct Row {
    std::string line;
    bool quits;
  };
  const Row rows[] = {
      {"q", true},   {"qui", true},        {"qa", true},       {"qall", true}, {"wq", true},
      {"w", false},  {"wa", false},        {"w file.txt", false},
      {"wall x y", false},
  };
  for (const Row& r : rows) {
    // A new model for each row, as a quit request would otherwise carry over to the next. The
    // cursor starts away from the origin so that a reset to it would show.
    auto m = editor::NewModel({"one", "two"}, {1, 2});
    auto err = command::DefaultRegistry().Execute(*m, r.line);
    EXPECT_EQ(m->QuitRequested(), r.quits) << r.line;
    EXPECT_FALSE(err.has_value()) << r.line;
    // Quitting and writing change nothing in the editor.
    EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"one", "two"})) << r.line;
    EXPECT_EQ(m->GetCursorPosition(), (core::Position{1, 2})) << r.line;
    EXPECT_FALSE(m->CommandError().has_value()) << r.line;
    EXPECT_EQ(m->CommandOutput(), "") << r.line;
  }
}

}  // namespace
}  // namespace vell
