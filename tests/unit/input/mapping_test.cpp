// Key mappings through the real editor: each mode's, recursive and not,
// <leader>, counts and registers before a mapped key, the depth limit,
// :unmap, the listing, and the messages of the commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/registry.h"
#include "editor/model.h"
#include "tui/notation.h"

namespace vell {
namespace {

void type(editor::Model& m, std::string_view keys) {
  for (const auto& stroke : tui::ParseKeys(keys).Strokes) {
    if (auto ev = tui::EventOf(stroke)) m.Update(*ev);
  }
}

struct MapCase {
  const char* Name;
  std::vector<std::string> Commands;  // colon commands run first
  std::string Keys;
  std::vector<std::string> Want;  // the lines after
  std::string Error = {};         // the command bar's error after, if any
  std::string Register = {};      // register a's content, when checked
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<std::string> kStart{"one two", "three", "four", "five"};

class Mapping : public testing::TestWithParam<MapCase> {};

TEST_P(Mapping, PlaysItsKeys) {
  const MapCase& c = GetParam();
  auto m = editor::NewModel(kStart, {0, 0});
  m->Update(tui::WindowSizeEvent{80, 24});
  for (const std::string& cmd : c.Commands) {
    const auto err = command::DefaultRegistry().Execute(*m, cmd);
    ASSERT_FALSE(err.has_value()) << cmd << ": " << err->message;
  }
  type(*m, c.Keys);
  EXPECT_EQ(m->Text().ToVector(), c.Want);
  EXPECT_EQ(m->CommandError() ? m->CommandError()->message : "", c.Error);
  if (!c.Register.empty()) {
    auto [reg, found] = m->GetRegister(U'a');
    ASSERT_TRUE(found);
    ASSERT_FALSE(reg.Content.empty());
    EXPECT_EQ(reg.Content.front(), c.Register);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Mapping,
    testing::Values(
        MapCase{"normal", {"nmap Q dd"}, "Q", {"three", "four", "five"}},
        MapCase{"map_is_normal_too", {"map Q dd"}, "Q", {"three", "four", "five"}},
        MapCase{"counted", {"nmap Q dd"}, "2Q", {"four", "five"}},
        MapCase{"register", {"nmap Q dd"}, "j\"aQ", {"one two", "four", "five"}, "", "three"},
        MapCase{"counted_register", {"nmap Q dd"}, "\"a2Q", {"four", "five"}, "", "one two"},
        MapCase{"two_keys", {"nmap ,d dd"}, ",d", {"three", "four", "five"}},
        // The keys of a prefix that goes no further run as they are (the , finds
        // nothing to repeat, the x deletes).
        MapCase{"prefix_then_other_key", {"nmap ,d dd"}, ",x", {"ne two", "three", "four", "five"}},
        MapCase{"leader", {"nmap <leader>d dd"}, "\\d", {"three", "four", "five"}},
        MapCase{"leader_set", {"set mapleader=<space>", "nmap <leader>d dd"}, "<space>d",
                {"three", "four", "five"}},
        MapCase{"named_keys", {"nmap <ctrl+j> ddp"}, "<ctrl+j>", {"three", "one two", "four", "five"}},
        MapCase{"visual", {"vmap Q d"}, "vjQ", {"hree", "four", "five"}},
        MapCase{"visual_not_normal", {"vmap Q d"}, "Q", {"one two", "three", "four", "five"}},
        MapCase{"insert", {"imap jk <esc>"}, "ixjky", {"xone two", "three", "four", "five"}},
        MapCase{"insert_prefix_alone", {"imap jk <esc>"}, "ijx<esc>", {"jxone two", "three", "four", "five"}},
        MapCase{"command_line", {"cmap DD delete"}, ":DD<enter>", {"three", "four", "five"}},
        // Recursive and not: a mapping's keys meet the other mappings
        // only without nore.
        MapCase{"recursive", {"nmap Q X", "nmap X dd"}, "Q", {"three", "four", "five"}},
        MapCase{"noremap", {"nnoremap Q X", "nmap X dd"}, "Q", {"one two", "three", "four", "five"}},
        MapCase{"noremap_swap", {"nnoremap j k", "nnoremap k j"}, "kdd", {"one two", "four", "five"}},
        MapCase{"itself_is_plain_under_nore", {"nnoremap x xx"}, "x", {"e two", "three", "four", "five"}},
        MapCase{"itself_stops_at_the_depth", {"nmap x xx"}, "x", {"one two", "three", "four", "five"},
                "Recursive mapping: stopped after 100 expansions"},
        MapCase{"unmapped", {"nmap Q dd", "unmap Q"}, "Q", {"one two", "three", "four", "five"}},
        MapCase{"replaced", {"nmap Q dd", "nmap Q x"}, "Q", {"ne two", "three", "four", "five"}},
        // The argument of f, r, a register name is never mapped.
        MapCase{"argument_not_mapped", {"nmap t x"}, "rt", {"tne two", "three", "four", "five"}},
        // The repeat plays what the mapping played.
        MapCase{"repeat", {"nmap Q dd"}, "Q.", {"four", "five"}},
        // A macro recorded with a mapped key plays the mapping.
        MapCase{"macro", {"nmap Q dd"}, "qaQqj@a", {"three", "five"}}),
    [](const testing::TestParamInfo<MapCase>& i) { return std::string(i.param.Name); });

TEST(MapCommands, ListAndErrors) {
  auto m = editor::NewModel({""}, {0, 0});
  const auto& r = command::DefaultRegistry();
  const struct {
    const char* Line;
    std::string Error;
    std::string Output;
  } steps[] = {
      {"nmap", "No mapping found", ""},
      {"nmap Q dd", "", ""},
      {"nnoremap ,a x y", "", ""},
      {"imap jk <esc>", "", ""},
      {"nmap", "", "n  Q  dd\nn  ,a  * x y"},
      {"nmap ,", "", "n  ,a  * x y"},
      {"imap", "", "i  jk  <esc>"},
      {"vmap", "No mapping found", ""},
      {"nmap <nosuch> x", "Invalid keys: <nosuch> (no key is called <nosuch>)", ""},
      {"nunmap Z", "No such mapping: Z", ""},
      {"iunmap jk", "", ""},
      {"imap", "No mapping found", ""},
  };
  for (const auto& s : steps) {
    m->SetCommandOutput("");
    const auto err = r.Execute(*m, s.Line);
    EXPECT_EQ(err ? err->message : "", s.Error) << s.Line;
    EXPECT_EQ(m->CommandOutput(), s.Output) << s.Line;
  }
}

}  // namespace
}  // namespace vell
