#include "journal/reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fmt/format.h>

#include "format/size_words.h"
#include "journal/file_io.h"
#include "journal/hash.h"

namespace vell::journal {
namespace {

constexpr std::int64_t kWindow = 1 << 20;
constexpr std::int64_t kMaxPrefix = 11;  // a 10-byte varint and the kind
constexpr std::int64_t kCheckBytes = 8;

// Reads the file through a window, so a journal of many small records
// costs few system calls; a large payload is read straight into a string
// of its own (ReadOwned).
class FileReader {
 public:
  FileReader(int fd, std::string_view what, std::int64_t size) : fd_(fd), what_(what), size_(size) {}
  std::int64_t Size() const { return size_; }

  // Up to n <= kWindow bytes at offset (fewer only at the end of the
  // file); valid until the next call.
  Result<std::string_view> Peek(std::int64_t offset, std::int64_t n) {
    n = std::min(n, size_ - offset);
    if (n <= 0) return std::string_view();
    if (offset < windowAt_ || offset + n > windowAt_ + static_cast<std::int64_t>(window_.size())) {
      window_.resize(static_cast<std::size_t>(kWindow));
      auto got = ReadAt(fd_, offset, window_.data(), kWindow, what_);
      if (!got) return got.AsStatus();
      window_.resize(static_cast<std::size_t>(got.Value()));
      windowAt_ = offset;
    }
    std::string_view w(window_);
    return w.substr(static_cast<std::size_t>(offset - windowAt_),
                    static_cast<std::size_t>(std::min<std::int64_t>(
                        n, static_cast<std::int64_t>(window_.size()) - (offset - windowAt_))));
  }

  Result<std::shared_ptr<std::string>> ReadOwned(std::int64_t offset, std::int64_t n) {
    auto out = std::make_shared<std::string>(static_cast<std::size_t>(n), '\0');
    auto got = ReadAt(fd_, offset, out->data(), n, what_);
    if (!got) return got.AsStatus();
    if (got.Value() != n)
      return Result<std::shared_ptr<std::string>>::Failure(
          fmt::format("{} shrank while it was being read", what_));
    return out;
  }

 private:
  int fd_;
  std::string what_;
  std::int64_t size_;
  std::string window_;
  std::int64_t windowAt_ = 0;
};

enum class FrameState { Good, Cut, ImpossibleLength, BadCheck };

struct Frame {
  FrameState State = FrameState::Good;
  FrameKind Kind = FrameKind::Header;
  std::int64_t PayloadAt = 0;
  std::int64_t PayloadBytes = 0;
  std::int64_t End = 0;  // just past the check
  // The payload when asked for and it fits the window; a snapshot's is
  // read separately so it can be kept.
  std::string_view Payload;
  std::shared_ptr<std::string> OwnedPayload;
};

// Frames the record at `offset` and verifies its check. A snapshot's or a
// large payload is read into a string of its own; a small one is a view
// valid until the next read.
Result<Frame> readFrame(FileReader& in, std::int64_t offset) {
  Frame f;
  auto head = in.Peek(offset, kMaxPrefix);
  if (!head) return head.AsStatus();
  std::string_view prefix = head.Value();
  std::size_t pos = 0;
  auto len = ReadVarint(prefix, &pos);
  if (!len || pos >= prefix.size()) {
    f.State = static_cast<std::int64_t>(prefix.size()) < kMaxPrefix ? FrameState::Cut
                                                                     : FrameState::ImpossibleLength;
    return f;
  }
  if (*len > kMaxPayload) {
    f.State = FrameState::ImpossibleLength;
    return f;
  }
  f.Kind = static_cast<FrameKind>(static_cast<unsigned char>(prefix[pos]));
  std::string prefixBytes(prefix.substr(0, pos + 1));
  f.PayloadAt = offset + static_cast<std::int64_t>(pos) + 1;
  f.PayloadBytes = static_cast<std::int64_t>(*len);
  f.End = f.PayloadAt + f.PayloadBytes + kCheckBytes;
  if (f.End > in.Size() || f.End < f.PayloadAt) {
    f.State = FrameState::Cut;
    return f;
  }
  // The stored check first: reading it may move the window under a
  // payload view taken earlier.
  auto stored = in.Peek(f.End - kCheckBytes, kCheckBytes);
  if (!stored) return stored.AsStatus();
  std::uint64_t want = LoadU64(stored.Value().data());
  if (f.Kind == FrameKind::Snapshot || f.PayloadBytes > kWindow) {
    auto owned = in.ReadOwned(f.PayloadAt, f.PayloadBytes);
    if (!owned) return owned.AsStatus();
    f.OwnedPayload = std::move(owned.Value());
    f.Payload = *f.OwnedPayload;
  } else {
    auto payload = in.Peek(f.PayloadAt, f.PayloadBytes);
    if (!payload) return payload.AsStatus();
    f.Payload = payload.Value();
  }
  if (FrameCheck(prefixBytes, f.Payload) != want) f.State = FrameState::BadCheck;
  return f;
}

std::string reasonFor(FrameState s) {
  switch (s) {
    case FrameState::Cut: return "the last record is cut short";
    case FrameState::ImpossibleLength: return "a record claims an impossible length";
    case FrameState::BadCheck: return "a record fails its checksum";
    case FrameState::Good: break;
  }
  return "a record does not decode";
}

}  // namespace

std::string Damage::Message() const {
  std::string what = SnapshotDropped ? ", a snapshot among them" : "";
  return fmt::format("the journal is damaged at byte {} ({}): {}{} ({}) dropped", Offset, Reason,
                     format::CountWords(DroppedRecords, "record", "records"), what,
                     format::CountWords(DroppedBytes, "byte", "bytes"));
}

Result<Journal> ReadJournal(int fd, std::string_view what) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return Result<Journal>::Failure(fmt::format("cannot read {}: {}", what, ErrnoText(errno)));
  FileReader in(fd, what, st.st_size);
  Journal j;
  j.Bytes = st.st_size;

