// One buffer of the editor with everything that is its own: the text (its
// change list inside), the file it came from and how its lines end, the
// modified flag (in the buffer's record form), the undo history, the
// marks, the journal of unsaved changes, and where a window last left it.
// The buffer list owns the entries. Each consumer of the text's changes
// (the history, the journal, the marks, the colours) is a reader of the buffer's
// change list and catches up from the last version it saw; the edit
// points here have all of them catch up after every change.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/buffer.h"
#include "core/mark_table.h"
#include "core/position.h"
#include "file/format.h"
#include "file/identity.h"
#include "history/text_history.h"
#include "journal/keeper.h"
#include "syntax/highlighter.h"

namespace vell::buffers {

struct Entry {
  std::unique_ptr<core::Buffer> Buffer;
  file::Format Format;
  // The file as vell last read or wrote it; none while the buffer has no
  // file on disk (a new file, an unnamed buffer).
  std::optional<file::FileIdentity> Identity;
  // Where the window left the buffer, restored when it is shown again.
  core::Position Cursor;
  std::int64_t ScrollY = 0;
  // The undo history (made when the buffer joins the list).
  std::unique_ptr<history::TextHistory> History;
  // a to z and the jump mark, following the lines they are on.
  core::MarkTable Marks;
  // The journal of unsaved changes, for a buffer with a file once
  // journals are kept.
  std::unique_ptr<journal::Keeper> Journal;
  // The colours of the text, while its file type has a grammar, syntax
  // highlighting is on and the text is within the limits; and why it
  // was refused, once it was (said once).
  std::unique_ptr<syntax::Highlighter> Colours;
  syntax::Fit ColoursRefused = syntax::Fit::Fits;

  Entry();
  Entry(Entry&&) noexcept;
  Entry& operator=(Entry&&) noexcept;
  ~Entry();

  // The edit points: every change of this buffer's text goes through
  // these (core::Buffer::Replace and Rewrite), then every consumer
  // catches up. A change of a buffer with a file marks it modified.
  core::SharedLines Replace(std::int64_t first, std::int64_t n, core::NewLines lines);
  void Rewrite(const std::shared_ptr<core::LineEdits>& edits);
  // Every consumer up to date with the text.
  void CatchUp();

  // Starts reading the buffer's changes, with a history beginning at the
  // text as it is (already started: nothing).
  void Start();
  // The history afresh at the text as it is now (a reload, a recovery,
  // a test's clock): no undo past it.
  void StartHistory(history::TextHistory::ClockFn clock = {});

  // Where the next step begins, unless one is open (see TextHistory).
  void BeginStep(core::Position cursor);
  // What was changed since the step began becomes one step; the modified
  // flag of a buffer with a file then says whether this is the text last
  // written. Whether a step was made.
  bool CloseStep();
  // After a move in the history (or a step), the flag from the history.
  void UpdateModified();

 private:
  // The marks' place in the change list.
  std::unique_ptr<core::ChangeReader> marksSeen_;
};

}  // namespace vell::buffers
