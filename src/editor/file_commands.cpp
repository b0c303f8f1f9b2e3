/*
 * Carries out the file and buffer commands against the model's buffer list and keeps the active
 * window and the journals in step with it. A command looks up its entry, checks for unsaved
 * changes where they could be lost, and then writes, loads, adds or removes; failures come back as
 * errors for the caller to show. Changes of the buffer in the window go through show(), which
 * saves the old position and restores the new one. A buffer must leave the window and lose its
 * journal before it is removed from the list. Between commands the alternate and help buffers are
 * remembered by id, so a closed one is noticed at the next lookup.
 */
#include "editor/file_commands.h"

#include <algorithm>
#include <set>

#include "core/character.h"
#include "editor/journal_files.h"
#include "file/path.h"
#include "file/recovery.h"

namespace vell::editor {

using core::Error;
using core::MaybeError;

namespace {

// The refusal naming another buffer than the one in the window.
Error unsavedIn(const core::Buffer& b) {
  return Error{"No write since last change to " + file::Quoted(b.Filename) +
               " (add ! to override)"};
}

// A modified buffer without a name does not count: it has no file to fall behind, so it blocks
// neither quitting nor leaving.
bool unsaved(const core::Buffer& b) { return b.Modified && !b.Filename.empty(); }

}  // namespace

// ---- the model's side ---------------------------------------------------------

core::Files* Model::FileCommands() { return files_.get(); }

// A second call keeps the existing object, and with it the alternate and help ids it remembers.
void Model::EnableFiles() {
  if (!files_) files_ = std::make_unique<editor::FileCommands>(*this);
}

// ---- writing ------------------------------------------------------------------

// Before the buffer's file is written over in place, its journal takes a
// snapshot of the whole text, so a write cut short is recovered whole.
std::function<std::string()> FileCommands::beforeInPlace(buffers::Entry& e) {
  // Captures the buffer pointer, not the entry, and looks the journal up only when called, so the
  // buffer must outlive the function. An empty string means the snapshot was taken; any other
  // result is the reason it was not.
  return [this, b = e.Buffer.get()]() -> std::string {
    journal::Keeper* k = m_.JournalOf(b);
    if (k == nullptr) return "no journal is kept for it";
    journal::Status s = k->SnapshotBeforeWrite();
    return s ? std::string() : s.Message();
  };
}

buffers::Entry& FileCommands::current() {
  buffers::Entry* e = m_.buffers_.Find(m_.ActiveWindow().Buffer);
  // The window always shows a buffer of the list.
  if (e == nullptr) FatalNoWindow();
  return *e;
}

MaybeError FileCommands::Write(const std::string& name, bool force) {
  buffers::Entry& e = current();
  // The unnamed buffer of a run without files: writing it is accepted and
  // does nothing, as before files existed.
  if (name.empty() && e.Buffer->Filename.empty()) return std::nullopt;
  bool own = false;
  const file::SaveResult r = m_.buffers_.Write(e, name, force, &own, beforeInPlace(e));
  // Returning here leaves the saved mark and the journal alone, so after a failed write the
  // journal still covers the changes.
  if (!r.Ok) return Error{r.Message};
  // Undoing back to this text makes the buffer unmodified again.
  if (!e.Buffer->Modified) m_.markSaved(e);
  // Nothing is unsaved: the journal goes, and the next one applies to
  // the file as written.
  if (own) m_.AttachJournal(e.Buffer.get(), BaseAfterWrite(e.Buffer->Filename, e.Identity));
  m_.bar_.Output = r.Message;
  return std::nullopt;
}

MaybeError FileCommands::WriteIfModified(bool force) {
  if (!current().Buffer->Modified) return std::nullopt;
  return Write("", force);
}

// Buffers written before a refusal stay written and marked saved; those after it are not tried.
// One file written leaves its own message in the bar, three give "3 files written", and none
// leaves the bar as it was.
MaybeError FileCommands::WriteAll(bool force) {
  std::int64_t written = 0;
  for (std::size_t i = 0; i < m_.buffers_.Size(); ++i) {
    buffers::Entry& e = m_.buffers_.At(i);
    if (!unsaved(*e.Buffer)) continue;
    const file::SaveResult r = m_.buffers_.Write(e, "", force, nullptr, beforeInPlace(e));
    // The first refusal stops: its message is the one that matters.
    if (!r.Ok) return Error{r.Message};
    m_.markSaved(e);
    m_.AttachJournal(e.Buffer.get(), BaseAfterWrite(e.Buffer->Filename, e.Identity));
    m_.bar_.Output = r.Message;
    ++written;
  }
  if (written > 1) m_.bar_.Output = std::to_string(written) + " files written";
  return std::nullopt;
}

// ---- opening --------------------------------------------------------------------

void FileCommands::show(std::size_t i) {
  // Has to run while the window still shows the old buffer, just as enteredBuffer() below has to
  // run once the new one is fully in place.
  m_.leavingBuffer();
  core::Window& w = m_.ActiveWindow();
  if (buffers::Entry* leaving = m_.buffers_.Find(w.Buffer)) {
    leaving->Cursor = w.Cursor;
    leaving->ScrollY = w.ScrollY;
  }
  buffers::Entry& e = m_.buffers_.At(i);
  // Reloading shows the same buffer again; without this test it would become its own alternate.
  if (w.Buffer != nullptr && w.Buffer != e.Buffer.get()) {
    m_.SwapBufferSettings(w.Buffer->Id, e.Buffer->Id);
    alternate_ = w.Buffer->Id;
  }
  w.Buffer = e.Buffer.get();
  w.Cursor = e.Cursor;
  w.Anchor = e.Cursor;
  w.ScrollY = e.ScrollY;
  w.ScrollX = 0;
  // The text may have changed meanwhile (a reload): keep the cursor in it.
  w.Cursor.Line = std::clamp<std::int64_t>(w.Cursor.Line, 0, e.Buffer->LineCount() - 1);
  w.ClampCursorX();
  // Takes the cursor off the position after the last character. For "abé", 4 bytes long, column 4
  // becomes the start of the character holding byte 3, which is column 2. On an empty line column
  // 0 is left alone.
  if (w.Cursor.Col > 0 && w.Cursor.Col >= static_cast<std::int64_t>(e.Buffer->Line(w.Cursor.Line).size())) {
    // On the last character, never inside it.
    const std::string_view line = e.Buffer->Line(w.Cursor.Line);
    w.Cursor.Col = core::CharStartAt(line, static_cast<std::int64_t>(line.size()) - 1);
  }
  m_.enteredBuffer();
}

// The callers have already checked that the buffer has a name and that its changes may be dropped.
MaybeError FileCommands::reload() {
  buffers::Entry& e = current();
  const std::string name = e.Buffer->Filename;
  file::LoadResult loaded = buffers::LoadFile(name);
  // A refusal returns before anything is replaced, so the old text and its journal remain.
  if (loaded.Status == file::LoadStatus::Refused) return Error{loaded.Message};
  const core::Position at = m_.ActiveWindow().Cursor;
  const std::int64_t scroll = m_.ActiveWindow().ScrollY;
  m_.buffers_.Replace(e.Buffer.get(), buffers::EntryOfFile(name, loaded));
  // Read again: the changes are given up, and the journal with them.
  m_.AttachJournal(e.Buffer.get(), BaseOfLoad(loaded));
  e.Cursor = at;
  e.ScrollY = scroll;
  show(m_.buffers_.IndexOf(e.Buffer.get()));
  return std::nullopt;
}

MaybeError FileCommands::Edit(const std::string& name, bool force) {
  buffers::Entry& cur = current();
  if (name.empty()) {
    if (cur.Buffer->Filename.empty()) return Error{"No file name"};
    if (cur.Buffer->Modified && !force) return Error{core::kNoWriteMessage};
    return reload();
  }
  // Naming the file already in the window means reading it again, so it follows the same rule as
  // an empty name.
  if (buffers::Entry* open = m_.buffers_.FindFile(name)) {
    if (open == &cur) {
      if (cur.Buffer->Modified && !force) return Error{core::kNoWriteMessage};
      return reload();
    }
  }
  // A modified buffer without a name passes this check, and nothing is lost: drop is false for it,
  // so it stays in the list.
  if (unsaved(*cur.Buffer) && !force) return Error{core::kNoWriteMessage};
  // The buffer is allocated on its own, so this pointer holds even if adding an entry moves the
  // others; cur might not.
  const core::Buffer* leaving = cur.Buffer.get();
  const bool drop = unsaved(*leaving);  // :e! abandons the changes
  if (buffers::Entry* open = m_.buffers_.FindFile(name)) {
    show(m_.buffers_.IndexOf(open->Buffer.get()));
  } else {
    file::LoadResult loaded = buffers::LoadFile(name);
    // Even with force, a refused load returns before the old buffer is dropped, so its changes
    // survive a failed :e!.
    if (loaded.Status == file::LoadStatus::Refused) return Error{loaded.Message};
    core::Buffer* b = m_.buffers_.Add(buffers::EntryOfFile(name, loaded));
    show(m_.buffers_.IndexOf(b));
    m_.AttachJournal(b, BaseOfLoad(loaded));
  }
  // Only now does the window show another buffer, so the old one can go. show() has just made it
  // the alternate; AlternateBuffer() clears that id once it finds no such buffer.
  if (drop) {
    m_.DetachJournal(leaving);
    m_.buffers_.Remove(leaving);
  }
  return std::nullopt;
}

// ---- the buffer list ----------------------------------------------------------------

std::string FileCommands::Listing() {
  const core::Window& w = m_.ActiveWindow();
  std::vector<const core::Buffer*> shown;
  for (const auto& win : m_.windows_) shown.push_back(win->Buffer);
  // The id may belong to a buffer closed since; the lookup then gives null and no alternate is
  // listed.
  const buffers::Entry* alternate = alternate_ != 0 ? m_.buffers_.FindId(alternate_) : nullptr;
  return m_.buffers_.Listing(w.Buffer, w.Cursor, shown, alternate != nullptr ? alternate->Buffer.get() : nullptr);
}

MaybeError FileCommands::NextBuffer(std::int64_t count) {
  const auto n = static_cast<std::int64_t>(m_.buffers_.Size());
  const auto i = static_cast<std::int64_t>(m_.buffers_.IndexOf(m_.ActiveWindow().Buffer));
  // A count below 1 moves one step. With 3 buffers, index 2 and count 4, steps is 1 and the result
  // wraps to index 0. Reducing the count first also keeps the sum from overflowing.
  const std::int64_t steps = std::max<std::int64_t>(1, count) % n;
  show(static_cast<std::size_t>((i + steps) % n));
  return std::nullopt;
}

MaybeError FileCommands::PreviousBuffer(std::int64_t count) {
  const auto n = static_cast<std::int64_t>(m_.buffers_.Size());
  const auto i = static_cast<std::int64_t>(m_.buffers_.IndexOf(m_.ActiveWindow().Buffer));
  const std::int64_t steps = std::max<std::int64_t>(1, count) % n;
  // Adding n keeps the left side from going negative, where % would give a negative index: from
  // index 0 of 3, one step back is (0 - 1 + 3) % 3 = 2.
  show(static_cast<std::size_t>((i - steps + n) % n));
  return std::nullopt;
}

MaybeError FileCommands::ShowBuffer(std::int64_t id) {
  buffers::Entry* e = m_.buffers_.FindId(id);
  if (e == nullptr) return Error{"Buffer " + std::to_string(id) + " does not exist"};
  show(m_.buffers_.IndexOf(e->Buffer.get()));
  return std::nullopt;
}

MaybeError FileCommands::DeleteBuffer(std::int64_t id, bool force) {
  // Id 0 stands for the current buffer.
  buffers::Entry* e = id == 0 ? &current() : m_.buffers_.FindId(id);
  if (e == nullptr) return Error{"Buffer " + std::to_string(id) + " does not exist"};
  const core::Buffer* gone = e->Buffer.get();
  if (unsaved(*gone) && !force) {
    return gone == m_.ActiveWindow().Buffer ? Error{core::kNoWriteMessage} : unsavedIn(*gone);
  }
  if (m_.buffers_.Size() == 1) {
    // The window always shows a buffer: the last one closed leaves an
    // empty one without a name.
    buffers::Entry empty;
    empty.Buffer = std::make_unique<core::Buffer>(core::NewEmptyBuffer({""}));
    m_.buffers_.Add(std::move(empty));
  }
  if (gone == m_.ActiveWindow().Buffer) {
    const std::size_t i = m_.buffers_.IndexOf(gone);
    // The next buffer takes its place, or the previous one when the last is closed. The list holds
    // at least two here, thanks to the empty buffer added above, so i - 1 cannot wrap below zero.
    show(i + 1 < m_.buffers_.Size() ? i + 1 : i - 1);
  }
  m_.DetachJournal(gone);
  m_.buffers_.Remove(gone);
  return std::nullopt;
}

std::vector<core::Files::Named> FileCommands::Buffers() {
  std::vector<Named> out;
  for (std::size_t i = 0; i < m_.buffers_.Size(); ++i) {
    const core::Buffer& b = *m_.buffers_.At(i).Buffer;
    out.push_back({b.Id, b.Filename});
  }
  return out;
}

std::int64_t FileCommands::AlternateBuffer() {
  // A buffer closed since is no alternate.
  if (alternate_ != 0 && m_.buffers_.FindId(alternate_) == nullptr) alternate_ = 0;
  // The buffer already in the window is no alternate to itself; 0 means there is none.
  if (alternate_ == m_.ActiveWindow().Buffer->Id) alternate_ = 0;
  return alternate_;
}

std::string FileCommands::CurrentName() { return current().Buffer->Filename; }

std::string FileCommands::AlternateName() {
  // AlternateBuffer() has just cleared an id without a buffer, so the lookup below cannot give
  // null.
  const std::int64_t id = AlternateBuffer();
  return id == 0 ? std::string() : m_.buffers_.FindId(id)->Buffer->Filename;
}

MaybeError FileCommands::SaveAs(const std::string& name, bool force) {
  if (name.empty()) return Error{"Argument required"};
  buffers::Entry& e = current();
  // Refused even with force, so that two buffers never come to hold the same file through this
  // command.
  if (buffers::Entry* other = m_.buffers_.FindFile(name); other != nullptr && other != &e) {
    return Error{"A buffer already holds " + file::Quoted(name)};
  }
  // The buffer takes the new name only once the file is written: a
  // refusal leaves it as it was.
  const std::string before = e.Buffer->Filename;
  const bool wasNew = e.Buffer->NewFile;
  const std::optional<file::FileIdentity> identity = e.Identity;
  e.Buffer->Filename = name;
  // Presents the buffer as one with no known file behind it, so the identity of the old file is
  // not taken for that of the new name. All three fields are put back if the write fails.
  e.Buffer->NewFile = true;
  e.Identity.reset();
  const file::SaveResult r = m_.buffers_.Write(e, "", force);
  if (!r.Ok) {
    e.Buffer->Filename = before;
    e.Buffer->NewFile = wasNew;
    e.Identity = identity;
    return Error{r.Message};
  }
  m_.markSaved(e);
  m_.AttachJournal(e.Buffer.get(), BaseAfterWrite(e.Buffer->Filename, e.Identity));
  m_.bar_.Output = r.Message;
  return std::nullopt;
}

MaybeError FileCommands::ShowHelp(const std::vector<std::string>& lines, std::int64_t line) {
  // The help buffer is made once and found by id afterwards, so later calls ignore lines. If it
  // was deleted, the lookup fails and a new one is made.
  buffers::Entry* e = help_ == 0 ? nullptr : m_.buffers_.FindId(help_);
  if (e == nullptr) {
    buffers::Entry made;
    made.Buffer = std::make_unique<core::Buffer>(core::NewEmptyBuffer(lines.empty() ? std::vector<std::string>{""} : lines));
    made.Buffer->Filetype = "help";
    made.Buffer->ReadOnly = true;
    core::Buffer* b = m_.buffers_.Add(std::move(made));
    help_ = b->Id;
    e = m_.buffers_.FindId(help_);
  }
  const std::int64_t at = std::clamp<std::int64_t>(line, 0, e->Buffer->LineCount() - 1);
  show(m_.buffers_.IndexOf(e->Buffer.get()));
  // The topic's line at the top of the window.
  core::Window& w = m_.ActiveWindow();
  // Set after show(), which would otherwise leave the cursor where the help was last read.
  w.Cursor = {at, 0};
  w.Anchor = w.Cursor;
  w.ScrollY = at;
  return std::nullopt;
}

MaybeError FileCommands::MayLeave() {
  if (unsaved(*current().Buffer)) return Error{core::kNoWriteMessage};
  return std::nullopt;
}

std::string FileCommands::FileInfo() {
  const core::Buffer& b = *current().Buffer;
  const core::Window& w = m_.ActiveWindow();
  const std::int64_t lines = b.LineCount();
  std::string out = b.Filename.empty() ? "\"[No Name]\"" : file::Quoted(b.Filename);
  if (b.Modified) out += " [Modified]";
  out += " " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
  // Lines count from 1 here and the division rounds down: the first of 3 lines gives 33%, the last
  // 100%.
  out += " --" + std::to_string((w.Cursor.Line + 1) * 100 / std::max<std::int64_t>(lines, 1)) + "%--";
  return out;
}

MaybeError FileCommands::MayQuit(bool all) {
  const core::Buffer* shown = m_.ActiveWindow().Buffer;
  // The shown buffer is checked first, so it gets the plain message; a refusal from the loop names
  // the other buffer's file.
  if (unsaved(*shown)) return Error{core::kNoWriteMessage};
  (void)all;  // one window: quitting it ends the run, so every buffer counts
  for (std::size_t i = 0; i < m_.buffers_.Size(); ++i) {
    const core::Buffer& b = *m_.buffers_.At(i).Buffer;
    if (unsaved(b)) return unsavedIn(b);
  }
  return std::nullopt;
}

// ---- the entry point's side -----------------------------------------------------------

void OpenFiles(Model& m, std::vector<std::pair<std::string, file::LoadResult>> files) {
  m.EnableFiles();
  buffers::BufferList& list = m.BufferList();
  core::Buffer* scratch = m.ActiveWindow().Buffer;
  bool first = true;
  for (auto& [path, loaded] : files) {
    // first stays true past a refused file, so the first one that loaded takes the window.
    if (loaded.Status == file::LoadStatus::Refused) continue;
    if (!first && list.FindFile(path) != nullptr) continue;
    buffers::Entry e = buffers::EntryOfFile(path, loaded);
    // Used after Replace() as well: the replaced text must live in the same Buffer object, which
    // the window also points to.
    core::Buffer* b = scratch;
    if (first) {
      // In place of the empty buffer, keeping its id: the first buffer.
      list.Replace(scratch, std::move(e));
      first = false;
    } else {
      b = list.Add(std::move(e));
    }
    m.AttachJournal(b, BaseOfLoad(loaded));
  }
}

bool HasUnsavedChanges(const Model& m) {
  const buffers::BufferList& list = m.BufferList();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    if (unsaved(*list.At(i).Buffer)) return true;
  }
  return false;
}

std::vector<std::string> WriteRecoveryCopies(Model& m) {
  std::vector<std::string> out;
  buffers::BufferList& list = m.BufferList();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const buffers::Entry& e = list.At(i);
    if (!unsaved(*e.Buffer)) continue;
    // The message is kept whether or not the copy succeeded, so one failure does not stop the
    // remaining buffers from being saved.
    out.push_back(file::WriteRecoveryCopy(e.Buffer->Filename, *e.Buffer, e.Format).Message);
  }
  return out;
}

}  // namespace vell::editor
