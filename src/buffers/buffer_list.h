// The editor's buffers in the order they were opened, each with what the
// disk layer needs to write it back byte for byte and to notice another
// program's changes: the line-break format and the file's identity as
// last read or written. Knows nothing of windows or keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "buffers/entry.h"
#include "core/buffer.h"
#include "core/position.h"
#include "file/format.h"
#include "file/identity.h"
#include "file/open.h"
#include "file/save.h"

namespace vell::buffers {

// A buffer holding what Load gave for path: the file's lines as views
// into the text read, or one empty line for a new file. It has no id yet
// (Add gives it one). loaded must not be a refusal.
Entry EntryOfFile(const std::string& path, const file::LoadResult& loaded);

// The budget files are loaded against: the buffer budget in force.
file::LoadResult LoadFile(const std::string& path);

class BufferList {
 public:
  // Appends and gives the buffer; one without an id (0) takes the next
  // from the buffer counter.
  core::Buffer* Add(Entry e);
  // Puts e's buffer in place of b's, keeping b's id and place in the list;
  // b's object stays the same, so windows showing it show the new text.
  void Replace(const core::Buffer* b, Entry e);
  // Removes b from the list (the caller has moved windows off it).
  void Remove(const core::Buffer* b);

  std::size_t Size() const { return entries_.size(); }
  Entry& At(std::size_t i) { return entries_[i]; }
  const Entry& At(std::size_t i) const { return entries_[i]; }
  // The place of b in the list, or Size().
  std::size_t IndexOf(const core::Buffer* b) const;
  Entry* Find(const core::Buffer* b);
  Entry* FindId(std::int64_t id);
  // The buffer whose file is path (as given, or the same file on disk).
  Entry* FindFile(const std::string& path);

  // Writes e's buffer to path (its own file when path is empty or names
  // it). Writing its own file updates the identity and clears Modified
  // and NewFile; writing to another file changes nothing in e, except
  // that an unnamed buffer takes the name. wroteOwn, when given, is set
  // to whether the buffer's own file was written.
  // beforeInPlace: see file::SaveOptions::BeforeInPlace; used only when
  // the buffer's own file is written.
  file::SaveResult Write(Entry& e, const std::string& path, bool force, bool* wroteOwn = nullptr,
                         std::function<std::string()> beforeInPlace = {});

  // One row per buffer: the id, the flags ("%" current, "#" alternate,
  // "a" shown in one of the windows `shown`, "h" hidden, "+" modified),
  // the name in quotes ("[No Name]" when none), the line the cursor is on.
  std::string Listing(const core::Buffer* current, core::Position currentCursor,
                      const std::vector<const core::Buffer*>& shown,
                      const core::Buffer* alternate = nullptr) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace vell::buffers
