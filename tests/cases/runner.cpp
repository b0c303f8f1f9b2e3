// Runs every case file under tests/cases through the real editor model:
// each file gives a terminal size, the keys typed, and what must be seen
// afterwards (dump, screen rows, buffer lines, cursor, mode, command bar,
// registers). A new behaviour is one new file.
//
// Format, one directive per line ('#' starts a comment line):
//   text                     a block up to a line "end": the text the
//                            buffer starts with (default one empty line),
//                            the cursor where the first "|" stands ("||"
//                            is a "|" of the text); after keys or checks,
//                            a fresh editor on this text (one file can
//                            hold a table of cases)
//   size W H                 terminal size (default 80 24), sent first
//   keys TEXT                keys typed, in the key notation
//                            (tui/notation.h): <name> is a named key
//                            (<esc>, <enter>, <ctrl+d>, <space>), <lt> is
//                            "<", <[text]> is text pasted; may repeat,
//                            each line continues the last
//   expect quit|run          whether the last key made the editor quit
//   cursor LINE COL          the active window's cursor
//   mode NAME                NORMAL, INSERT, COMMAND, VISUAL, V-LINE, V-BLOCK
//   commandbar TEXT          the command bar row, styles removed
//   statusbar TEXT           the status bar row, styles removed, right-trimmed
//   message TEXT             the message shown (the error, else the
//                            output) of one line, whole as the command
//                            made it, before the screen lays it out
//   register NAME RECORD     e.g. register " {Type:1 Content:[abc]}
//   lines / screen / dump    a block up to a line "end": the buffer lines,
//                            the screen rows (styles removed, right-trimmed),
//                            or the exit dump (addresses compared as 0x*,
//                            a leading tab written as \t)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "core/mode.h"
#include "editor/invariants.h"
#include "editor/model.h"
#include "editor/text_validity.h"
#include "format/record.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace fs = std::filesystem;

namespace {

// A case is a list of steps run in order: keys typed, then what must hold
// at that point, then more keys, and so on.
struct Step {
  std::string dir;                    // "keys", a check, or a block name
  std::string arg;                    // the check's argument
  std::vector<vell::tui::Event> keys;  // for "keys"
  std::vector<std::string> body;      // for a block
};

struct Case {
  std::int64_t w = 80, h = 24;
  std::vector<std::string> text{""};
  vell::core::Position cursor;
  std::vector<Step> steps;
};

// The start text's lines, the marker taken out and its place noted.
void readStartText(const std::vector<std::string>& body, Case& c, std::string& err) {
  c.text.clear();
  bool placed = false;
  for (const std::string& raw : body) {
    std::string line;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '|') {
        line += raw[i];
      } else if (i + 1 < raw.size() && raw[i + 1] == '|') {
        line += '|';
        ++i;
      } else if (placed) {
        err = "text: more than one cursor marker";
      } else {
        c.cursor = {static_cast<std::int64_t>(c.text.size()), static_cast<std::int64_t>(line.size())};
        placed = true;
      }
    }
    c.text.push_back(std::move(line));
  }
  if (c.text.empty()) c.text.emplace_back();
}

std::vector<vell::tui::Event> parseKeys(const std::string& text, std::string& err) {
  const vell::tui::ParsedKeys parsed = vell::tui::ParseKeys(text);
  if (!parsed.Error.empty()) err = "keys: " + parsed.Error;
  std::vector<vell::tui::Event> keys;
  for (const auto& st : parsed.Strokes) {
    if (auto ev = vell::tui::EventOf(st)) {
      keys.push_back(std::move(*ev));
    } else {
      err = "keys: <resize> has no size here (use the size directive)";
    }
  }
  return keys;
}

Case parseCase(const fs::path& p, std::string& err) {
  Case c;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto sp = line.find(' ');
    std::string dir = line.substr(0, sp);
    std::string arg = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (dir == "size") {
      std::istringstream(arg) >> c.w >> c.h;
    } else if (dir == "keys") {
      c.steps.push_back(Step{dir, "", parseKeys(arg, err), {}});
    } else if (dir == "lines" || dir == "screen" || dir == "dump" || dir == "text") {
      std::vector<std::string> body;
      bool closed = false;
      while (std::getline(in, line)) {
        if (line == "end") {
          closed = true;
          break;
        }
        body.push_back(line);
      }
      if (!closed) err = "block '" + dir + "' has no end";
      if (dir == "text" && c.steps.empty()) {
        readStartText(body, c, err);
        continue;
      }
      c.steps.push_back(Step{dir, "", {}, body});
    } else if (dir == "expect" || dir == "cursor" || dir == "mode" || dir == "commandbar" ||
               dir == "statusbar" || dir == "register" || dir == "message") {
      c.steps.push_back(Step{dir, arg, {}, {}});
    } else {
      err = "unknown directive: " + dir;
    }
  }
  return c;
}

std::string stripStyles(const std::string& s) {
  static const std::regex sgr("\x1b\\[[0-9;]*m");
  return std::regex_replace(s, sgr, "");
}

