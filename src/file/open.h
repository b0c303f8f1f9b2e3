// Opening a file for editing: it is read whole into memory (one read into
// one block, never a mapping, so another program truncating or rewriting
// the file later changes nothing vell holds), or found not to exist (a
// new file, created by its first write), or refused with a message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "file/format.h"
#include "file/identity.h"
#include "file/loaded_text.h"

namespace vell::file {

enum class LoadStatus {
  Loaded,   // Text, Format, Identity and Writable are set
  New,      // the path does not exist; FolderExists says whether its folder does
  Refused,  // Message says why
};

struct LoadResult {
  LoadStatus Status = LoadStatus::Refused;
  std::shared_ptr<const LoadedText> Text;
  file::Format Format;
  // The file as it was when read, to hand to Save as the expected identity.
  FileIdentity Identity;
  // Loaded: whether we may write the file (false: show [RO]; a write
  // will be refused, or need ! if the file is the user's own).
  bool Writable = false;
  // New: whether the folder the file would be created in exists.
  bool FolderExists = false;
  // For a refusal: one line naming the file (as given) and the reason,
  // e.g. "notes" is a folder; "big.log" is 7.5 GiB, over the 6 GiB buffer limit.
  std::string Message;
};

// Loads path (followed through symbolic links). Refused: a folder, a
// file that cannot be read (permission denied), a fifo, device or socket
// (never opened, so a fifo cannot block), and a file whose size plus
// lineCostBytes per line exceeds budgetBytes.
LoadResult Load(const std::string& path, std::int64_t budgetBytes, std::int64_t lineCostBytes = 0);

// A quarter of physical memory, and at least 1 GiB: the buffer budget
// for real files.
std::int64_t DefaultBudgetBytes();

}  // namespace vell::file
