// The command line through the real binary: Tab completion and its menu
// (file names with blanks, special characters and non-ASCII letters,
// command names, options and their values, buffers), the config file
// read at start (its errors shown before the first screen), --clean,
// -u, :source, and :cq's exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "command/help.h"
#include "command/usage.h"
#include "harness.h"

namespace vell::e2e {
namespace {

namespace fs = std::filesystem;


void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

Options vell(std::vector<std::string> args, std::string configHome = {}) {
  Options o;
  o.binary = VELL_BINARY;
  o.args = std::move(args);
  o.stdoutToPipe = true;
  o.stderrToPipe = true;
  o.configHome = std::move(configHome);
  return o;
}

std::string lastRow(const Session& s) { return s.RowText(s.Rows() - 1); }
std::string menuRow(const Session& s) { return s.RowText(s.Rows() - 2); }

// Each case types keys on a fresh command line and expects the command
// line and the menu row (empty: no menu, the status bar is there).
TEST(Completion, FilesCommandsOptionsAndBuffers) {
  Folder dir;
  writeFile(dir / "notes one.txt", "");
  writeFile(dir / "notes two.txt", "");
  writeFile(dir / "\xc3\xa9t\xc3\xa9.md", "");
  writeFile(dir / "hash#and%.txt", "");
  writeFile(dir / "sub dir/inner.txt", "");
  writeFile(dir / ".hidden", "");
  const std::string d = dir.Path();
  const std::string e = d;  // the folder's name has no character to escape
  const struct {
    std::string Keys;
    std::string Line;  // the command line, after ":"
    std::string Menu;  // "" for none
  } cases[] = {
      // File names: the common start first, then each in turn; a unique
      // one whole; a folder with its slash; escapes; non-ASCII names.
      {":e " + d + "/no<tab>", "e " + e + "/notes\\ ", "notes one.txt  notes two.txt"},
      {":e " + d + "/no<tab><tab>", "e " + e + "/notes\\ one.txt", "notes one.txt  notes two.txt"},
      {":e " + d + "/no<tab><tab><tab>", "e " + e + "/notes\\ two.txt", "notes one.txt  notes two.txt"},
      {":e " + d + "/no<tab><shift+tab>", "e " + e + "/notes\\ two.txt", "notes one.txt  notes two.txt"},
      {":e " + d + "/\xc3\xa9<tab>", "e " + e + "/\xc3\xa9t\xc3\xa9.md", ""},
      {":e " + d + "/h<tab>", "e " + e + "/hash\\#and\\%.txt", ""},
      {":e " + d + "/s<tab>", "e " + e + "/sub\\ dir/", ""},
      {":e " + d + "/s<tab><tab>", "e " + e + "/sub\\ dir/inner.txt", ""},
      {":e " + d + "/.<tab>", "e " + e + "/.hidden", ""},
      // esc on the menu brings back what was typed, on the command line.
      {":e " + d + "/no<tab><tab><esc>", "e " + e + "/no", ""},
      // Command names, options, an option's value, a buffer.
      {":bf<tab>", "bfirst", ""},
      {":setl<tab>", "setlocal", ""},
      {":set tabs<tab>", "set tabstop", ""},
      {":set nowraps<tab>", "set nowrapscan", ""},
      {":set ts=<tab>", "set ts=2", ""},
      {":set shi<tab>", "set shift", "shiftround  shiftwidth"},
      {":b arg<tab>", "b " + e + "/target.txt", ""},
      // :syntax's words, and the file types after ft= (by their start).
      {":syntax <tab>", "syntax o", "off  on"},
      {":sy of<tab>", "sy off", ""},
      {":set ft=ja<tab>", "set ft=javascript", ""},
      {":set filetype=c<tab>", "set filetype=c", "c  cmake  cpp"},
      {":set ft=zz<tab>", "set ft=zz", ""},
  };
  writeFile(dir / "target.txt", "text\n");
  Session s(vell({dir / "target.txt"}));
  ASSERT_TRUE(s.WaitReady());
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(0).find("text") != std::string::npos; }));
  for (const auto& c : cases) {
    s.TypeKeys(c.Keys);
    // The row as shown, its trailing blanks trimmed.
    std::string want = ":" + c.Line;
    while (want.back() == ' ') want.pop_back();
    const bool seen = s.WaitFor([&] { return lastRow(s) == want; }, std::chrono::seconds(3));
    EXPECT_TRUE(seen) << c.Keys << "\n got: " << lastRow(s);
    if (c.Menu.empty()) {
      EXPECT_NE(menuRow(s).find("COMMAND"), std::string::npos) << c.Keys << "\n menu: " << menuRow(s);
    } else {
      EXPECT_EQ(menuRow(s), c.Menu) << c.Keys;
    }
    s.TypeKeys("<esc><esc>");
    ASSERT_TRUE(s.WaitFor([&] { return menuRow(s).find("NORMAL") != std::string::npos; }));
  }
  s.TypeKeys(":q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// More candidates than fit: the menu shows the part that holds the one
// in the line, with marks for the rest.
TEST(Completion, MenuScrolls) {
  Folder dir;
  for (int i = 10; i < 40; ++i) writeFile(dir / ("file" + std::to_string(i)), "");
  Options o = vell({});
  o.cols = 40;
  Session s(o);
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":e " + dir.Path() + "/f<tab>");
  ASSERT_TRUE(s.WaitFor([&] { return menuRow(s).starts_with("file10  file11"); }));
  EXPECT_TRUE(menuRow(s).ends_with(" >")) << menuRow(s);
  for (int i = 0; i < 25; ++i) s.TypeKeys("<tab>");
  ASSERT_TRUE(s.WaitFor([&] { return lastRow(s).ends_with("/file34"); })) << lastRow(s);
  EXPECT_TRUE(menuRow(s).starts_with("< ")) << menuRow(s);
  EXPECT_NE(menuRow(s).find("file34"), std::string::npos) << menuRow(s);
  s.TypeKeys("<esc><esc>:q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// Editing keys of the command line.
TEST(CommandLine, EditingKeys) {
  const struct {
    std::string Keys;
    std::string Line;
  } cases[] = {
      {":abc def<ctrl+u>", ""},
      {":abc def<left><left><ctrl+u>", "ef"},
      {":abc<home>x", "xabc"},
      {":abc<ctrl+b>x<ctrl+e>y", "xabcy"},
      {":abc<left><left><end>z", "abcz"},
      {":a<ctrl+v><tab>b", "a\xe2\x90\x89" "b"},
      {":s/<ctrl+r><ctrl+w>", "s/hello"},
      {":s/<ctrl+r><ctrl+a>", "s/hello-world.txt"},
  };
  Session s(vell({}));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("ihello-world.txt<esc>0");
  for (const auto& c : cases) {
    s.TypeKeys(c.Keys);
    EXPECT_TRUE(s.WaitFor([&] { return lastRow(s) == ":" + c.Line; }, std::chrono::seconds(3)))
        << c.Keys << "\n got: " << lastRow(s);
    s.TypeKeys("<esc>");
    ASSERT_TRUE(s.WaitFor([&] { return menuRow(s).find("NORMAL") != std::string::npos; }));
  }
  s.TypeKeys(":q!<enter>");
  ASSERT_TRUE(s.WaitExit());
}

// The config file runs at start, a bad line named with its number and
// the rest run; the message waits for a key before the first screen.
TEST(Config, RunsAtStartAndNamesABadLine) {
  Folder home;
  writeFile(home / "vell/config", "\" my settings\nset ts=4\nset foo\n  :set nonu nornu\nset sw=-1\nset list\n");
  Session s(vell({}, home.Path()));
  ASSERT_TRUE(s.WaitFor([&] {
    for (const auto& row : s.ScreenText())
      if (row.find("Press a key") != std::string::npos) return true;
    return false;
  }));
  const std::vector<std::string> rows = s.ScreenText();
  std::string all;
  for (const auto& r : rows) all += r + "\n";
  EXPECT_NE(all.find("config:3: Unknown option: foo"), std::string::npos) << all;
  EXPECT_NE(all.find("config:5: Invalid argument: shiftwidth=-1 (must be at least 0)"), std::string::npos) << all;
  EXPECT_FALSE(s.AltScreen());
  s.TypeKeys(" ");
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":set ts? nu? list?<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return lastRow(s) == "tabstop=4  nonumber  list"; })) << lastRow(s);
  s.TypeKeys(":q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

TEST(Config, CleanAndUSkipOrReplaceIt) {
  Folder home;
  writeFile(home / "vell/config", "set ts=4\n");
  writeFile(home / "other", "set ts=7\n");
  const struct {
    std::vector<std::string> Args;
    std::string Want;
  } cases[] = {
      {{}, "tabstop=4"},
      {{"--clean"}, "tabstop=2"},
      {{"-u", "NONE"}, "tabstop=2"},
      {{"-u", home / "other"}, "tabstop=7"},
  };
  for (const auto& c : cases) {
    Session s(vell(c.Args, home.Path()));
    ASSERT_TRUE(s.WaitReady());
    s.TypeKeys(":set ts?<enter>");
    EXPECT_TRUE(s.WaitFor([&] { return lastRow(s) == c.Want; })) << lastRow(s);
    s.TypeKeys(":q<enter>");
    ASSERT_TRUE(s.WaitExit());
  }
}

TEST(Config, SourceRunsAFileAndNamesItsBadLines) {
  Folder dir;
  writeFile(dir / "more.vell", "set tw=30\nnosuch\nset ts=5\n");
  Session s(vell({}));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys(":source " + dir.Path() + "/more.vell<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return lastRow(s).find("more.vell:2: unknown command: nosuch") != std::string::npos; }))
      << lastRow(s);
  s.TypeKeys(":set tw? ts?<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return lastRow(s) == "textwidth=30  tabstop=5"; })) << lastRow(s);
  s.TypeKeys(":so " + dir.Path() + "/missing<enter>");
  EXPECT_TRUE(s.WaitFor([&] { return lastRow(s).starts_with("Cannot read "); })) << lastRow(s);
  s.TypeKeys(":q<enter>");
  ASSERT_TRUE(s.WaitExit());
}

TEST(Quit, CqExitsWithAFailingStatus) {
  Folder dir;
  writeFile(dir / "f", "keep\n");
  Session s(vell({dir / "f"}));
  ASSERT_TRUE(s.WaitReady());
  s.TypeKeys("dd:cq<enter>");
  const auto st = s.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited);
  EXPECT_EQ(st->code, 1);
  std::ifstream in(dir / "f");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep\n");
}

// --help prints the table of the program's options, and the installed man
// page's OPTIONS are the same table; every option it names is one the
// binary takes (none is "unknown argument").
TEST(Usage, HelpManPageAndTheArgumentsAgree) {
  Options o = vell({"--help"});
  o.noTerminal = true;
  Session help(o);
  const auto st = help.WaitExit();
  ASSERT_TRUE(st);
  EXPECT_TRUE(st->exited && st->code == 0);
  EXPECT_EQ(help.Stdout(), command::UsageText());
  std::ifstream man(VELL_MANPAGE);
  ASSERT_TRUE(man) << VELL_MANPAGE;
  const std::string page((std::istreambuf_iterator<char>(man)), std::istreambuf_iterator<char>());
  const std::string expanded = command::ExpandManual(command::ManualSource());
  const auto section = [](const std::string& text) {
    const std::size_t from = text.find("\n.SH OPTIONS\n");
    return from == std::string::npos ? std::string() : text.substr(from, text.find("\n.SH ", from + 1) - from);
  };
  EXPECT_FALSE(section(page).empty());
  EXPECT_EQ(section(page), section(expanded));
  Folder dir;
  writeFile(dir / "f", "text\n");
  for (const command::ProgramOption& opt : command::ProgramOptions()) {
    std::vector<std::string> args;
    if (opt.Glued) {
      args.push_back(std::string(opt.Name) + "1");
    } else {
      args.emplace_back(opt.Name);
      if (opt.Argument == "CMD") args.emplace_back("q");
      if (opt.Argument == "FILE") args.emplace_back("NONE");
    }
    args.insert(args.end(), {"-c", "q", dir / "f"});
    Options run = vell(args);
    run.noTerminal = true;
    Session s(run);
    ASSERT_TRUE(s.WaitExit()) << opt.Name;
    EXPECT_EQ(s.Stderr().find("unknown argument"), std::string::npos) << opt.Name << ": " << s.Stderr();
  }
}

}  // namespace
}  // namespace vell::e2e