std::vector<std::string> splitRows(const std::string& s) {
  std::vector<std::string> rows;
  std::string cur;
  for (char ch : s) {
    if (ch == '\n') {
      rows.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  rows.push_back(cur);
  return rows;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string normalizeAddresses(const std::string& s) {
  static const std::regex addr("0x[0-9a-f]+");
  return std::regex_replace(s, addr, "0x*");
}

void checkStep(vell::editor::Model& mr, const Step& st, bool quit) {
  vell::editor::Model* m = &mr;
  const std::string screen = stripStyles(m->View());
  const std::vector<std::string> rows = splitRows(screen);
  auto& win = m->ActiveWindow();
  const std::string& dir = st.dir;
  const std::string& arg = st.arg;
  const std::vector<std::string>& body = st.body;
  if (dir == "expect") {
    EXPECT_EQ(arg == "quit", quit) << "expect " << arg;
  } else if (dir == "cursor") {
    std::int64_t line = 0, col = 0;
    std::istringstream(arg) >> line >> col;
    EXPECT_EQ(line, win.Cursor.Line) << "cursor line";
    EXPECT_EQ(col, win.Cursor.Col) << "cursor column";
  } else if (dir == "mode") {
    EXPECT_EQ(arg, vell::core::ToString(m->Mode()));
  } else if (dir == "commandbar") {
    EXPECT_EQ(rtrim(arg), rtrim(rows.back()));
  } else if (dir == "statusbar") {
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rtrim(arg), rtrim(rows[rows.size() - 2]));
  } else if (dir == "message") {
    const std::string shown = m->CommandError() ? m->CommandError()->message : m->CommandOutput();
    EXPECT_EQ(arg, shown);
  } else if (dir == "register") {
    // The name is one ASCII character; the rest is the record.
    auto sp = arg.find(' ');
    ASSERT_NE(sp, std::string::npos) << "register needs a name and a record";
    std::string name = arg.substr(0, sp);
    ASSERT_EQ(name.size(), 1u) << "register names in cases are ASCII";
    auto [reg, found] = m->GetRegister(static_cast<char32_t>(name[0]));
    ASSERT_TRUE(found) << "no register " << name;
    vell::format::List content;
    for (const auto& l : reg.Content) content.Add(l);
    std::string rec = vell::format::Record()
                          .Field("Type", static_cast<std::int64_t>(reg.Type))
                          .Raw("Content", content.Str())
                          .Str();
    EXPECT_EQ(arg.substr(sp + 1), rec) << "register " << name;
  } else if (dir == "lines") {
    EXPECT_EQ(body, m->Text().ToVector());
  } else if (dir == "screen") {
    std::vector<std::string> got;
    for (const auto& r : rows) got.push_back(rtrim(r));
    std::vector<std::string> want;
    for (const auto& r : body) want.push_back(rtrim(r));
    EXPECT_EQ(want, got) << "screen:\n" << screen;
  } else if (dir == "dump") {
    std::vector<std::string> got = splitRows(vell::editor::Dump(*m));
    if (!got.empty() && got.back().empty()) got.pop_back();
    for (auto& r : got) {
      if (!r.empty() && r[0] == '\t') r = "\\t" + r.substr(1);
      r = normalizeAddresses(r);
    }
    std::vector<std::string> want;
    for (const auto& r : body) want.push_back(normalizeAddresses(r));
    EXPECT_EQ(want, got);
  }
}

// Every case is a fresh start: the first buffer and window of a process
// have ids 1 and 1000, and the dumps say so.
std::unique_ptr<vell::editor::Model> startEditor(const Case& c) {
  vell::core::CurrentBufferId = 1;
  vell::core::CurrentWindowId = 1000;
  auto m = vell::editor::NewModel(c.text, c.cursor);
  m->Init();
  m->Update(vell::tui::WindowSizeEvent{c.w, c.h});
  return m;
}

void runCase(const fs::path& path) {
  std::string err;
  Case c = parseCase(path, err);
  ASSERT_TRUE(err.empty()) << path << ": " << err;

  auto m = startEditor(c);
  bool quit = false;
  std::size_t typed = 0;
  int texts = 1;
  vell::editor::TextValidity validity;
  (void)validity.Check(*m);
  for (const Step& st : c.steps) {
    SCOPED_TRACE("text " + std::to_string(texts) + ": " + st.dir + " " + st.arg);
    if (st.dir == "text") {
      Case next;
      next.w = c.w;
      next.h = c.h;
      readStartText(st.body, next, err);
      ASSERT_TRUE(err.empty()) << path << ": " << err;
      m = startEditor(next);
      quit = false;
      ++texts;
      validity = vell::editor::TextValidity();
      (void)validity.Check(*m);
      continue;
    }
    if (st.dir == "keys") {
      for (const auto& ev : st.keys) {
        ASSERT_FALSE(quit) << "keys left after the editor quit, from key " << typed;
        quit = m->Update(ev) == vell::tui::Cmd::Quit;
        ++typed;
        const auto broken = vell::editor::CheckInvariants(*m);
        ASSERT_FALSE(broken.has_value()) << "after key " << typed << ": " << *broken;
        const auto split = validity.Check(*m);
        ASSERT_FALSE(split.has_value()) << "after key " << typed << ": " << *split;
      }
      continue;
    }
    checkStep(*m, st, quit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const fs::path root = VELL_CASES_DIR;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && e.path().extension() == ".case") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string rel = fs::relative(f, root).replace_extension().string();
    std::string suite = "cases";
    std::string name = rel;
    for (auto& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, rel.c_str(), f.string().c_str(), 0,
                          [f]() -> testing::Test* {
                            struct T : testing::Test {
                              fs::path p;
                              explicit T(fs::path x) : p(std::move(x)) {}
                              void TestBody() override { runCase(p); }
                            };
                            return new T(f);
                          });
  }
  return RUN_ALL_TESTS();
}
