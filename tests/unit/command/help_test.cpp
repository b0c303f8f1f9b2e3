// :help: topics by name and by prefix, and every command, option and
// key of the keymaps has one, so the manual and the tables stay in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/help.h"
#include "command/registry.h"
#include "core/option_table.h"
#include "input/keymap.h"
#include "tui/notation.h"

namespace vell {
namespace {

std::string lineOf(std::string_view topic) {
  const auto at = command::FindHelpTopic(topic);
  if (!at) return "(none)";
  return command::HelpLines()[static_cast<std::size_t>(*at)];
}

TEST(Help, TopicsByNameAndPrefix) {
  const struct {
    const char* Topic;
    const char* Holds;  // what the line found begins with or holds
  } cases[] = {
      {":s", "  :substitute (:s)"},
      {":substitute", "  :substitute (:s)"},
      {":subst", "  :substitute (:s)"},
      {":setl", "  :setlocal (:setl)"},
      {"'tabstop'", "  'tabstop' ('ts')"},
      {"'ts'", "  'tabstop' ('ts')"},
      {"'tabs", "  'tabstop' ('ts')"},
      {"tabstop", "  'tabstop' ('ts')"},
      {":help", "  :help (:h)"},
      {"'listchars'", "  'listchars' ('lcs')"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(lineOf(c.Topic).starts_with(c.Holds)) << c.Topic << ": " << lineOf(c.Topic);
  }
  EXPECT_NE(lineOf("dd").find("dd"), std::string::npos) << lineOf("dd");
  EXPECT_NE(lineOf("ctrl+r").find("ctrl+r"), std::string::npos) << lineOf("ctrl+r");
  EXPECT_EQ(lineOf("zzzz"), "(none)");
  EXPECT_EQ(lineOf(":zzzz"), "(none)");
  EXPECT_EQ(command::FindHelpTopic(""), 0);
}

TEST(Help, EveryCommandAndOptionHasATopicWithItsDoc) {
  for (const auto& c : command::DefaultRegistry().Commands()) {
    const std::string line = lineOf(":" + c.Name);
    EXPECT_TRUE(line.starts_with("  :" + c.Name)) << c.Name << ": " << line;
    EXPECT_FALSE(c.Doc.empty()) << ":" << c.Name << " has no doc line";
  }
  for (const auto& o : core::Options()) {
    EXPECT_TRUE(lineOf("'" + std::string(o.Name) + "'").starts_with("  '" + std::string(o.Name) + "'")) << o.Name;
  }
}

// Each key a keymap binds is named in the manual, found as the key
// notation writes it without the angle brackets (ctrl+d, tab).
TEST(Help, EveryKeyOfTheKeymapsIsInTheManual) {
  for (const input::Keymap* k : {&input::NormalKeymap(), &input::VisualKeymap(), &input::InsertKeymap(),
                                 &input::CommandKeymap()}) {
    for (const auto& [seq, row] : k->Rows()) {
      std::string name(row->Keys);
      if (name == "<lt>") name = "<";
      if (name.size() > 2 && name.front() == '<' && name.back() == '>' && name.find('>') == name.size() - 1) {
        name = name.substr(1, name.size() - 2);
      }
      if (name.starts_with("<lt>")) name = "<" + name.substr(4);
      EXPECT_TRUE(command::FindHelpTopic(name).has_value()) << "key " << row->Keys;
    }
  }
}

}  // namespace
}  // namespace vell
