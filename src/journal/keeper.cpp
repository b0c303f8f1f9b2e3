#include "journal/keeper.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "journal/format.h"
#include "journal/owner.h"

namespace vell::journal {
namespace {

// A change of this few lines is held to merge with the next one next to
// it (typing on one line, however long, is one record a burst).
constexpr std::int64_t kHoldLines = 256;
// A removal this large is remembered, so the same lines coming back cost
// a restore record.
constexpr std::size_t kBigLine = 256;
// Edits of a Rewrite at most this many lines apart share one record.
constexpr std::int64_t kRewriteJoinLines = 8;
constexpr std::size_t kPruneAt = 1024;
// Records past the text's size (and this) call for a snapshot.
constexpr std::int64_t kSnapshotMinBytes = 1 << 20;
constexpr auto kSnapshotRetry = std::chrono::milliseconds(500);

}  // namespace

BaseFuture ReadyBase(BaseInfo info) {
  std::promise<BaseInfo> p;
  p.set_value(std::move(info));
  return p.get_future().share();
}

Keeper::Keeper(std::shared_ptr<const Store> store, core::Buffer& buffer, std::string path, BaseFuture base,
               bool dos, bool finalNewline, KeeperOptions options)
    : store_(std::move(store)),
      buffer_(buffer),
      reader_(buffer),
      path_(std::move(path)),
      name_(JournalName(path_)),
      base_(std::move(base)),
      dos_(dos),
      finalNewline_(finalNewline),
      options_(options) {}

Keeper::~Keeper() {
  if (writer_ != nullptr && !disabled_) {
    flushHeld(Before{});
    writer_->AppendFrames(std::move(burst_));
  }
  // The writer's own destructor writes what was handed over.
}

std::string_view Keeper::Before::Line(const core::Buffer& b, std::int64_t i) const {
  if (Old != nullptr) {
    // Edited in place: the edits hold the old texts, by rising line.
    const core::LineEdits& e = *Old;
    std::size_t lo = 0, hi = e.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (e[mid].Line < i) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo < e.size() && e[lo].Line == i) return e[lo].Text;
    return b.Line(i);
  }
  if (Removed == nullptr || i < First) return b.Line(i);
  const auto n = static_cast<std::int64_t>(Removed->size());
  if (i < First + n) return (*Removed)[static_cast<std::size_t>(i - First)];
  return b.Line(i - n + Inserted);
}

void Keeper::CatchUp() {
  reader_.CatchUp([this](const core::ChangeRecord& r) {
    if (r.Rewritten != nullptr) {
      rewritten(buffer_, r.Rewritten);
    } else {
      replaced(buffer_, r.First, r.Removed, r.Moved, r.Copies, r.Times);
    }
  });
}

void Keeper::replaced(const core::Buffer& b, std::int64_t first, const core::SharedLines& removed,
                      std::int64_t moved, const core::SharedLines& copies, std::int64_t times) {
  if (disabled_ || store_ == nullptr) return;
  const auto n = static_cast<std::int64_t>(removed != nullptr ? removed->size() : 0);
  const bool hasCopies = copies != nullptr && !copies->empty() && times > 0;
  const std::int64_t inserted = moved + (hasCopies ? static_cast<std::int64_t>(copies->size()) * times : 0);
  // The text before this change, for a held one that does not merge.
  const Before before{nullptr, first, removed, inserted};
  const bool bigRemoval = n >= 2 || (n == 1 && (*removed)[0].size() >= kBigLine);
  // Typing, an enter, a join of lines typed: held to merge with what
  // follows. The held lines are read from the text only when written, so
  // holding a change costs nothing whatever its lines' length.
  if (!hasCopies && n <= 1 && moved <= kHoldLines) {
    if (held_ && tryMerge(b, first, n, moved)) return;
    flushHeld(before);
    held_ = Held{first, n, moved, b.Version(), bigRemoval ? removed : nullptr};
    return;
  }
  flushHeld(before);
  if (n > 0 || moved > 0) {
    if (bigRemoval) remember(removed, seq_);
    emitLines(b, first, n, first, moved);
  }
  if (hasCopies) {
    const std::int64_t at = first + moved;
    if (auto back = backTo(copies)) {
      AppendRestore(burst_, at, 0, times, *back);
    } else {
      std::vector<std::string_view> views(copies->begin(), copies->end());
      AppendChange(burst_, at, 0, views, times);
    }
    ++seq_;
  }
}

