// The file commands through the real editor model, on files in a
// temporary folder: what each command does to the buffer list, the
// window, the modified flag and the files on disk, and each refusal with
// its message and nothing changed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/file_handlers.h"
#include "command/registry.h"
#include "core/files.h"
#include "editor/invariants.h"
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

// An editor on the given files, as the entry point opens them.
std::unique_ptr<Model> editorOn(const std::vector<std::string>& paths) {
  // The model starts with one empty, unnamed line. With no paths given this buffer stays, which is
  // how the tests get an editor without a file name.
  auto m = NewModel({""}, core::Position{0, 0});
  m->EnableFiles();
  std::vector<std::pair<std::string, file::LoadResult>> loaded;
  // A path with no file on disk is loaded as well: it becomes a buffer with NewFile set and reads
  // back no bytes until a write creates it.
  for (const auto& p : paths) loaded.emplace_back(p, buffers::LoadFile(p));
  // OpenFiles comes after EnableFiles and takes over the loaded contents; the first path given is
  // the one shown.
  if (!loaded.empty()) OpenFiles(*m, std::move(loaded));
  m->Update(tui::WindowSizeEvent{80, 24});
  return m;
}

// The result is the refusal, so an empty one means the command was accepted. Hence
// EXPECT_FALSE(run(...)) reads as "this worked" throughout the tests.
core::MaybeError run(Model& m, const std::string& line) {
  return command::DefaultRegistry().Execute(m, line);
}

// Keys typed, in the key notation.
void type(Model& m, std::string_view keys) {
  // Keys go through Model::Update one stroke at a time, so a ":w<enter>" typed here takes the
  // command line's path, whereas run() hands the line straight to the registry.
  for (const auto& stroke : tui::ParseKeys(keys).Strokes) {
    // A stroke that yields no event is skipped rather than dereferenced.
    if (auto ev = tui::EventOf(stroke)) m.Update(*ev);
  }
}

// The placeholder lets a test compare messages without first checking that there is an error: an
// unexpected success shows up as "(none)" in the failure.
std::string message(const core::MaybeError& e) { return e ? e->message : "(none)"; }

// The reference points into the shown buffer, so it is asked for anew after each command; :e! FILE
// and :bd can take that buffer off the list.
const std::string& shownName(Model& m) { return m.ActiveWindow().Buffer->Filename; }

// ---- the round trip -----------------------------------------------------------

