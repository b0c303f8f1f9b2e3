#include "buffers/buffer_list.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "core/budget.h"
#include "file/disk.h"
#include "file/path.h"
#include "syntax/filetype.h"

namespace vell::buffers {

namespace {

// The sum of the lines' lengths of a text as read: its size less its
// line breaks, so the buffer need not walk millions of lines to learn it.
std::int64_t lineBytes(const file::LoadedText& text) {
  const file::Format& f = text.Format();
  // Without a final newline the last line has no break to subtract. Two one-byte lines, each ended
  // by a two-byte DOS break, take 6 bytes: 6 - 2 * 2 = 2.
  const std::int64_t breaks = text.LineCount() - (f.FinalNewline ? 0 : 1);
  return static_cast<std::int64_t>(text.Bytes().size()) - breaks * (f.Dos ? 2 : 1);
}

// Whether a and b name one file on disk (both existing).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // Equal device and inode mean one file, even through links. If either stat fails the answer is
  // false, so a missing file matches nothing.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

Entry EntryOfFile(const std::string& path, const file::LoadResult& loaded) {
  Entry e;
  if (loaded.Status == file::LoadStatus::Loaded && loaded.Text) {
    e.Buffer = std::make_unique<core::Buffer>(
        std::shared_ptr<const core::LineSource>(loaded.Text), lineBytes(*loaded.Text));
    e.Format = loaded.Format;
    e.Identity = loaded.Identity;
    e.Buffer->Dos = loaded.Format.Dos;
    e.Buffer->ReadOnly = !loaded.Writable;
  } else {
    e.Buffer = std::make_unique<core::Buffer>(std::vector<std::string>{""});
    e.Buffer->NewFile = true;
  }
  e.Buffer->Filename = path;
  // The kind of text, from the name, else from a "#!" line.
  e.Buffer->Filetype = syntax::DetectFiletype(path, e.Buffer->Line(0));
  return e;
}

file::LoadResult LoadFile(const std::string& path) {
  return file::Load(path, core::BufferBudgetBytes(), core::kLineCostBytes);
}

core::Buffer* BufferList::Add(Entry e) {
  if (e.Buffer->Id == 0) e.Buffer->Id = core::CurrentBufferId++;
  e.Start();
  entries_.push_back(std::move(e));
  return entries_.back().Buffer.get();
}

void BufferList::Replace(const core::Buffer* b, Entry e) {
  Entry* old = Find(b);
  if (old == nullptr) return;
  const std::int64_t id = old->Buffer->Id;
  const std::int64_t lines = old->Buffer->LineCount();
  *old->Buffer = std::move(*e.Buffer);
  // The whole text is new: a mark stays on its line while the text still
  // has one there, and goes with the lines past its end.
  old->Marks.Follow(0, lines, old->Buffer->LineCount());
  old->Buffer->Id = id;
  old->Format = e.Format;
  old->Identity = e.Identity;
  // The text read is where undo begins, and it is the file's.
  old->Start();
  old->StartHistory();
}

void BufferList::Remove(const core::Buffer* b) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [b](const Entry& e) { return e.Buffer.get() == b; });
  // Erasing destroys the buffer too, so b dangles afterwards. A pointer not in the list changes
  // nothing.
  if (it != entries_.end()) entries_.erase(it);
}

std::size_t BufferList::IndexOf(const core::Buffer* b) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Buffer.get() == b) return i;
  }
  return entries_.size();
}

Entry* BufferList::Find(const core::Buffer* b) {
  const std::size_t i = IndexOf(b);
  return i < entries_.size() ? &entries_[i] : nullptr;
}

Entry* BufferList::FindId(std::int64_t id) {
  for (auto& e : entries_) {
    if (e.Buffer->Id == id) return &e;
  }
  return nullptr;
}

// Names are compared over the whole list before any stat, so an exact name wins over an earlier
// entry that reaches the same file by another path, and files not yet on disk can still be found.
Entry* BufferList::FindFile(const std::string& path) {
  for (auto& e : entries_) {
    if (!e.Buffer->Filename.empty() && e.Buffer->Filename == path) return &e;
  }
  for (auto& e : entries_) {
    if (!e.Buffer->Filename.empty() && sameFile(e.Buffer->Filename, path)) return &e;
  }
  return nullptr;
}

file::SaveResult BufferList::Write(Entry& e, const std::string& path, bool force, bool* wroteOwn,
                                   std::function<std::string()> beforeInPlace) {
  if (wroteOwn != nullptr) *wroteOwn = false;
  core::Buffer& b = *e.Buffer;
  const bool own = path.empty() || path == b.Filename || b.Filename.empty() ||
                   sameFile(path, b.Filename);
  const std::string target = path.empty() ? b.Filename : path;
  file::Format format = e.Format;
  // A buffer never read from disk that holds one empty line is an empty
  // file, as an empty file reads back as one empty line.
  if (!e.Identity && b.LineCount() == 1 && b.Line(0).empty()) format.FinalNewline = false;
  // A buffer opened read-only (another vell is editing the file) is
  // written over its file only with !, as a read-only file is; a file
  // that cannot be written at all gets the save's own words.
  if (own && b.ReadOnly && !force && !target.empty()) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && file::MayWrite(target, st)) {
      file::SaveResult r;
      r.Message = file::Quoted(target) + ": read-only (add ! to override)";
      return r;
    }
  }
  file::SaveOptions options;
  options.Force = force;
  if (own) {
    options.Expected = e.Identity;
    options.BeforeInPlace = std::move(beforeInPlace);
  }
  file::SaveResult r = file::Save(target, b, format, options);
  if (!r.Ok || !own) return r;
  if (wroteOwn != nullptr) *wroteOwn = true;
  if (b.Filename.empty()) b.Filename = target;
  e.Format = format;
  e.Identity = r.Identity;
  b.Modified = false;
  b.NewFile = false;
  // A forced write may have made the file writable for its owner.
  struct stat st {};
  if (::stat(b.Filename.c_str(), &st) == 0) b.ReadOnly = !file::MayWrite(b.Filename, st);
  return r;
}

std::string BufferList::Listing(const core::Buffer* current, core::Position currentCursor,
                                const std::vector<const core::Buffer*>& shown,
                                const core::Buffer* alternate) const {
  std::string out;
  for (const auto& e : entries_) {
    const core::Buffer& b = *e.Buffer;
    if (!out.empty()) out += '\n';
    const bool isCurrent = &b == current;
    const bool inWindow = std::find(shown.begin(), shown.end(), &b) != shown.end();
    // The flags: % the current buffer, # the alternate one; a shown in a
    // window, h loaded but hidden; + modified.
    const char which = isCurrent ? '%' : &b == alternate ? '#' : ' ';
    const core::Position at = isCurrent ? currentCursor : e.Cursor;
    out += fmt::format("{:>3} {}{}{} {} line {}", b.Id, which, inWindow ? 'a' : 'h',
                       b.Modified ? '+' : ' ',
                       b.Filename.empty() ? std::string("[No Name]") : file::Quoted(b.Filename),
                       at.Line + 1);
  }
  return out;
}

}  // namespace vell::buffers
