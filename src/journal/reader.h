// Reading a journal back: its header, the snapshot if it has one, and the
// changes after it, as far as they are intact. Damage (a journal cut in the
// middle of a record, flipped bits, a record of impossible length) keeps
// every record before it and says what was dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/format.h"
#include "journal/result.h"

namespace vell::journal {

struct Damage {
  std::int64_t Offset = 0;          // where the first bad record starts
  std::int64_t DroppedBytes = 0;    // from there to the end of the journal
  // The bad record and the intact records found after it by following the
  // lengths (all dropped: they change a text that is no longer known).
  std::int64_t DroppedRecords = 0;
  bool SnapshotDropped = false;     // one of them was a snapshot
  std::string Reason;               // e.g. "a record fails its checksum"

  // For the command bar, e.g. "the journal is damaged at byte 120 (a
  // record fails its checksum): 3 records (97 bytes) dropped".
  std::string Message() const;
};

struct Journal {
  Header Head;
  std::optional<SnapshotText> Snapshot;  // the last intact snapshot
  std::vector<Change> Changes;           // after it (or after the base), in order
  std::optional<Damage> Damaged;
  std::int64_t Bytes = 0;                // the journal's size
};

// Reads the journal open on `fd`; `what` names it in messages. Fails only
// when there is no usable header (not a journal, a newer format, a damaged
// start); damage after the header is reported in Journal::Damaged.
Result<Journal> ReadJournal(int fd, std::string_view what);

}  // namespace vell::journal