TEST(FileRoundTrip, OpenedAndWrittenBackByteForByte) {
  using namespace std::string_literals;
  const struct {
    const char* Name;
    // A std::string, because the NUL case needs its length: built with the s suffix it keeps the
    // bytes after the NUL, where a plain C string would end.
    std::string Bytes;
    // Set when the line breaks are all \r\n; a missing final break does not matter. One bare \n
    // among them makes it false, and the mixed bytes must still come back as they were.
    bool Dos;
  } cases[] = {
      {"unix lines", "one\ntwo\n", false},
      {"dos lines", "one\r\ntwo\r\n", true},
      {"mixed line ends", "one\r\ntwo\nthree\r\n", false},
      {"carriage returns only", "one\rtwo\r", false},
      {"no final line break", "one\ntwo", false},
      {"dos without a final line break", "one\r\ntwo", true},
      {"empty", "", false},
      {"only a line break", "\n", false},
      {"invalid UTF-8", "\xff\xfe\xc3(\xed\xa0\x80\n\x80", false},
      {"NUL and control bytes", "a\0b\n\x1b[2J\x07\n"s, false},
      {"byte order mark", "\xef\xbb\xbfhello\n", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir / "f";
    WriteBytes(path, c.Bytes);
    auto m = editorOn({path});
    EXPECT_EQ(m->Text().Dos, c.Dos) << c.Name;
    EXPECT_FALSE(m->Text().Modified) << c.Name;
    // The buffer is unmodified, yet :w still has to write it.
    const auto err = run(*m, "w");
    EXPECT_FALSE(err) << c.Name << ": " << message(err);
    EXPECT_EQ(ReadBytes(path), c.Bytes) << c.Name;
    // rfind with position 0 tests for a prefix. Unchanged bytes on disk would look the same had
    // nothing been written, so the report, which starts with the quoted path, is the sign that the
    // write ran.
    EXPECT_EQ(m->CommandOutput().rfind("\"" + path + "\" ", 0), 0u) << c.Name << ": " << m->CommandOutput();
  }
}

TEST(FileRoundTrip, AnEditKeepsTheLineEndsOfTheFile) {
  TempDir dir;
  const std::string path = dir / "f";
  WriteBytes(path, "one\r\ntwo\r\nthree");
  auto m = editorOn({path});
  // j moves to "two" and dd removes it, leaving "one" and "three".
  type(*m, "jdd");
  EXPECT_TRUE(m->Text().Modified);
  EXPECT_FALSE(run(*m, "w"));
  EXPECT_FALSE(m->Text().Modified);
  // The remaining break is still \r\n, and "three" still has none after it, as in the file read.
  EXPECT_EQ(ReadBytes(path), "one\r\nthree");
  // The count is of bytes on disk: 3 for "one", 2 for \r\n and 5 for "three" make 10.
  EXPECT_EQ(m->CommandOutput(), "\"" + path + "\" 2 lines, 10 bytes written");
}

// ---- writing --------------------------------------------------------------------

TEST(FileWrite, ANewFileIsCreatedByTheFirstWrite) {
  TempDir dir;
  const std::string path = dir / "new.txt";
  auto m = editorOn({path});
  EXPECT_TRUE(m->Text().NewFile);
  // ReadBytes gives an empty optional for a file that does not exist, which differs from the empty
  // string expected after the write.
  EXPECT_FALSE(ReadBytes(path));
  // An untouched new buffer is an empty file.
  EXPECT_FALSE(run(*m, "w"));
  EXPECT_EQ(ReadBytes(path), "");
  // The first write turns the buffer into an ordinary file's buffer. From then on the final line
  // break follows what was written, here none.
  EXPECT_FALSE(m->Text().NewFile);
  type(*m, "ihello<esc>");
  EXPECT_FALSE(run(*m, "w"));
  EXPECT_EQ(ReadBytes(path), "hello");  // the file read back had no final break
}

TEST(FileWrite, ANewFileWithTextEndsInALineBreak) {
  TempDir dir;
  const std::string path = dir / "new.txt";
  auto m = editorOn({path});
  type(*m, "ihello<esc>");
  EXPECT_FALSE(run(*m, "w"));
  // Unlike the test above, the text is there at the first write, so no earlier content on disk
  // decides the final break and one is added.
  EXPECT_EQ(ReadBytes(path), "hello\n");
}

TEST(FileWrite, WriteToAnotherNameLeavesTheFlagAndTheOwnFile) {
  TempDir dir;
  const std::string own = dir / "own", other = dir / "other";
  WriteBytes(own, "a\n");
  auto m = editorOn({own});
  // dd empties the only line and the insert puts b on it, so the buffer holds "b" while the disk
  // still has "a".
  type(*m, "ddib<esc>");
  EXPECT_FALSE(run(*m, "w " + other));
  EXPECT_EQ(ReadBytes(other), "b\n");
  EXPECT_EQ(ReadBytes(own), "a\n");
  // The flag speaks of the buffer's own file, which still lacks the edit; clearing it here would
  // let :q drop the change.
  EXPECT_TRUE(m->Text().Modified);
  EXPECT_EQ(shownName(*m), own);
  // An existing file that is not the buffer's own needs !.
  type(*m, "ic<esc>");
  // The file exists now because the first :w created it. Having written it earlier does not make
  // it the buffer's own.
  EXPECT_TRUE(run(*m, "w " + other));
  EXPECT_EQ(ReadBytes(other), "b\n");
  EXPECT_FALSE(run(*m, "w! " + other));
  EXPECT_EQ(ReadBytes(other), "cb\n");
}

TEST(FileWrite, WriteNamesTheUnnamedBuffer) {
  TempDir dir;
  const std::string path = dir / "named";
  auto m = editorOn({});
  type(*m, "itext<esc>");
  EXPECT_FALSE(m->Text().Modified);  // no file: nothing to be unsaved
  EXPECT_FALSE(run(*m, "w"));         // accepted, and nothing happens
  EXPECT_EQ(shownName(*m), "");
  // With a name given, the unnamed buffer takes it over, unlike a buffer that already has one.
  // From here on edits count as unsaved.
  EXPECT_FALSE(run(*m, "w " + path));
  EXPECT_EQ(shownName(*m), path);
  EXPECT_EQ(ReadBytes(path), "text\n");
  type(*m, "x");
  EXPECT_TRUE(m->Text().Modified);
  EXPECT_EQ(message(run(*m, "q")), core::kNoWriteMessage);
}

TEST(FileWrite, AFileChangedOnDiskIsRefusedUnlessForced) {
  TempDir dir;
  const std::string path = dir / "f";
  WriteBytes(path, "mine\n");
  auto m = editorOn({path});
  // Removes the m, so the buffer holds "ine" when the file changes underneath it.
  type(*m, "x");
  WriteBytes(path, "theirs, and longer\n");
  const auto err = run(*m, "w");
  EXPECT_NE(message(err).find("changed since reading"), std::string::npos) << message(err);
  EXPECT_EQ(ReadBytes(path), "theirs, and longer\n");
  // A refused write leaves the flag set, so the edit still counts as unsaved.
  EXPECT_TRUE(m->Text().Modified);
  // :wq does not quit when the write fails.
  EXPECT_TRUE(run(*m, "wq"));
  EXPECT_FALSE(m->QuitRequested());
  EXPECT_FALSE(run(*m, "w!"));
  EXPECT_EQ(ReadBytes(path), "ine\n");
}

TEST(FileWrite, ExitWritesOnlyWhatChanged) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  WriteBytes(a, "a\n");
  WriteBytes(b, "b\n");
  {
    // Nothing is edited in this editor, so :x has nothing to write and just quits.
    auto m = editorOn({a});
    WriteBytes(a, "changed elsewhere\n");  // :x writes nothing, so no refusal
    EXPECT_FALSE(run(*m, "x"));
    EXPECT_TRUE(m->QuitRequested());
    EXPECT_EQ(ReadBytes(a), "changed elsewhere\n");
  }
  {
    // A fresh editor reads a as the block above left it, "changed elsewhere", so the order of the
    // two blocks matters.
    auto m = editorOn({a, b});
    // One character goes from each buffer: a loses its c, and b, which held just "b", becomes an
    // empty line that is written as a lone line break.
    type(*m, "x:bn<enter>x");
    EXPECT_FALSE(run(*m, "wa"));
    EXPECT_EQ(ReadBytes(a), "hanged elsewhere\n");
    EXPECT_EQ(ReadBytes(b), "\n");
    EXPECT_EQ(m->CommandOutput(), "2 files written");
  }
}

