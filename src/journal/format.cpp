/*
 * Turns journal records into checked frames and back. A frame's length comes first, so the
 * encoders know the payload size before they write the frame, and they close it with a hash of
 * prefix and payload. The decoders take a bare payload, without testing that hash, and give
 * nullopt unless the fields use up exactly its bytes. Both sides must keep the same field order,
 * since nothing in the bytes names a field.
 */
#include "journal/format.h"

#include <limits>

#include "journal/hash.h"

namespace vell::journal {
namespace {

// Line numbers and counts are signed in memory, so a varint above this would turn negative when
// cast.
constexpr std::uint64_t kMaxCount = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

void appendString(std::string& out, std::string_view s) {
  AppendVarint(out, s.size());
  out.append(s);
}

void appendI64(std::string& out, std::int64_t v) { AppendU64(out, static_cast<std::uint64_t>(v)); }

// Appends a whole frame whose payload was built in `payload`.
void appendFrame(std::string& out, FrameKind kind, std::string_view payload) {
  std::string prefix = FramePrefix(kind, payload.size());
  out.append(prefix);
  out.append(payload);
  AppendU64(out, FrameCheck(prefix, payload));
}

// Decoding over a payload, failing once anything is out of place.
class Cursor {
 public:
  explicit Cursor(std::string_view in) : in_(in) {}
  // A failure is sticky: later reads return 0 or an empty view, so a decoder can read its fields
  // in a row and test once at the end. pos_ never passes in_.size(), which keeps the subtractions
  // in U64 and Bytes from wrapping.
  bool Good() const { return good_; }
  bool AtEnd() const { return good_ && pos_ == in_.size(); }

