/*
 * Ties each named buffer to a journal of its unsaved changes, from load through edits to the end
 * of the run. The base functions describe the file a journal starts from. AttachJournal takes that
 * base, gives the buffer's entry a keeper, and deals with a journal left from before: it leaves it
 * alone, removes it, recovers it or queues a question whose answer comes back through
 * answerJournalPrompt. InputDone, Deadline and Tick then drive the keepers while keys come and go.
 * EnableJournals has to come first, since AttachJournal does nothing until journals are on.
 */
#include "editor/journal_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <future>

#include <fmt/format.h>

#include "editor/file_commands.h"
#include "file/path.h"
#include "file/recovery.h"
#include "journal/base.h"
#include "journal/hash.h"
#include "journal/owner.h"
#include "journal/reader.h"
#include "journal/replay.h"

namespace vell::editor {

namespace {

// Smaller files are hashed at once: a thread would cost more.
constexpr std::int64_t kHashInBackground = 4 << 20;

// The bracketed letters are the ones answerJournalPrompt compares the key with, so the two change
// together.
constexpr const char* kPromptChoices = "[r]ecover, [o]pen without, [d]elete the journal, [q]uit";

// The hash is left for the caller: BaseOfLoad fills it in, and BaseAfterWrite compares only the
// four fields set here.
journal::FileBase baseOf(const file::FileIdentity& id) {
  journal::FileBase b;
  b.Size = id.Size;
  b.MtimeSec = id.MtimeSec;
  b.MtimeNsec = id.MtimeNsec;
  b.Inode = id.Inode;
  return b;
}

// The journal at the file's name in the store, read; the failure says why
// it cannot be used.
journal::Result<journal::Journal> readJournal(const journal::Store& store, const std::string& canonical) {
  const std::string name = journal::JournalName(canonical);
  auto fd = store.OpenForReading(name);
  if (!fd) return fd.AsStatus();
  return journal::ReadJournal(fd->Get(), store.PathOf(name));
}

}  // namespace

// A load that gave no text yields a base that is known but absent, which recoverJournal later
// takes to mean a new file. BaseAfterWrite's {false, ...} is the other case: what is on disk is
// not known.
journal::BaseFuture BaseOfLoad(const file::LoadResult& loaded) {
  if (loaded.Status != file::LoadStatus::Loaded || !loaded.Text) return journal::ReadyBase({true, std::nullopt});
  journal::FileBase base = baseOf(loaded.Identity);
  std::shared_ptr<const file::LoadedText> text = loaded.Text;
  // A text of 4194303 bytes is still hashed here; from 4194304 bytes on the work goes to a thread.
  if (static_cast<std::int64_t>(text->Bytes().size()) < kHashInBackground) {
    base.Hash = journal::Hash64(text->Bytes());
    return journal::ReadyBase({true, base});
  }
  // The lambda holds its own shared pointer to the text, so the bytes outlive the caller's
  // LoadResult while the thread hashes them.
  return std::async(std::launch::async,
                    [base, text]() mutable {
                      base.Hash = journal::Hash64(text->Bytes());
                      return journal::BaseInfo{true, base};
                    })
      .share();
}

// The base is read back from the file rather than made from the text in memory, and counts only if
// size, inode and both time parts equal those of the identity passed in.
journal::BaseFuture BaseAfterWrite(const std::string& path, const std::optional<file::FileIdentity>& identity) {
  if (!identity) return journal::ReadyBase({false, std::nullopt});
  auto read = [path, expect = baseOf(*identity)]() {
    auto b = journal::ReadBase(path);
    // Another program may have written the file since: then the text
    // written is not known to be what is on disk.
    if (!b || b->Size != expect.Size || b->Inode != expect.Inode || b->MtimeSec != expect.MtimeSec ||
        b->MtimeNsec != expect.MtimeNsec) {
      return journal::BaseInfo{false, std::nullopt};
    }
    return journal::BaseInfo{true, b.Value()};
  };
  if (identity->Size < kHashInBackground) return journal::ReadyBase(read());
  return std::async(std::launch::async, read).share();
}

// ---- the model's side -----------------------------------------------------------

void Model::EnableJournals(std::shared_ptr<const journal::Store> store, bool recoverAtOnce) {
  // Journals can be on with a null store: AttachJournal still makes a keeper then, but looks for
  // no earlier journal, and recoverJournal returns at once.
  journalsOn_ = true;
  journalStore_ = std::move(store);
  recoverAtOnce_ = recoverAtOnce;
}

// The entry owns the keeper, so the pointer is good only until DetachJournal resets it. Null means
// an unlisted buffer or one without a journal.
journal::Keeper* Model::JournalOf(const core::Buffer* b) {
  buffers::Entry* e = buffers_.Find(b);
  return e == nullptr ? nullptr : e->Journal.get();
}

// The buffer also leaves the prompt queue, or a later answer would act on a buffer that has no
// keeper.
void Model::DetachJournal(const core::Buffer* b) {
  buffers::Entry* e = buffers_.Find(b);
  if (e == nullptr || e->Journal == nullptr) return;
  e->Journal->Discard();
  e->Journal.reset();
  std::erase(journalPrompts_, b);
}

void Model::AttachJournal(core::Buffer* b, journal::BaseFuture base) {
  if (!journalsOn_ || b->Filename.empty()) return;
  buffers::Entry* e = buffers_.Find(b);
  if (e == nullptr) return;
  // A buffer that already has a keeper was attached earlier, so this call only reports a new base
  // and format; no old journal is looked for.
  if (journal::Keeper* k = JournalOf(b)) {
    k->Saved(std::move(base), e->Format.Dos, e->Format.FinalNewline);
    return;
  }
  const std::string canonical = journal::CanonicalPath(b->Filename);
  auto keeper = std::make_unique<journal::Keeper>(journalStore_, *b, canonical, std::move(base), e->Format.Dos,
                                                  e->Format.FinalNewline);
  journal::Keeper& k = *keeper;
  // The entry gets the keeper before the old journal is examined, because recoverJournal and
  // answerJournalPrompt find it through JournalOf. The reference k stays valid, as the move passes
  // on only the pointer.
  e->Journal = std::move(keeper);
  if (journalStore_ == nullptr || !journalStore_->Exists(journal::JournalName(canonical))) return;

  const std::string shown = file::Quoted(b->Filename);
  auto found = readJournal(*journalStore_, canonical);
  if (!found) {
    k.Disable(fmt::format("editing {} without a journal: the one found cannot be used ({}) and is left as it is",
                          shown, found.Message()));
    collectJournalMessages();
    return;
  }
  const journal::Journal& j = found.Value();
  // Its writer holds a lock on it while it runs; the process id is asked
  // only where locks cannot tell.
  const auto held = journalStore_->Held(journal::JournalName(canonical));
  // A lock answer outranks the process id: when Held says false, a running process with that id
  // does not count as the writer, since systems reuse ids.
  if (j.Head.Owner != journal::CurrentProcess() && (held ? *held : journal::IsRunning(j.Head.Owner))) {
    b->ReadOnly = true;
    k.Disable("");
    bar_.Error = core::Error{fmt::format(
        "{} is being edited by another vell (process {}): opened read-only; :e! to edit it anyway, "
        "without a journal",
        shown, j.Head.Owner.Pid)};
    return;
  }
  // A damaged journal goes on to recovery or the question even when no change could be read from
  // it.
  if (!j.Snapshot && j.Changes.empty() && !j.Damaged) {
    // Nothing was recorded: nothing to recover.
    (void)journalStore_->Remove(journal::JournalName(canonical));
    return;
  }
  if (recoverAtOnce_) {
    recoverJournal(b);
    return;
  }
  // Several buffers may queue up, but only the first one asks here; answerJournalPrompt asks for
  // the next after each answer except q.
  journalPrompts_.push_back(b);
  if (journalPrompts_.size() == 1) askAboutJournal();
}

void Model::askAboutJournal() {
  if (journalPrompts_.empty()) return;
  const core::Buffer* b = journalPrompts_.front();
  bar_.Error = std::nullopt;
  bar_.Output = fmt::format("{} has a journal of unsaved changes: {}", file::Quoted(b->Filename), kPromptChoices);
}

// Any other key, such as x, leaves the queue and the question as they are. An accepted key takes
// the front buffer off the queue before acting on it.
void Model::answerJournalPrompt(tui::Key key) {
  if (journalPrompts_.empty()) return;
  const auto* b = const_cast<core::Buffer*>(journalPrompts_.front());
  journal::Keeper* k = JournalOf(b);
  const char32_t c = key.IsText() ? key.Code() : 0;
  if (c != U'r' && c != U'o' && c != U'd' && c != U'q') return;  // only the choices answer
  journalPrompts_.pop_front();
  bar_.Output.clear();
  if (c == U'q') {
    RequestQuit();
    return;
  }
  if (c == U'r') {
    recoverJournal(const_cast<core::Buffer*>(b));
  } else if (c == U'o') {
    if (k != nullptr) k->SetAsideExisting();
  } else if (journalStore_ != nullptr) {
    const std::string name = journal::JournalName(journal::CanonicalPath(b->Filename));
    if (journal::Status s = journalStore_->Remove(name); !s) bar_.Error = core::Error{s.Message()};
  }
  if (!journalPrompts_.empty()) askAboutJournal();
}

// Replays the journal into a copy and assigns it to the buffer only once that has succeeded, so a
// refusal at any step leaves the buffer's text as it was.
void Model::recoverJournal(core::Buffer* b) {
  buffers::Entry* e = buffers_.Find(b);
  journal::Keeper* k = JournalOf(b);
  if (e == nullptr || k == nullptr || journalStore_ == nullptr) return;
  const std::string shown = file::Quoted(b->Filename);
  const std::string canonical = journal::CanonicalPath(b->Filename);
  auto refuse = [&](const std::string& why) {
    // The journal stays; this buffer's own changes get a new one, the
    // old one set aside.
    k->SetAsideExisting();
    bar_.Error = core::Error{fmt::format("cannot recover {}: {}; the journal is kept", shown, why)};
  };
  auto found = readJournal(*journalStore_, canonical);
  if (!found) return refuse(found.Message());
  const journal::Journal& j = found.Value();
  // The journal was found by a name made from the path; the path in its own header decides whether
  // it is this file's.
  if (j.Head.Path != canonical) return refuse("the journal belongs to " + file::Quoted(j.Head.Path));
  core::Buffer text(*b);
  // Without a snapshot the changes are replayed on a starting text, so that text must be the one
  // they were made to: the unchanged file, or one empty line for a new file.
  if (!j.Snapshot) {
    if (j.Head.Base) {
      if (b->NewFile) return refuse("the file it was made from no longer exists");
      if (journal::Status s = journal::CheckBase(b->Filename, *j.Head.Base); !s) {
        return refuse("the file on disk is no longer the one the changes were made to (" + s.Message() + ")");
      }
    } else {
      if (!b->NewFile) return refuse("it was made for a new file, and a file of that name exists now");
      text = core::Buffer(std::vector<std::string>{""});
    }
  }
  if (journal::Status s = journal::RecoverInto(j, text); !s) return refuse(s.Message());

  // The recovered lines, in this buffer with its name and state.
  const core::Buffer old(*b);
  *b = std::move(text);
  // The assignment replaced every field, so those that belong to the buffer and not to its text
  // are put back. The object's address is unchanged, so windows and the entry still point to it.
  b->Id = old.Id;
  b->Filename = old.Filename;
  b->Filetype = old.Filetype;
  b->Loaded = old.Loaded;
  b->Listed = old.Listed;
  b->NewFile = old.NewFile;
  b->ReadOnly = old.ReadOnly;
  // The line format comes from the journal, not from old, and is set in the buffer, the entry and
  // the keeper so that all three agree.
  b->Dos = j.Head.Dos;
  // FinishJournals discards the journal of an unmodified buffer, so the flag also keeps the
  // recovered text from being dropped at exit.
  b->Modified = true;
  e->Format.Dos = j.Head.Dos;
  e->Format.FinalNewline = j.Head.FinalNewline;
  // Undo starts from the recovered text, which is not the file's.
  e->StartHistory();
  // The buffer is marked modified, and BufferFilesCheck reports a modified buffer whose history
  // stands at its saved state.
  e->History->ForgetSaved();
  // Old marks may point past the end of the recovered text, which CheckInvariants rejects.
  e->Marks = core::MarkTable();
  for (auto& w : windows_) {
    if (w->Buffer != b) continue;
    w->Cursor.Line = std::clamp<std::int64_t>(w->Cursor.Line, 0, b->LineCount() - 1);
    w->Cursor.Col = 0;
    w->ScrollY = std::min(w->ScrollY, w->Cursor.Line);
  }
  if (b == e->Buffer.get() && b->LineCount() > 0) e->Cursor.Line = std::min(e->Cursor.Line, b->LineCount() - 1);

  k->SetFormat(j.Head.Dos, j.Head.FinalNewline);
  std::string message = fmt::format("{} recovered from its journal ({} line{}); it is written only by :w", shown,
                                    b->LineCount(), b->LineCount() == 1 ? "" : "s");
  if (j.Damaged) message += "; " + j.Damaged->Message();
  // The text is already in the buffer here, so a failed takeover undoes nothing: the same message
  // is shown as an error with the reason added.
  if (journal::Status s = k->TakeOver(j.Head.Base ? &*j.Head.Base : nullptr); !s) {
    message += "; " + s.Message();
    bar_.Error = core::Error{message};
    return;
  }
  bar_.Error = std::nullopt;
  bar_.Output = message;
}

// Returns true when a keeper had a message, even if an open question kept it out of the bar. With
// several messages the last one stays.
bool Model::collectJournalMessages() {
  bool any = false;
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    journal::Keeper* k = buffers_.At(i).Journal.get();
    if (k == nullptr) continue;
    if (auto m = k->TakeMessage()) {
      if (!AskingAboutJournal()) bar_.Error = core::Error{*m};
      any = true;
    }
  }
  return any;
}