// The modified flag follows undo: back at the text last written it clears,
// away from it it is set again.
TEST(FileModified, FollowsUndoToTheTextLastWritten) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "abc\n");
  auto m = editorOn({a});
  // Held across all steps: none of them closes the buffer or shows another one.
  const core::Buffer& b = *m->ActiveWindow().Buffer;
  struct Step {
    const char* keys;
    bool modified;
  };
  // Each step starts from the text the last one left. The saved text is "abc" until :w makes it
  // "bc"; after that "abc" counts as modified and "bc" as clean. The second x gives "c", two undos
  // go through "bc" to "abc", and g+ returns to "bc".
  const Step steps[] = {
      {"x", true},          {"u", false},           {"<ctrl+r>", true}, {":w<enter>", false},
      {"u", true},          {"<ctrl+r>", false},    {"x", true},        {"u", false},
      {"u", true},          {"g+", false},
  };
  for (const Step& st : steps) {
    type(*m, st.keys);
    EXPECT_EQ(b.Modified, st.modified) << st.keys << " -> " << m->Text().ToVector()[0];
  }
}

// ---- quitting -------------------------------------------------------------------

TEST(FileQuit, UnsavedChangesStopEveryQuitButTheForcedOnes) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  WriteBytes(a, "a\n");
  WriteBytes(b, "b\n");
  const struct {
    const char* Keys;  // typed before the quit (the edit, where it is)
    const char* Quit;
    // A * stands for the path of a, which is known only once the temporary folder exists. The
    // message names the file when the unsaved buffer is not the one shown.
    const char* Refusal;  // empty: it quits
  } cases[] = {
      {"", "q", ""},
      {"x", "q", core::kNoWriteMessage},
      {"x", "qa", core::kNoWriteMessage},
      {"x", "q!", ""},
      {"x", "qa!", ""},
      {"x:bn<enter>", "q", "No write since last change to \"*\" (add ! to override)"},
      {"x:bn<enter>", "qa", "No write since last change to \"*\" (add ! to override)"},
      {"x:w<enter>", "q", ""},
  };
  for (const auto& c : cases) {
    // Both files are opened anew, with a shown; "x:bn<enter>" therefore leaves the change in a
    // while b, unchanged, is on screen.
    auto m = editorOn({a, b});
    type(*m, c.Keys);
    const auto err = run(*m, c.Quit);
    std::string want = c.Refusal;
    if (auto star = want.find('*'); star != std::string::npos) want.replace(star, 1, a);
    if (want.empty()) {
      EXPECT_FALSE(err) << c.Keys << " " << c.Quit << ": " << message(err);
      EXPECT_TRUE(m->QuitRequested()) << c.Keys << " " << c.Quit;
    } else {
      EXPECT_EQ(message(err), want) << c.Keys << " " << c.Quit;
      EXPECT_FALSE(m->QuitRequested()) << c.Keys << " " << c.Quit;
    }
    // The case that types :w changes a on disk, so the file is put back and each case starts from
    // the same bytes.
    WriteBytes(a, "a\n");
  }
}