  auto start = in.Peek(0, static_cast<std::int64_t>(kStartBytes));
  if (!start) return start.AsStatus();
  std::string_view s = start.Value();
  if (s.size() < kStartBytes || s.substr(0, kMagic.size()) != kMagic)
    return Result<Journal>::Failure(fmt::format("{} is not a vell journal", what));
  std::uint32_t version = 0;
  for (int i = 3; i >= 0; --i) version = (version << 8) | static_cast<unsigned char>(s[kMagic.size() + i]);
  if (version != kVersion)
    return Result<Journal>::Failure(
        fmt::format("{} is in journal format {}, which this vell cannot read (it reads format {})",
                    what, version, kVersion));

  auto first = readFrame(in, static_cast<std::int64_t>(kStartBytes));
  if (!first) return first.AsStatus();
  std::optional<Header> header;
  if (first->State == FrameState::Good && first->Kind == FrameKind::Header)
    header = DecodeHeader(first->Payload);
  if (!header)
    return Result<Journal>::Failure(
        fmt::format("the header of {} is damaged; nothing can be recovered from it", what));
  j.Head = std::move(*header);

  std::int64_t offset = first->End;
  while (offset < in.Size()) {
    auto frame = readFrame(in, offset);
    if (!frame) return frame.AsStatus();
    Frame& f = frame.Value();
    bool good = f.State == FrameState::Good;
    if (good) {
      if (f.Kind == FrameKind::Change || f.Kind == FrameKind::Restore) {
        auto change = f.Kind == FrameKind::Change ? DecodeChange(f.Payload) : DecodeRestore(f.Payload);
        // A restore names an earlier record after the same snapshot.
        if (change && change->Back > static_cast<std::int64_t>(j.Changes.size())) change.reset();
        good = change.has_value();
        if (good) j.Changes.push_back(std::move(*change));
      } else if (f.Kind == FrameKind::Snapshot) {
        auto text = DecodeSnapshot(std::move(f.OwnedPayload));
        good = text.has_value();
        if (good) {
          j.Snapshot = std::move(*text);
          j.Changes.clear();
        }
      } else {
        good = false;
      }
    }
    if (good) {
      offset = f.End;
      continue;
    }
    Damage d;
    d.Offset = offset;
    d.DroppedBytes = in.Size() - offset;
    d.Reason = reasonFor(f.State);
    d.DroppedRecords = 1;
    d.SnapshotDropped = f.State != FrameState::Cut && f.State != FrameState::ImpossibleLength &&
                        f.Kind == FrameKind::Snapshot;
    // When the bad record's own length is believable, the intact records
    // after it are counted, so the message says how much was lost.
    std::int64_t next = f.State == FrameState::Cut || f.State == FrameState::ImpossibleLength ? in.Size() : f.End;
    while (next < in.Size()) {
      auto after = readFrame(in, next);
      if (!after || after->State != FrameState::Good) break;
      ++d.DroppedRecords;
      d.SnapshotDropped = d.SnapshotDropped || after->Kind == FrameKind::Snapshot;
      next = after->End;
    }
    j.Damaged = d;
    break;
  }
  return j;
}

}  // namespace vell::journal
