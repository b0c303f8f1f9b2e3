// Each buffer keeps its own text, undo history and modified flag through
// sequences that move between buffers inside one command (macros, :g),
// commands run at the start, reloads and closes: after each sequence both
// buffers' texts and flags are checked, then :wa and the bytes on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/registry.h"
#include "editor/edit_scope.h"
#include "editor/file_commands.h"
#include "editor/invariants.h"
#include "editor/model.h"
#include "tui/notation.h"
#include "unit/file/support.h"

namespace vell::editor {
namespace {

using file::testing::ReadBytes;
using file::testing::TempDir;
using file::testing::WriteBytes;

std::unique_ptr<Model> editorOn(const std::vector<std::string>& paths) {
  auto m = NewModel({""}, core::Position{0, 0});
  m->EnableFiles();
  std::vector<std::pair<std::string, file::LoadResult>> loaded;
  for (const auto& p : paths) loaded.emplace_back(p, buffers::LoadFile(p));
  OpenFiles(*m, std::move(loaded));
  m->Update(tui::WindowSizeEvent{80, 24});
  return m;
}

void type(Model& m, std::string_view keys) {
  const tui::ParsedKeys parsed = tui::ParseKeys(keys);
  ASSERT_EQ(parsed.Error, "") << keys;
  for (const auto& stroke : parsed.Strokes) {
    if (auto ev = tui::EventOf(stroke)) m.Update(*ev);
  }
}

// The lines of the buffer whose file is path, joined by '\n'.
std::string textOf(Model& m, const std::string& path) {
  buffers::Entry* e = m.BufferList().FindFile(path);
  if (e == nullptr) return "(not open)";
  std::string s;
  for (std::int64_t i = 0; i < e->Buffer->LineCount(); ++i) {
    if (i > 0) s += '\n';
    s += e->Buffer->Line(i);
  }
  return s;
}

bool modifiedOf(Model& m, const std::string& path) {
  buffers::Entry* e = m.BufferList().FindFile(path);
  return e != nullptr && e->Buffer->Modified;
}

TEST(BufferState, UndoAndTheModifiedFlagStayWithTheirBuffer) {
  const struct {
    const char* Name;
    std::vector<std::string> Start;  // commands run as -c runs them, before any key
    const char* Keys;
    std::string TextA, TextB;
    bool ModifiedA, ModifiedB;
    std::string FileA, FileB;  // after :wa
  } cases[] = {
      // The macro edits A and moves to B; played twice it edits B then A.
      {"a macro over :bn, undone in the buffer it ends in",
       {}, "qax:bn<enter>q@a@au", "\na2", "b1\nb2", true, false, "\na2\n", "b1\nb2\n"},
      {"a macro over :bn, undone in both buffers",
       {}, "qax:bn<enter>q@a@au:bn<enter>u", "1\na2", "b1\nb2", true, false, "1\na2\n", "b1\nb2\n"},
      {"a macro over :bn, each buffer undone to its file",
       {}, "qax:bn<enter>q@a@auu:bn<enter>uu", "a1\na2", "b1\nb2", false, false, "a1\na2\n", "b1\nb2\n"},
      // :g moves to the other buffer (one line matches): the x after it
      // in the macro edits that buffer.
      {":g with :bn inside a macro",
       {}, "qqx:g/2/bn<enter>xq@qu", "1\na2", "\nb2", true, true, "1\na2\n", "\nb2\n"},
      {":g with :bn inside a macro, undone in the other buffer",
       {}, "qqx:g/2/bn<enter>xq@qu:bn<enter>u", "1\na2", "1\nb2", true, true, "1\na2\n", "1\nb2\n"},
      {"a command run at the start is its own step",
       {"s/a/X/"}, "xu", "X1\na2", "b1\nb2", true, false, "X1\na2\n", "b1\nb2\n"},
      {"two commands run at the start are two steps",
       {"s/a/X/", "2d"}, "u", "X1\na2", "b1\nb2", true, false, "X1\na2\n", "b1\nb2\n"},
      {"a command at the start that moves to the other buffer",
       {"s/a/X/", "bn", "s/b/Y/"}, "u:bn<enter>", "X1\na2", "b1\nb2", true, false, "X1\na2\n", "b1\nb2\n"},
      {"a reload then undo",
       {}, "dd:e!<enter>u", "a1\na2", "b1\nb2", false, false, "a1\na2\n", "b1\nb2\n"},
      {"a reload after undoing back to the file, then redo",
       {}, "ddu:e!<enter><ctrl+r>", "a1\na2", "b1\nb2", false, false, "a1\na2\n", "b1\nb2\n"},
      {"a reload keeps the other buffer's history",
       {}, ":bn<enter>dd:bn<enter>x:e!<enter>:bn<enter>u", "a1\na2", "b1\nb2", false, false, "a1\na2\n",
       "b1\nb2\n"},
      {"undo in each of two buffers in turn",
       {}, "x:bn<enter>dd:bn<enter>u:bn<enter>u", "a1\na2", "b1\nb2", false, false, "a1\na2\n", "b1\nb2\n"},
      {"undo in one buffer leaves the other's changes",
       {}, "x:bn<enter>dd:bn<enter>u", "a1\na2", "b2", false, true, "a1\na2\n", "b2\n"},
      {"redo after a visit to the other buffer",
       {}, "xu:bn<enter>x:bn<enter><ctrl+r>", "1\na2", "1\nb2", true, true, "1\na2\n", "1\nb2\n"},
      {"typing that ends where it began is no change",
       {}, "iz<backspace><esc>:bn<enter>", "a1\na2", "b1\nb2", false, false, "a1\na2\n", "b1\nb2\n"},
      {"an insert left by a buffer switch from ctrl+o",
       {}, "iz<ctrl+o>:bn<enter>y<esc>u", "za1\na2", "b1\nb2", true, false, "za1\na2\n", "b1\nb2\n"},
      // The buffer closed had changes written and undone: opened again, its
      // history starts at its file.
      {":bd of a buffer with history, opened again",
       {}, "x:w<enter>:bd<enter>:e A<enter>u", "1\na2", "b1\nb2", false, false, "1\na2\n",
       "b1\nb2\n"},
      {":bd! of a modified buffer with history, opened again",
       {}, "dd:bd!<enter>:e A<enter>u", "a1\na2", "b1\nb2", false, false, "a1\na2\n",
       "b1\nb2\n"},
      {"repeat after a macro over :bn",
       {}, "qax:bn<enter>q.", "1\na2", "1\nb2", true, true, "1\na2\n", "1\nb2\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string a = dir / "A", b = dir / "B";
    WriteBytes(a, "a1\na2\n");
    WriteBytes(b, "b1\nb2\n");
    // :e A opens the file by the name relative to the folder.
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    auto m = editorOn({"A", "B"});
    for (const std::string& cmd : c.Start) (void)RunCommandLine(*m, cmd);
    type(*m, c.Keys);
    EXPECT_EQ(textOf(*m, "A"), c.TextA) << c.Name;
    EXPECT_EQ(textOf(*m, "B"), c.TextB) << c.Name;
    EXPECT_EQ(modifiedOf(*m, "A"), c.ModifiedA) << c.Name;
    EXPECT_EQ(modifiedOf(*m, "B"), c.ModifiedB) << c.Name;
    EXPECT_EQ(CheckBufferFiles(*m).value_or(""), "") << c.Name;
    const core::MaybeError err = command::DefaultRegistry().Execute(*m, "wa");
    EXPECT_FALSE(err) << c.Name << ": " << (err ? err->message : "");
    EXPECT_EQ(ReadBytes(a), c.FileA) << c.Name;
    EXPECT_EQ(ReadBytes(b), c.FileB) << c.Name;
    EXPECT_FALSE(modifiedOf(*m, "A")) << c.Name;
    EXPECT_FALSE(modifiedOf(*m, "B")) << c.Name;
    EXPECT_EQ(CheckBufferFiles(*m).value_or(""), "") << c.Name;
    std::filesystem::current_path(before);
  }
}

// After a reload the history starts at the text read: undo says so, and
// the buffer is not modified, so a quit goes through.
TEST(BufferState, AReloadStartsTheHistoryAtTheFile) {
  TempDir dir;
  const std::string a = dir / "A";
  WriteBytes(a, "1\n2\n3\n");
  auto m = editorOn({a});
  type(*m, "dd:e!<enter>u");
  EXPECT_EQ(m->CommandError() ? m->CommandError()->message : "", "Already at oldest change");
  EXPECT_EQ(m->Text().LineCount(), 3);
  EXPECT_FALSE(m->Text().Modified);
  type(*m, ":q<enter>");
  EXPECT_TRUE(m->QuitRequested() || !m->CommandError());
}

// The check of the buffers against their files finds each kind of lie,
// and stays quiet about a file another write changed.
TEST(BufferState, TheFileCheckFindsAFlagOrAHistoryThatLies) {
  const struct {
    const char* Name;
    const char* Keys;
    void (*Spoil)(Model&);
    const char* Found;  // a piece of the message; empty: nothing found
  } cases[] = {
      {"nothing spoiled", "x", [](Model&) {}, ""},
      {"the flag cleared over a change", "x", [](Model& m) { m.BufferList().At(0).Buffer->Modified = false; },
       "is not modified but its text is not its file's"},
      {"the flag set at the state written", "xu", [](Model& m) { m.BufferList().At(0).Buffer->Modified = true; },
       "is modified at the state last written"},
      {"the state written moved without a write", "x", [](Model& m) { m.BufferList().At(0).History->MarkSaved(); },
       "is modified at the state last written"},
      {"the flag cleared away from the state written", "xu:w<enter>x", [](Model& m) {
         m.BufferList().At(0).Buffer->Modified = false;
         // The file says what the text is, so only the history lies.
         file::testing::WriteBytes(m.BufferList().At(0).Buffer->Filename, "1\na2\n");
         m.BufferList().At(0).Identity = buffers::LoadFile(m.BufferList().At(0).Buffer->Filename).Identity;
       }, "is not modified away from the state last written"},
      {"the history replays to another text", "x:w<enter>x", [](Model& m) {
         // The file changes behind the buffer's back, its identity with it
         // taken as the buffer's own.
         buffers::Entry& e = m.BufferList().At(0);
         file::testing::WriteBytes(e.Buffer->Filename, "other\n");
         e.Identity = buffers::LoadFile(e.Buffer->Filename).Identity;
       }, "replayed to the state last written (#1) is not its file's text"},
      {"a file another write changed is not checked", "x:w<enter>", [](Model& m) {
         file::testing::WriteBytes(m.BufferList().At(0).Buffer->Filename, "someone else's\n");
       }, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir / "A", "a1\na2\n");
    auto m = editorOn({dir / "A"});
    type(*m, c.Keys);
    c.Spoil(*m);
    const std::string found = CheckBufferFiles(*m).value_or("");
    if (std::string(c.Found).empty()) {
      EXPECT_EQ(found, "") << c.Name;
    } else {
      EXPECT_NE(found.find(c.Found), std::string::npos) << c.Name << ": " << found;
    }
  }
}

}  // namespace
}  // namespace vell::editor