TEST(FileQuit, CtrlCRefusesOnlyOverUnsavedChanges) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "a\n");
  auto m = editorOn({a});
  type(*m, "x");
  EXPECT_EQ(m->Update(tui::KeyEvent{tui::kInterruptKey}), tui::Cmd::None);
  EXPECT_EQ(message(m->CommandError()), core::kNoWriteMessage);
  EXPECT_EQ(m->Text().Line(0), "");  // nothing else changed
  EXPECT_FALSE(run(*m, "w"));
  EXPECT_EQ(m->Update(tui::KeyEvent{tui::kInterruptKey}), tui::Cmd::Quit);
}

TEST(FileQuit, ZZWritesAndQuitsZQDiscards) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "abc\n");
  {
    auto m = editorOn({a});
    type(*m, "x");
    EXPECT_EQ(m->Update(tui::KeyEvent{tui::Key{U'Z'}}), tui::Cmd::None);
    EXPECT_EQ(m->Update(tui::KeyEvent{tui::Key{U'Z'}}), tui::Cmd::Quit);
    EXPECT_EQ(ReadBytes(a), "bc\n");
  }
  {
    auto m = editorOn({a});
    type(*m, "x");
    m->Update(tui::KeyEvent{tui::Key{U'Z'}});
    EXPECT_EQ(m->Update(tui::KeyEvent{tui::Key{U'Q'}}), tui::Cmd::Quit);
    EXPECT_EQ(ReadBytes(a), "bc\n");
  }
  {
    // A write that fails does not quit.
    auto m = editorOn({a});
    type(*m, "x");
    WriteBytes(a, "changed elsewhere\n");
    m->Update(tui::KeyEvent{tui::Key{U'Z'}});
    EXPECT_EQ(m->Update(tui::KeyEvent{tui::Key{U'Z'}}), tui::Cmd::None);
    EXPECT_EQ(ReadBytes(a), "changed elsewhere\n");
  }
}

// ---- opening and the buffer list ---------------------------------------------------

TEST(FileEdit, OpensReloadsAndRefusesOverChanges) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  WriteBytes(a, "a1\na2\n");
  WriteBytes(b, "b1\n");
  auto m = editorOn({a});
  type(*m, "x");
  EXPECT_EQ(message(run(*m, "e " + b)), core::kNoWriteMessage);
  EXPECT_EQ(shownName(*m), a);
  // Without a name :e reloads the shown file, which would lose the edit just as leaving it would.
  EXPECT_EQ(message(run(*m, "e")), core::kNoWriteMessage);
  // :e! reads the file again.
  WriteBytes(a, "new a\n");
  EXPECT_FALSE(run(*m, "e!"));
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"new a"});
  EXPECT_FALSE(m->Text().Modified);
  EXPECT_FALSE(run(*m, "e " + b));
  EXPECT_EQ(shownName(*m), b);
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{"b1"});
  // Leaving an unmodified buffer keeps it on the list, so a and b are both there.
  EXPECT_EQ(m->BufferList().Size(), 2u);
  // :e! FILE abandons the changes of the buffer left.
  type(*m, "x");
  EXPECT_FALSE(run(*m, "e! " + a));
  EXPECT_EQ(shownName(*m), a);
  // The abandoned b is dropped from the list, and a is shown from its existing entry, so 2 becomes
  // 1.
  EXPECT_EQ(m->BufferList().Size(), 1u);
  EXPECT_EQ(ReadBytes(b), "b1\n");
  // A refusal of the disk layer comes back as it is; nothing changes.
  const auto err = run(*m, "e " + dir.Path());
  EXPECT_EQ(message(err), "\"" + dir.Path() + "\" is a folder");
  EXPECT_EQ(shownName(*m), a);
}