void Keeper::rewritten(const core::Buffer& b, const std::shared_ptr<core::LineEdits>& old) {
  if (disabled_ || store_ == nullptr || old == nullptr || old->empty()) return;
  flushHeld(Before{old.get(), 0, nullptr, 0});
  // Edits close together go out as one record of the lines from the first
  // to the last (the unchanged ones between cost less written again than a
  // record each); far apart, each run is a record of its own, so three
  // edits in a million lines never write the million.
  std::vector<RewriteRun> runs;
  const core::LineEdits& edits = *old;
  std::size_t from = 0;
  for (std::size_t k = 1; k <= edits.size(); ++k) {
    if (k < edits.size() && edits[k].Line - edits[k - 1].Line <= kRewriteJoinLines) continue;
    runs.push_back(RewriteRun{edits[from].Line, edits[k - 1].Line - edits[from].Line + 1, 0});
    from = k;
  }
  if (rewrites_.size() >= kPruneAt) {
    std::erase_if(rewrites_, [&](const auto& kv) { return kv.second.Edits.expired() || !canRestore(kv.second.Runs); });
  }
  auto known = rewrites_.find(old.get());
  const bool again = known != rewrites_.end() && known->second.Edits.lock() == old &&
                     known->second.Runs.size() == runs.size() && canRestore(known->second.Runs) &&
                     std::equal(runs.begin(), runs.end(), known->second.Runs.begin(), [](const auto& x, const auto& y) {
                       return x.First == y.First && x.Count == y.Count;
                     });
  for (std::size_t k = 0; k < runs.size(); ++k) {
    RewriteRun& run = runs[k];
    if (again) {
      // An undo or a redo: the run's lines become again what the run's
      // last record removed.
      AppendRestore(burst_, run.First, run.Count, 1, seq_ - known->second.Runs[k].Seq);
      run.Seq = seq_++;
    } else {
      run.Seq = seq_;
      emitLines(b, run.First, run.Count, run.First, run.Count);
    }
  }
  rewrites_[old.get()] = Rewrite{old, std::move(runs)};
}

bool Keeper::canRestore(const std::vector<RewriteRun>& runs) const {
  return std::all_of(runs.begin(), runs.end(),
                     [&](const RewriteRun& r) { return r.Seq >= minRefSeq_ && r.Seq < seq_; });
}

// The held change H removed H.Removed lines at H.First and put the
// H.Count lines now at H.First; the new change, in the text after H,
// replaced n lines at first by the moved lines now in b. When the two
// touch they are one change of the text before H, whose new lines are
// again the text's from its first line on.
bool Keeper::tryMerge(const core::Buffer& b, std::int64_t first, std::int64_t n, std::int64_t moved) {
  Held& h = *held_;
  const std::int64_t len = h.Count;
  if (first > h.First + len || first + n < h.First) return false;
  const std::int64_t a = first - h.First;
  const std::int64_t z = first + n - h.First;
  const std::int64_t from = std::clamp<std::int64_t>(a, 0, len);
  const std::int64_t to = std::clamp<std::int64_t>(z, 0, len);
  if (len - (to - from) + moved > kHoldLines) return false;
  h.Count = len - (to - from) + moved;
  h.Removed += std::max<std::int64_t>(0, -a) + std::max<std::int64_t>(0, z - len);
  h.First = std::min(h.First, first);
  h.Version = b.Version();
  return true;
}

void Keeper::flushHeld(const Before& before) {
  if (!held_) return;
  const Held h = *std::exchange(held_, std::nullopt);
  // Its lines are the text's as the held change left it: the text now
  // when nothing has changed since, else the text before the change
  // being read (the only one since: the journal reads every change as
  // it is made). Any other change of the text (a whole new text put in)
  // leaves nothing to write.
  const bool atRest = before.Old == nullptr && before.Removed == nullptr;
  if (buffer_.Version() != h.Version + (atRest ? 0 : 1)) return;
  std::vector<std::string_view> views(static_cast<std::size_t>(std::max<std::int64_t>(h.Count, 0)));
  for (std::int64_t i = 0; i < h.Count; ++i) views[static_cast<std::size_t>(i)] = before.Line(buffer_, h.First + i);
  // The line the first change removed, when the record removes exactly
  // it: a later put of that line back names this record.
  if (h.FirstRemoved != nullptr && h.Removed == 1) remember(h.FirstRemoved, seq_);
  AppendChange(burst_, h.First, h.Removed, views, 1);
  ++seq_;
}

