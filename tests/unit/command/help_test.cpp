// :help: topics by name and by prefix, and every command, option and
// key of the keymaps has one, so the manual and the tables stay in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/help.h"
#include "command/registry.h"
#include "command/usage.h"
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

// The program's options come from one table: --help lists each with its
// text, the man page's OPTIONS section has exactly the table's entries in
// its order (nothing written there by hand besides), and :help shows them.
TEST(Help, ProgramOptionsAgreeInUsageManPageAndHelp) {
  const std::string usage = command::UsageText();
  const std::string page = command::ExpandManual(command::ManualSource());
  EXPECT_EQ(page.find("@OPTIONS@"), std::string::npos);
  EXPECT_EQ(page.find("@SYNOPSIS@"), std::string::npos);
  // The OPTIONS section's entries: the line after each .TP.
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = page.find("\n.SH ", from + 1);
  const std::string section = page.substr(from, to - from);
  std::vector<std::string> forms;
  for (std::size_t at = section.find("\n.TP\n"); at != std::string::npos; at = section.find("\n.TP\n", at + 1)) {
    const std::size_t b = at + 5, e = section.find('\n', b);
    forms.push_back(section.substr(b, e - b));
  }
  const auto options = command::ProgramOptions();
  ASSERT_EQ(forms.size(), options.size()) << section;
  // The help text, joined, for finding a paragraph whole.
  std::string help;
  for (const std::string& l : command::HelpLines()) help += l + "\n";
  for (std::size_t i = 0; i < options.size(); ++i) {
    const command::ProgramOption& o = options[i];
    const std::string form = command::OptionForm(o);
    std::string roffName;
    for (const char c : o.Name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(forms[i].find(roffName), std::string::npos) << form << " at entry " << i << ": " << forms[i];
    if (!o.Argument.empty()) {
      EXPECT_NE(forms[i].find(std::string(o.Argument)), std::string::npos) << form;
    }
    EXPECT_NE(usage.find("\n  " + form + " "), std::string::npos) << form;
    // Its text in --help, wrapped: the same words in the same order.
    std::string words;
    const std::size_t at = usage.find("\n  " + form + " ");
    for (std::size_t k = at + 3 + form.size(); k < usage.size(); ++k) {
      if (usage[k] == '\n' && (k + 1 >= usage.size() || usage[k + 1] != ' ' || usage.compare(k + 1, 3, "  -") == 0 ||
                               usage.compare(k + 1, 3, "  +") == 0)) {
        break;
      }
      const char c = usage[k] == '\n' ? ' ' : usage[k];
      if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
      words += c;
    }
    EXPECT_EQ(words, std::string(o.Doc)) << form;
    EXPECT_NE(help.find(form + " " + std::string(o.Doc)), std::string::npos) << form;
    // The synopsis names every option that is not --help or --version.
    if (o.Name != "--help" && o.Name != "--version") {
      const std::size_t syn = page.find(".SH SYNOPSIS");
      EXPECT_NE(page.substr(syn, page.find(".SH DESCRIPTION") - syn).find(roffName), std::string::npos) << form;
    }
  }
}

}  // namespace
}  // namespace vell