// :e! puts in the file's text whole: a mark stays on its line where the
// new text has one, and goes where it has none (the keys fuzzer found the
// jump mark left past the end of a text read again shorter).
TEST(FileEdit, ReadingAgainKeepsTheMarksInsideTheText) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "1\n2\n3\n4\n");
  auto m = editorOn({a});
  type(*m, "majmbjjmcG");  // and the jump mark, where G left line 3
  WriteBytes(a, "one\ntwo\n");
  EXPECT_FALSE(run(*m, "e!"));
  ASSERT_EQ(m->Text().ToVector(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(m->Mark(U'a'), (core::Position{0, 0}));
  EXPECT_EQ(m->Mark(U'b'), (core::Position{1, 0}));
  EXPECT_EQ(m->Mark(U'c'), std::nullopt);
  EXPECT_EQ(m->Mark(U'\''), std::nullopt);
  // The invariants hold: every mark is inside its buffer.
  EXPECT_EQ(editor::CheckInvariants(*m), std::nullopt);
}

// A buffer shown again puts the cursor back on a character's start, also
// when it was left one past the line's end ($ rests there) on a line
// ending in a character of several bytes, or on one that was shortened.
TEST(FileBuffers, CursorComesBackOnACharacterStart) {
  const struct {
    const char* Text;
    const char* Keys;  // typed in the first buffer before leaving it
    std::int64_t WantCol;
  } cases[] = {
      {"a\xc3\xa9\n", "$", 1},                       // é, two bytes
      {"x\xe6\x97\xa5\n", "$", 1},                  // a CJK character
      {"e\xcc\x81\xcc\x81\n", "$", 0},             // e with two combining marks
      {"ab\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\n", "$", 2},  // an emoji with a skin tone
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string a = dir / "a", b = dir / "b";
    WriteBytes(a, c.Text);
    WriteBytes(b, "b\n");
    auto m = editorOn({a, b});
    type(*m, c.Keys);
    ASSERT_FALSE(run(*m, "bn")) << c.Text;
    ASSERT_FALSE(run(*m, "bp")) << c.Text;
    EXPECT_EQ(m->ActiveWindow().Cursor.Col, c.WantCol) << c.Text;
  }
}

TEST(FileBuffers, WalkListAndClose) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b", c = dir / "c";
  WriteBytes(a, "a\n");
  WriteBytes(b, "b1\nb2\nb3\n");
  auto m = editorOn({a, b, c});
  ASSERT_EQ(m->BufferList().Size(), 3u);
  const auto id = [&](std::size_t i) { return m->BufferList().At(i).Buffer->Id; };
  const struct {
    const char* Command;
    std::size_t Shown;  // index in the list afterwards
  } walk[] = {
      {"bn", 1}, {"bn", 2}, {"bn", 0}, {"bp", 2}, {"bp 2", 0}, {"bnext 4", 1},
  };
  for (const auto& w : walk) {
    EXPECT_FALSE(run(*m, w.Command)) << w.Command;
    EXPECT_EQ(m->ActiveWindow().Buffer, m->BufferList().At(w.Shown).Buffer.get()) << w.Command;
  }
  // Each buffer keeps its cursor while another is shown.
  type(*m, "jj");
  EXPECT_FALSE(run(*m, "b " + std::to_string(id(0))));
  EXPECT_EQ(m->CursorY(), 0);
  EXPECT_FALSE(run(*m, "b " + std::to_string(id(1))));
  EXPECT_EQ(m->CursorY(), 2);
  EXPECT_EQ(message(run(*m, "b 99")), "Buffer 99 does not exist");
  // A name no buffer's path holds (the folder's name is random).
  EXPECT_EQ(message(run(*m, "b no-such-name")), "No matching buffer for no-such-name");

  type(*m, "x");
  EXPECT_FALSE(run(*m, "ls"));
  // One buffer a row: the id, % current, # the one shown before it, a
  // shown in a window, h hidden, + modified.
  EXPECT_EQ(m->CommandOutput(), fmt::format("{:>3} #h  \"{}\" line 1\n{:>3} %a+ \"{}\" line 3\n{:>3}  h  \"{}\" line 1",
                                            id(0), a, id(1), b, id(2), c));

  EXPECT_EQ(message(run(*m, "bd")), core::kNoWriteMessage);
  EXPECT_EQ(message(run(*m, "bd " + std::to_string(id(1)))), core::kNoWriteMessage);
  EXPECT_FALSE(run(*m, "bd " + std::to_string(id(0))));
  EXPECT_EQ(m->BufferList().Size(), 2u);
  EXPECT_EQ(shownName(*m), b);
  EXPECT_FALSE(run(*m, "bd!"));
  EXPECT_EQ(shownName(*m), c);
  EXPECT_FALSE(run(*m, "bd"));
  // The last one closed leaves an empty buffer without a name.
  EXPECT_EQ(m->BufferList().Size(), 1u);
  EXPECT_EQ(shownName(*m), "");
  EXPECT_EQ(m->Text().ToVector(), std::vector<std::string>{""});
  EXPECT_EQ(ReadBytes(b), "b1\nb2\nb3\n");
  EXPECT_FALSE(ReadBytes(c));
}

