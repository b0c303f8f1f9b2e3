// The bytes of a journal file, version 1. All integers are little-endian.
//
//   file    = magic "VELLJRNL" (8 bytes), version (u32), frame...
//   frame   = length (varint: payload bytes), kind (u8), payload,
//             check (u64): Hash64 of the length, kind and payload bytes,
//             seeded with kCheckSeed
//   varint  = unsigned LEB128, 7 bits a byte, low bits first, at most
//             10 bytes
//   string  = varint byte count, the bytes (any bytes: NUL, invalid UTF-8)
//
// The first frame is always a Header; then Change frames in the order the
// changes were made. A Snapshot frame holds the whole text; the text at
// the end of the journal is the last snapshot (or the header's base when
// there is none) with every later Change applied.
//
//   Header   = path (string: the edited file's absolute path),
//              line ends (u8: 0 "\n", 1 "\r\n"), final line break (u8),
//              has base (u8, 0 for a file not on disk yet), and if 1:
//              size (i64), mtime seconds (i64), mtime nanoseconds (i64),
//              inode (u64), content hash (u64);
//              owner pid (i64), owner boot id (string), owner start time (u64)
//   Change   = first line (varint), lines removed (varint), repeat count
//              (varint), inserted line count n (varint), n strings.
//              Removes lines [first, first + removed), then puts the n
//              lines, repeated `count` times, at `first`. The removed lines
//              are not stored, so deleting a million lines is a few bytes,
//              and a million copies of one line is that line and the count.
//   Restore  = first line (varint), lines removed (varint), repeat count
//              (varint), back (varint, at least 1). Like a Change whose
//              lines are those the record `back` records earlier (Change
//              or Restore, counted after the last snapshot or the header)
//              removed: how an undo of a large delete, or a put of the
//              lines just deleted, costs a few bytes.
//   Snapshot = line count L (varint), L line lengths (varints), then the
//              bytes of the L lines back to back.
//
// A reader stops at the first frame that is cut short, fails its check,
// claims more bytes than the file holds or kMaxPayload, or does not decode.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_source.h"
#include "journal/base.h"
#include "journal/owner.h"
#include "journal/result.h"

namespace vell::journal {

inline constexpr std::string_view kMagic = "VELLJRNL";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kStartBytes = 12;  // magic and version
inline constexpr std::uint64_t kCheckSeed = 0x76656C6C6A726E6CULL;
// Larger than any text a buffer may hold; a frame claiming more is damage.
inline constexpr std::uint64_t kMaxPayload = 1ULL << 46;

enum class FrameKind : std::uint8_t { Header = 1, Change = 2, Snapshot = 3, Restore = 4 };

struct Header {
  std::string Path;
  // How the file's lines end, so recovered text is written back as the
  // file was.
  bool Dos = false;
  bool FinalNewline = true;
  std::optional<FileBase> Base;
  ProcessIdentity Owner;

  bool operator==(const Header&) const = default;
};

// One change as the buffer's edit point reports it (see Change above).
// With Back > 0 it is a Restore: the lines put are those the record Back
// records earlier removed, and Inserted is empty.
struct Change {
  std::int64_t FirstLine = 0;
  std::int64_t Removed = 0;
  std::vector<std::string> Inserted;
  std::int64_t Count = 1;
  std::int64_t Back = 0;

  bool operator==(const Change&) const = default;
};

// A snapshot's text as read back: one block and views of its lines.
struct SnapshotText {
  std::shared_ptr<const std::string> Block;
  std::vector<std::string_view> Lines;  // into *Block
};

// The magic, the version and the header frame: the start of every journal.
std::string EncodeStart(const Header& header);

// Appends one Change frame to `out`.
void AppendChange(std::string& out, const Change& change);
void AppendChange(std::string& out, std::int64_t firstLine, std::int64_t removed,
                  std::span<const std::string_view> inserted, std::int64_t count);
// Appends one Restore frame (back >= 1).
void AppendRestore(std::string& out, std::int64_t firstLine, std::int64_t removed, std::int64_t count,
                   std::int64_t back);

// Produces the Snapshot frame of `text` in pieces of about 1 MB, each
// handed to `sink` in order; stops at the first failure of `sink` and
// returns it. The pieces joined are the whole frame, check included.
Status EncodeSnapshot(const core::LineSource& text,
                      const std::function<Status(std::string_view)>& sink);

// The frame bytes before a payload (length and kind), and the check that
// follows it. FrameCheck(prefix, payload) equals a Hasher seeded with
// kCheckSeed fed the prefix, then the payload.
std::string FramePrefix(FrameKind kind, std::uint64_t payloadBytes);
std::uint64_t FrameCheck(std::string_view prefix, std::string_view payload);

void AppendVarint(std::string& out, std::uint64_t v);
std::size_t VarintBytes(std::uint64_t v);
void AppendU64(std::string& out, std::uint64_t v);
// Reads a varint at `*pos` of `in` and moves `*pos` past it; nullopt when
// cut short or longer than 10 bytes.
std::optional<std::uint64_t> ReadVarint(std::string_view in, std::size_t* pos);
std::uint64_t LoadU64(const char* p);

// Payload decoders; nullopt when the payload is not exactly one such value.
std::optional<Header> DecodeHeader(std::string_view payload);
std::optional<Change> DecodeChange(std::string_view payload);
std::optional<Change> DecodeRestore(std::string_view payload);
std::optional<SnapshotText> DecodeSnapshot(std::shared_ptr<const std::string> payload);

}  // namespace vell::journal