void Model::InputDone() {
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    // Bursts end before messages are collected, so one raised by ending a burst reaches the bar in
    // the same pass.
    if (journal::Keeper* k = buffers_.At(i).Journal.get()) k->EndBurst();
  }
  collectJournalMessages();
  // The colours follow the burst's edits at once (shifted with the
  // text); the parse waits until the screen shows the keys and no key is
  // waiting, then runs in slices (Tick).
  syncSyntax();
}

// The earliest time wins: keepers due in 300 ms and 120 ms give 120 ms, and pending syntax work
// gives now unless a keeper is already overdue. No value means nothing is waiting.
std::optional<std::chrono::steady_clock::time_point> Model::Deadline() const {
  std::optional<std::chrono::steady_clock::time_point> next;
  if (syntaxPending()) next = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    const journal::Keeper* k = buffers_.At(i).Journal.get();
    if (k == nullptr) continue;
    if (auto d = k->Deadline(); d && (!next || *d < *next)) next = d;
  }
  return next;
}

bool Model::Tick() {
  const auto now = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < buffers_.Size(); ++i) {
    if (journal::Keeper* k = buffers_.At(i).Journal.get()) k->Tick(now);
  }
  bool shown = collectJournalMessages();
  // The call stands left of the || so that it runs even when shown is already true; the other way
  // round it would be skipped.
  shown = syncSyntax() || shown;
  shown = syntaxWork(syntax::kParseSlice) || shown;
  return shown;
}

// ---- the end of the run ---------------------------------------------------------

std::vector<std::string> FinishJournals(Model& m, bool quit) {
  std::vector<std::string> out;
  buffers::BufferList& list = m.BufferList();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const buffers::Entry& e = list.At(i);
    core::Buffer& b = *e.Buffer;
    journal::Keeper* k = m.JournalOf(&b);
    // With quit set every buffer ends here and the result is empty. Otherwise each modified buffer
    // with a name adds one line, about its journal or about its recovery copy.
    if (quit || !b.Modified || b.Filename.empty()) {
      if (k != nullptr) k->Discard();
      continue;
    }
    if (k != nullptr && k->SyncForExit()) {
      out.push_back(fmt::format("vell: unsaved changes to {} are kept in the journal {}; vell -r {} recovers them",
                                file::Quoted(b.Filename), file::Quoted(k->JournalPath()),
                                file::Quoted(b.Filename)));
      continue;
    }
    // No journal to rely on: the text goes to a recovery copy instead.
    out.push_back(file::WriteRecoveryCopy(b.Filename, b, e.Format).Message);
  }
  return out;
}

}  // namespace vell::editor