TEST(FileBuffers, AFileGivenTwiceIsOneBuffer) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "a\n");
  // The third path spells the same file differently, so comparing the names as text would not be
  // enough to find the duplicate.
  auto m = editorOn({a, a, dir.Path() + "/./a"});
  EXPECT_EQ(m->BufferList().Size(), 1u);
  EXPECT_FALSE(run(*m, "e " + dir.Path() + "/./a"));
  EXPECT_EQ(m->BufferList().Size(), 1u);
}

// :b by number, by name or part of one, the first and the last, the
// alternate buffer (:e #, :b #, ctrl+^), each from where the one before
// left the window.
TEST(FileBuffers, FoundByNumberNameAndAlternate) {
  TempDir dir;
  const std::string one = dir / "notes one.txt", two = dir / "notes two.txt", main = dir / "main.cpp";
  for (const auto& p : {one, two, main}) WriteBytes(p, "x\n");
  auto m = editorOn({one, two, main});
  const auto id = [&](std::size_t i) { return std::to_string(m->BufferList().At(i).Buffer->Id); };
  const struct {
    std::string Keys;  // a command line (":" first) or keys
    std::string Shown;
    std::string Error;
  } steps[] = {
      {":b" + id(2), main, ""},
      {":b " + id(0), one, ""},
      {":b main", main, ""},
      {":b two", two, ""},
      {":b notes", two, "More than one match for notes"},
      {":b nothing", two, "No matching buffer for nothing"},
      {":b 0", two, "Invalid buffer number: 0"},
      {":b " + dir.Path() + "/notes\\ two.txt", two, ""},
      {":bfirst", one, ""},
      {":blast", main, ""},
      {":e #", one, ""},
      {"<ctrl+^>", main, ""},
      {":b #", one, ""},
      {":bl", main, ""},
      {":br", one, ""},
  };
  for (const auto& s : steps) {
    core::MaybeError err;
    if (s.Keys[0] == ':') {
      err = run(*m, s.Keys.substr(1));
    } else {
      type(*m, s.Keys);
      err = m->CommandError();
    }
    EXPECT_EQ(err ? err->message : "", s.Error) << s.Keys;
    EXPECT_EQ(shownName(*m), s.Shown) << s.Keys;
  }
  // Over unsaved changes the alternate is refused as :e refuses.
  type(*m, "x");
  EXPECT_EQ(message(run(*m, "e #")), core::kNoWriteMessage);
  type(*m, "<ctrl+^>");
  EXPECT_EQ(shownName(*m), one);
}

TEST(FileBuffers, NoAlternateAtFirst) {
  TempDir dir;
  auto m = editorOn({dir / "a"});
  EXPECT_EQ(message(run(*m, "e #")), "No alternate file");
  type(*m, "<ctrl+^>");
  EXPECT_EQ(message(m->CommandError()), "No alternate file");
}

// % and # in file arguments stand for the current and the alternate
// file; escaped they are themselves, and a name missing is an error.
TEST(FileNames, PercentAndHash) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  WriteBytes(a, "a\n");
  WriteBytes(b, "b\n");
  auto m = editorOn({a, b});
  const struct {
    const char* Arg;
    std::string Want;
    std::string Error;
  } cases[] = {
      {"%", a, ""},
      {"%.bak", a + ".bak", ""},
      {"#", "", "No alternate file name for #"},
      {"\\%", "%", ""},
      {"\\#x", "#x", ""},
      {"a\\\\b", "a\\b", ""},
      {"plain", "plain", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    const core::MaybeError err = command::ExpandFileName(*m, c.Arg, out);
    EXPECT_EQ(message(err), c.Error.empty() ? "(none)" : c.Error) << c.Arg;
    if (!err) {
      EXPECT_EQ(out, c.Want) << c.Arg;
    }
  }
  ASSERT_FALSE(run(*m, "bn"));
  std::string out;
  EXPECT_FALSE(command::ExpandFileName(*m, "# and %", out));
  EXPECT_EQ(out, a + " and " + b);
  // :w %.copy writes the buffer to that name, and :e # comes back.
  EXPECT_FALSE(run(*m, "w %.copy"));
  EXPECT_EQ(ReadBytes(b + ".copy"), "b\n");
  EXPECT_FALSE(run(*m, "e #"));
  EXPECT_EQ(shownName(*m), a);
}