void Keeper::emitLines(const core::Buffer& b, std::int64_t first, std::int64_t removed, std::int64_t from,
                       std::int64_t count) {
  std::vector<std::string_view> views(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  views.resize(static_cast<std::size_t>(b.LineViews(from, views)));
  AppendChange(burst_, first, removed, views, 1);
  ++seq_;
}

void Keeper::remember(const core::SharedLines& removed, std::int64_t seq) {
  if (removals_.size() >= kPruneAt) {
    std::erase_if(removals_, [&](const auto& kv) { return kv.second.Lines.expired() || kv.second.Seq < minRefSeq_; });
  }
  removals_[removed.get()] = Removal{removed, removed->size(), seq};
}

std::optional<std::int64_t> Keeper::backTo(const core::SharedLines& lines) {
  auto it = removals_.find(lines.get());
  if (it == removals_.end()) return std::nullopt;
  const Removal& r = it->second;
  // The same object, still alive, still exactly the lines removed (a
  // change log may later add lines to a vector nobody else holds).
  if (r.Lines.lock() != lines || r.Size != lines->size() || r.Seq < minRefSeq_ || r.Seq >= seq_) {
    return std::nullopt;
  }
  return seq_ - r.Seq;
}

Header Keeper::header(const std::optional<FileBase>& base) const {
  Header h;
  h.Path = path_;
  h.Dos = dos_;
  h.FinalNewline = finalNewline_;
  h.Base = base;
  h.Owner = CurrentProcess();
  return h;
}

void Keeper::fail(std::string message) {
  if (told_) return;
  told_ = true;
  message_ = std::move(message);
}

void Keeper::Disable(std::string why) {
  stop(false);
  disabled_ = true;
  if (!why.empty()) message_ = std::move(why);
}

bool Keeper::start() {
  if (!base_.valid()) base_ = ReadyBase(BaseInfo{false, std::nullopt});
  const BaseInfo info = base_.get();  // ready unless a large file was read an instant ago
  needSnapshot_ = !info.Known;
  // The messages lead with what matters, as the command bar may cut them.
  const std::string without = fmt::format("editing \"{}\" without a journal: ", path_);
  if (store_->Exists(name_)) {
    // Something planted there (a link, another user's file) is refused
    // for what it is; a journal is another vell's, or one to recover.
    if (auto planted = store_->OpenForReading(name_); !planted) {
      Disable(without + planted.Message());
      return false;
    }
    if (!setAside_) {
      Disable(without + "another journal is kept for it (another vell may be editing it)");
      return false;
    }
    const std::string old = name_ + ".old";
    if (Status s = store_->Replace(name_, old); !s) {
      Disable(without + "the earlier journal cannot be set aside (" + s.Message() + ")");
      return false;
    }
    message_ = fmt::format("the earlier journal of {} is kept as {}", path_, store_->PathOf(old));
  }
  setAside_ = false;
  auto w = Writer::Create(*store_, name_, header(info.Known ? info.Base : std::nullopt), options_.Writer);
  if (!w) {
    Disable(without + w.Message());
    return false;
  }
  writer_ = std::move(w.Value());
  snapshotAt_ = Clock::now() + options_.FirstSnapshot;
  return true;
}

void Keeper::stop(bool remove) {
  if (writer_ != nullptr) {
    if (remove) {
      if (Status s = writer_->Remove(); !s) fail(s.Message());
    }
    Writer::Retire(std::move(writer_));
  }
  held_.reset();
  burst_.clear();
  seq_ = 0;
  minRefSeq_ = 0;
  removals_.clear();
  rewrites_.clear();
  snapshotAt_.reset();
  needSnapshot_ = false;
}

void Keeper::snapshot() {
  if (writer_ == nullptr || writer_->SnapshotInProgress()) return;
  flushHeld(Before{});
  writer_->AppendFrames(std::move(burst_));
  burst_.clear();
  if (!writer_->Snapshot(buffer_.Freeze())) return;
  // The records before it are gone from the journal that replaces this one.
  minRefSeq_ = seq_;
  needSnapshot_ = false;
  snapshotAt_.reset();
}

void Keeper::EndBurst() {
  if (disabled_ || store_ == nullptr) {
    held_.reset();
    burst_.clear();
    if (store_ == nullptr && !told_ && buffer_.Modified) {
      told_ = true;
      message_ = "no journal can be kept for unsaved changes (no folder for it)";
    }
    return;
  }
  flushHeld(Before{});
  if (!buffer_.Modified) {
    // Back to the file's own text: nothing is unsaved.
    stop(true);
    return;
  }
  if (writer_ == nullptr && !start()) return;
  if (!burst_.empty()) {
    writer_->AppendFrames(std::move(burst_));
    burst_.clear();
  }
  if (Status s = writer_->Flush(); !s) {
    fail(fmt::format("the journal of {} cannot be written ({}); it is tried again with the next change",
                     path_, s.Message()));
  } else {
    told_ = false;
  }
  if (auto e = writer_->TakeBackgroundError()) fail(*e);
  if (needSnapshot_ || writer_->RecordBytes() > std::max<std::int64_t>(buffer_.Bytes(), kSnapshotMinBytes)) {
    snapshot();
  }
}

std::optional<Keeper::Clock::time_point> Keeper::Deadline() const {
  if (writer_ == nullptr) return std::nullopt;
  return snapshotAt_;
}

void Keeper::Tick(Clock::time_point now) {
  if (writer_ == nullptr) return;
  if (auto e = writer_->TakeBackgroundError()) fail(*e);
  if (!snapshotAt_ || now < *snapshotAt_) return;
  // Tried again later unless the snapshot starts now.
  snapshotAt_ = now + kSnapshotRetry;
  snapshot();
}

void Keeper::Saved(BaseFuture base, bool dos, bool finalNewline) {
  stop(true);
  base_ = std::move(base);
  dos_ = dos;
  finalNewline_ = finalNewline;
}

void Keeper::Discard() { stop(true); }

Status Keeper::TakeOver(const FileBase* base) {
  stop(false);
  auto w = Writer::CreateWithText(*store_, name_, header(base != nullptr ? std::optional<FileBase>(*base) : std::nullopt),
                                  buffer_.Freeze(), options_.Writer);
  if (!w) {
    Disable(fmt::format("editing \"{}\" without a journal: {} (the journal found stays as it was)", path_,
                        w.Message()));
    return w.AsStatus();
  }
  writer_ = std::move(w.Value());
  return {};
}

Status Keeper::SnapshotBeforeWrite() {
  if (store_ == nullptr) return Status::Failure("no journal folder");
  if (disabled_) return Status::Failure("no journal is kept for it");
  flushHeld(Before{});
  burst_.clear();  // in the text
  if (writer_ == nullptr && !start()) return Status::Failure("no journal can be begun for it");
  if (Status s = writer_->SnapshotNow(*buffer_.Freeze()); !s) return s;
  // Nothing before the snapshot can be named by a later record.
  minRefSeq_ = seq_;
  needSnapshot_ = false;
  snapshotAt_.reset();
  return {};
}

bool Keeper::SyncForExit() {
  if (disabled_ || store_ == nullptr) return false;
  flushHeld(Before{});
  if (!buffer_.Modified) return true;
  if (writer_ == nullptr && !start()) return false;
  writer_->AppendFrames(std::move(burst_));
  burst_.clear();
  return writer_->Sync().Ok();
}

std::string Keeper::JournalPath() const { return store_ != nullptr ? store_->PathOf(name_) : std::string(); }

std::int64_t Keeper::RecordBytes() const { return writer_ != nullptr ? writer_->RecordBytes() : 0; }

std::optional<std::string> Keeper::TakeMessage() { return std::exchange(message_, std::nullopt); }

}  // namespace vell::journal