  std::uint64_t Varint() {
    if (!good_) return 0;
    auto v = ReadVarint(in_, &pos_);
    if (!v) good_ = false;
    return v.value_or(0);
  }
  std::int64_t Count() {
    std::uint64_t v = Varint();
    if (v > kMaxCount) good_ = false;
    return good_ ? static_cast<std::int64_t>(v) : 0;
  }
  std::uint64_t U64() {
    if (!good_ || in_.size() - pos_ < 8) {
      good_ = false;
      return 0;
    }
    std::uint64_t v = LoadU64(in_.data() + pos_);
    pos_ += 8;
    return v;
  }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  std::uint8_t Byte() {
    if (!good_ || pos_ >= in_.size()) {
      good_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::string_view Bytes(std::uint64_t n) {
    // Compared with the bytes left, not as pos_ + n, which could overflow for a huge n from
    // damaged input.
    if (!good_ || n > in_.size() - pos_) {
      good_ = false;
      return {};
    }
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string_view String() { return Bytes(Varint()); }
  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return in_.size() - pos_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  bool good_ = true;
};

}  // namespace

// 300 becomes AC 02: its low seven bits, 2C, with the top bit set to say more follows, then 300 >>
// 7 = 2. Zero still takes one byte.
void AppendVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Must agree with AppendVarint on the byte count, since frame lengths are summed from it before
// the payload is written.
std::size_t VarintBytes(std::uint64_t v) {
  std::size_t n = 1;
  while (v >= 0x80) v >>= 7, ++n;
  return n;
}

void AppendU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t LoadU64(const char* p) {
  std::uint64_t v = 0;
  // Without the unsigned cast, a byte of 0x80 or more would sign-extend where char is signed and
  // spoil the higher bits of v.
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// On failure *pos may already have moved, so a caller must not resume from it.
std::optional<std::uint64_t> ReadVarint(std::string_view in, std::size_t* pos) {
  std::uint64_t v = 0;
  for (int i = 0; i < 10; ++i) {
    if (*pos >= in.size()) return std::nullopt;
    auto b = static_cast<unsigned char>(in[(*pos)++]);
    // The tenth byte may hold only the top bit of a 64-bit value.
    if (i == 9 && b > 1) return std::nullopt;
    v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return v;
  }
  return std::nullopt;
}

std::string FramePrefix(FrameKind kind, std::uint64_t payloadBytes) {
  std::string prefix;
  AppendVarint(prefix, payloadBytes);
  prefix.push_back(static_cast<char>(kind));
  return prefix;
}

// The parts are hashed in turn, so they need not be joined first. Covering the prefix lets the
// check catch a damaged length or kind too.
std::uint64_t FrameCheck(std::string_view prefix, std::string_view payload) {
  Hasher h(kCheckSeed);
  h.Update(prefix);
  h.Update(payload);
  return h.Digest();
}

std::string EncodeStart(const Header& header) {
  std::string payload;
  appendString(payload, header.Path);
  payload.push_back(header.Dos ? 1 : 0);
  payload.push_back(header.FinalNewline ? 1 : 0);
  payload.push_back(header.Base ? 1 : 0);
  if (header.Base) {
    appendI64(payload, header.Base->Size);
    appendI64(payload, header.Base->MtimeSec);
    appendI64(payload, header.Base->MtimeNsec);
    AppendU64(payload, header.Base->Inode);
    AppendU64(payload, header.Base->Hash);
  }
  appendI64(payload, header.Owner.Pid);
  appendString(payload, header.Owner.BootId);
  AppendU64(payload, header.Owner.StartTime);

  std::string out(kMagic);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((kVersion >> (8 * i)) & 0xFF));
  appendFrame(out, FrameKind::Header, payload);
  return out;
}

void AppendChange(std::string& out, std::int64_t firstLine, std::int64_t removed,
                  std::span<const std::string_view> inserted, std::int64_t count) {
  // Written in place, sized exactly first: a record of a million lines is
  // copied once, not through a payload of its own.
  std::uint64_t payloadBytes = VarintBytes(static_cast<std::uint64_t>(firstLine)) +
                               VarintBytes(static_cast<std::uint64_t>(removed)) +
                               VarintBytes(static_cast<std::uint64_t>(count)) + VarintBytes(inserted.size());
  for (auto line : inserted) payloadBytes += VarintBytes(line.size()) + line.size();
  const std::string prefix = FramePrefix(FrameKind::Change, payloadBytes);
  // This may move the storage of out, so the inserted lines must not be views into it.
  out.reserve(out.size() + prefix.size() + payloadBytes + 8);
  out.append(prefix);
  const std::size_t payloadAt = out.size();
  AppendVarint(out, static_cast<std::uint64_t>(firstLine));
  AppendVarint(out, static_cast<std::uint64_t>(removed));
  AppendVarint(out, static_cast<std::uint64_t>(count));
  AppendVarint(out, inserted.size());
  for (auto line : inserted) appendString(out, line);
  AppendU64(out, FrameCheck(prefix, std::string_view(out).substr(payloadAt)));
}

void AppendRestore(std::string& out, std::int64_t firstLine, std::int64_t removed, std::int64_t count,
                   std::int64_t back) {
  std::string payload;
  AppendVarint(payload, static_cast<std::uint64_t>(firstLine));
  AppendVarint(payload, static_cast<std::uint64_t>(removed));
  AppendVarint(payload, static_cast<std::uint64_t>(count));
  AppendVarint(payload, static_cast<std::uint64_t>(back));
  appendFrame(out, FrameKind::Restore, payload);
}

void AppendChange(std::string& out, const Change& change) {
  if (change.Back > 0) {
    AppendRestore(out, change.FirstLine, change.Removed, change.Count, change.Back);
    return;
  }
  std::vector<std::string_view> views(change.Inserted.begin(), change.Inserted.end());
  AppendChange(out, change.FirstLine, change.Removed, views, change.Count);
}

// Walks the text three times, for the total size, the lengths and the bytes, so the text must not
// change meanwhile: the length in the prefix would no longer fit what follows.
Status EncodeSnapshot(const core::LineSource& text,
                      const std::function<Status(std::string_view)>& sink) {
  constexpr std::size_t kPiece = 1 << 20;
  const std::int64_t n = text.LineCount();
  std::uint64_t payloadBytes = VarintBytes(static_cast<std::uint64_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    std::size_t len = text.Line(i).size();
    payloadBytes += VarintBytes(len) + len;
  }
  std::string prefix = FramePrefix(FrameKind::Snapshot, payloadBytes);
  Hasher check(kCheckSeed);
  check.Update(prefix);
  std::string piece = prefix;
  piece.reserve(kPiece + 64);
  // Starts past the prefix, which is hashed already; after an emit the next piece is hashed from
  // its first byte. The sink must use or copy its view before it returns, because emit then clears
  // the piece for reuse.
  std::size_t hashedUpTo = prefix.size();  // bytes of `piece` already in `check`
  auto emit = [&]() -> Status {
    check.Update(std::string_view(piece).substr(hashedUpTo));
    Status s = sink(piece);
    piece.clear();
    hashedUpTo = 0;
    return s;
  };
  AppendVarint(piece, static_cast<std::uint64_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    AppendVarint(piece, text.Line(i).size());
    if (piece.size() >= kPiece)
      if (Status s = emit(); !s) return s;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    std::string_view line = text.Line(i);
    if (line.size() >= kPiece) {
      // A long line goes to the sink as it is, not through the piece.
      if (Status s = emit(); !s) return s;
      // The gathered piece went out first, as the hash and the sink both need the bytes in frame
      // order.
      check.Update(line);
      if (Status s = sink(line); !s) return s;
      continue;
    }
    piece.append(line);
    if (piece.size() >= kPiece)
      if (Status s = emit(); !s) return s;
  }
  // Hashed before the check is appended, so the check does not cover its own eight bytes.
  check.Update(std::string_view(piece).substr(hashedUpTo));
  AppendU64(piece, check.Digest());
  return sink(piece);
}

std::optional<Header> DecodeHeader(std::string_view payload) {
  Cursor c(payload);
  Header h;
  h.Path = c.String();
  std::uint8_t dos = c.Byte();
  std::uint8_t finalNewline = c.Byte();
  if (dos > 1 || finalNewline > 1) return std::nullopt;
  h.Dos = dos == 1;
  h.FinalNewline = finalNewline == 1;
  std::uint8_t hasBase = c.Byte();
  if (hasBase > 1) return std::nullopt;
  if (hasBase == 1) {
    FileBase b;
    b.Size = c.I64();
    b.MtimeSec = c.I64();
    b.MtimeNsec = c.I64();
    b.Inode = c.U64();
    b.Hash = c.U64();
    h.Base = b;
  }
  h.Owner.Pid = c.I64();
  h.Owner.BootId = c.String();
  h.Owner.StartTime = c.U64();
  // Failed reads give 0 and so pass the flag tests above; this test is what catches a payload cut
  // short, and it refuses leftover bytes as well.
  if (!c.AtEnd()) return std::nullopt;
  return h;
}

std::optional<Change> DecodeChange(std::string_view payload) {
  Cursor c(payload);
  Change ch;
  ch.FirstLine = c.Count();
  ch.Removed = c.Count();
  ch.Count = c.Count();
  std::uint64_t n = c.Varint();
  // Every line takes at least one byte, which bounds what is reserved.
  if (!c.Good() || n > c.Left()) return std::nullopt;
  ch.Inserted.reserve(n);
  for (std::uint64_t i = 0; i < n && c.Good(); ++i) ch.Inserted.emplace_back(c.String());
  if (!c.AtEnd()) return std::nullopt;
  return ch;
}

std::optional<Change> DecodeRestore(std::string_view payload) {
  Cursor c(payload);
  Change ch;
  ch.FirstLine = c.Count();
  ch.Removed = c.Count();
  ch.Count = c.Count();
  ch.Back = c.Count();
  if (!c.AtEnd() || ch.Back < 1) return std::nullopt;
  return ch;
}

std::optional<SnapshotText> DecodeSnapshot(std::shared_ptr<const std::string> payload) {
  std::string_view in = *payload;
  Cursor c(in);
  std::uint64_t n = c.Varint();
  if (!c.Good() || n > c.Left()) return std::nullopt;
  // Two passes over the lengths: the first checks that they add up to
  // exactly the bytes that follow, the second places the views.
  std::size_t lengthsAt = c.Pos();
  std::uint64_t total = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t len = c.Varint();
    // Keeps total within in.size(), so neither this subtraction nor the sum below can wrap.
    if (!c.Good() || len > in.size() - total) return std::nullopt;
    total += len;
  }
  if (total != c.Left()) return std::nullopt;
  SnapshotText text;
  text.Lines.reserve(n);
  // The cursor now stands at the first line's bytes. Lengths 2, 0 and 3 put the views at offsets
  // 0, 2 and 2 from here.
  std::size_t at = c.Pos();
  std::size_t pos = lengthsAt;
  for (std::uint64_t i = 0; i < n; ++i) {
    // Dereferenced without a test because the first pass already read these same varints.
    std::uint64_t len = *ReadVarint(in, &pos);
    text.Lines.push_back(in.substr(at, len));
    at += len;
  }
  // Moving the pointer leaves the string where it is, so the views in Lines stay valid while Block
  // is held.
  text.Block = std::move(payload);
  return text;
}

}  // namespace vell::journal