TEST(FileWrite, SaveAsUpdateAndWriteQuitAll) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b", exists = dir / "exists";
  WriteBytes(a, "ab\n");
  WriteBytes(exists, "keep\n");
  auto m = editorOn({a});
  type(*m, "x");
  // :saveas over a file that exists is refused, and the buffer keeps its
  // name; to a new name the buffer moves there, the old file as it was.
  EXPECT_NE(message(run(*m, "sav " + exists)), "(none)");
  EXPECT_EQ(shownName(*m), a);
  EXPECT_EQ(ReadBytes(exists), "keep\n");
  EXPECT_TRUE(m->Text().Modified);
  EXPECT_EQ(message(run(*m, "saveas")), "Argument required");
  EXPECT_FALSE(run(*m, "saveas " + b));
  EXPECT_EQ(shownName(*m), b);
  EXPECT_FALSE(m->Text().Modified);
  EXPECT_EQ(ReadBytes(b), "b\n");
  EXPECT_EQ(ReadBytes(a), "ab\n");
  // :update writes only a changed buffer.
  WriteBytes(b, "changed elsewhere\n");
  EXPECT_FALSE(run(*m, "up"));
  EXPECT_EQ(ReadBytes(b), "changed elsewhere\n");
  // :wqa and :xa write what changed, then end the run.
  auto two = editorOn({a, exists});
  type(*two, "x");
  ASSERT_FALSE(run(*two, "bn"));
  type(*two, "x");
  EXPECT_FALSE(run(*two, "wqa"));
  EXPECT_TRUE(two->QuitRequested());
  EXPECT_EQ(ReadBytes(a), "b\n");
  EXPECT_EQ(ReadBytes(exists), "eep\n");
  auto three = editorOn({a});
  EXPECT_FALSE(run(*three, "xa"));
  EXPECT_TRUE(three->QuitRequested());
}

TEST(FileQuit, CqEndsTheRunWithAFailingStatus) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "a\n");
  auto m = editorOn({a});
  type(*m, "x");
  EXPECT_EQ(m->ExitStatus(), 0);
  EXPECT_FALSE(run(*m, "cq"));
  EXPECT_TRUE(m->QuitRequested());
  EXPECT_EQ(m->ExitStatus(), 1);
  EXPECT_EQ(ReadBytes(a), "a\n");
}

TEST(FileInfo, CtrlGTellsNameModifiedLinesAndPlace) {
  TempDir dir;
  const std::string a = dir / "a";
  WriteBytes(a, "1\n2\n3\n4\n");
  auto m = editorOn({a});
  const struct {
    const char* Keys;
    std::string Want;
  } cases[] = {
      {"<ctrl+g>", "\"" + a + "\" 4 lines --25%--"},
      {"G<ctrl+g>", "\"" + a + "\" 4 lines --100%--"},
      {"kx<ctrl+g>", "\"" + a + "\" [Modified] 4 lines --75%--"},
  };
  for (const auto& c : cases) {
    type(*m, c.Keys);
    EXPECT_EQ(m->CommandOutput(), c.Want) << c.Keys;
  }
  auto none = NewModel({"one"}, core::Position{0, 0});
  type(*none, "<ctrl+g>");
  EXPECT_EQ(none->CommandOutput(), "\"[No Name]\" 1 line --100%--");
}

// The options of a buffer follow it: :setlocal in one buffer leaves the
// other's, :setglobal sets what a buffer opened afterwards takes, and an
// option of the window stays with the window.
TEST(FileBuffers, BufferOptionsFollowTheirBuffer) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b", c = dir / "c";
  auto m = editorOn({a, b});
  const struct {
    std::string Line;
    std::int64_t TabStop;
    bool Number;
  } steps[] = {
      {"setlocal ts=4", 4, true}, {"set nonu", 4, false}, {"bn", 2, false},
      {"set ts=6", 6, false},     {"bp", 4, false},       {"setglobal ts=3", 4, false},
      {"e " + std::string(c), 3, false}, {"b " + b, 6, false}, {"setl ts&", 2, false},
      {"e #", 3, false},
  };
  for (const auto& s : steps) {
    ASSERT_FALSE(run(*m, s.Line)) << s.Line;
    EXPECT_EQ(m->Settings().TabSize, s.TabStop) << s.Line;
    EXPECT_EQ(m->Settings().Number, s.Number) << s.Line;
  }
}

// :bufdo: the command in every buffer of the list, each shown in turn and
// its change one undo step of its own; the first failure stops it there.
TEST(FileBuffers, BufdoRunsInEveryBufferAndStopsAtAFailure) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b", c = dir / "c";
  WriteBytes(a, "x1\n");
  WriteBytes(b, "y2\n");
  WriteBytes(c, "x3\n");
  // Buffer numbers go on from earlier tests: the buffers are found by
  // their place in the list.
  auto m = editorOn({a, b, c});
  EXPECT_EQ(message(run(*m, "bufdo s/^/-/")), "(none)");
  EXPECT_EQ(shownName(*m), c);
  ASSERT_EQ(message(run(*m, "bfirst")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-x1"}));
  ASSERT_EQ(message(run(*m, "bnext")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-y2"}));
  type(*m, "u");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"y2"}));
  ASSERT_EQ(message(run(*m, "blast")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-x3"}));

  EXPECT_EQ(message(run(*m, "bufdo s/x/z/")), "Pattern not found: x");
  EXPECT_EQ(shownName(*m), b);
  ASSERT_EQ(message(run(*m, "bfirst")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-z1"}));
  ASSERT_EQ(message(run(*m, "blast")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-x3"}));
  // With e no buffer fails.
  EXPECT_EQ(message(run(*m, "bufdo s/x/z/e")), "(none)");
  EXPECT_EQ(m->Text().ToVector(), (std::vector<std::string>{"-z3"}));
}

// ---- without files ------------------------------------------------------------------

TEST(NoFiles, CommandsBehaveAsBefore) {
  auto m = NewModel({"text"}, core::Position{0, 0});  // files never enabled
  EXPECT_FALSE(run(*m, "w"));
  EXPECT_FALSE(run(*m, "wa"));
  EXPECT_FALSE(run(*m, "w! name"));
  type(*m, "x");
  EXPECT_FALSE(m->Text().Modified);
  EXPECT_EQ(message(run(*m, "e name")), "no files can be opened here");
  EXPECT_EQ(message(run(*m, "set!")), "unknown command: set!");
  EXPECT_FALSE(run(*m, "q"));
  EXPECT_TRUE(m->QuitRequested());
  EXPECT_EQ(m->Update(tui::KeyEvent{tui::kInterruptKey}), tui::Cmd::Quit);
}

// ---- windows on a smaller terminal ------------------------------------------------

// A resize closes the windows that no longer fit, but never the last view
// of a modified buffer: that one keeps its room and the others give way.
TEST(WindowsAfterResize, TheLastViewOfAModifiedBufferStays) {
  TempDir dir;
  const std::string a = dir / "a", b = dir / "b";
  WriteBytes(a, "a\n");
  WriteBytes(b, "b\n");
  const struct {
    const char* name;
    std::int64_t height;
    std::size_t windows;  // left in the list
    bool bShown;          // the window on b has room
  } cases[] = {
      {"room for two: the active one and b's", 5, 2, true},
      {"room for one: b's kept, without room", 3, 2, false},
      {"room for all", 24, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = editorOn({a, b});
    type(*m, ":sp<enter>:sp<enter>:sp<enter>");
    ASSERT_FALSE(run(*m, "e " + b));
    type(*m, "ix<esc><ctrl+w>b");
    ASSERT_TRUE(m->WindowList().size() == 4 && m->ActiveWindow().Buffer->Filename == a);
    m->Update(tui::WindowSizeEvent{80, c.height});
    EXPECT_EQ(m->WindowList().size(), c.windows);
    const core::Window* onB = nullptr;
    for (const auto& w : m->WindowList()) {
      if (w->Buffer->Filename == b) onB = w.get();
    }
    ASSERT_NE(onB, nullptr);
    EXPECT_EQ(onB->Width > 0 && onB->Height > 2, c.bShown);
    EXPECT_EQ(m->ActiveWindow().Buffer->Filename, a);
    EXPECT_EQ(CheckInvariants(*m), std::nullopt);
  }
}

}  // namespace
}  // namespace vell::editor
