#include "file/open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "file/disk.h"
#include "file/line_index.h"
#include "file/parallel_read.h"
#include "file/save.h"
#include "file/path.h"
#include "format/size_words.h"

namespace vell::file {

namespace {

LoadResult refused(const std::string& path, const std::string& reason) {
  LoadResult r;
  r.Status = LoadStatus::Refused;
  r.Message = Quoted(path) + " " + reason;
  return r;
}

// Why a file that is not a regular file cannot be edited, or empty.
const char* notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a fifo, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (!S_ISREG(mode)) return "is not a regular file";
  return "";
}

std::string overBudget(std::int64_t size, std::int64_t budget) {
  return "is " + format::SizeWords(size) + ", over the " + format::SizeWords(budget) + " buffer limit";
}

// Each line costs the buffer a little beyond its bytes.
std::string tooManyLines(std::int64_t budget) {
  return "has too many lines for the " + format::SizeWords(budget) + " buffer limit";
}

// The reading step is this large so each part is counted while it is
// still in the processor's cache.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// A file this large is read by several threads (see ParallelRead), in
// parts this large; the index follows them in order.
constexpr std::size_t kParallelBytes = std::size_t{64} << 20;
constexpr std::size_t kParallelPart = std::size_t{4} << 20;

unsigned readerThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores, 4u);
}

}  // namespace

LoadResult Load(const std::string& path, std::int64_t budgetBytes, std::int64_t lineCostBytes) {
  // What a save of this file killed earlier left beside it goes now.
  {
    int linkErr = 0;
    const std::string target = FollowLinks(path, linkErr);
    if (linkErr == 0) RemoveStaleTemporaries(target);
  }
  // Look before opening: opening a fifo for reading would wait for a
  // writer, and opening some devices has effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    int err = errno;
    if (err == ENOENT && !path.empty() && path.back() == '/') {
      return refused(path, "does not exist, and a name ending in / is a folder's");
    }
    if (err == ENOENT) {
      LoadResult r;
      r.Status = LoadStatus::New;
      struct stat folder {};
      r.FolderExists = ::stat(FolderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
      return r;
    }
    return refused(path, "cannot be opened: " + ErrnoWords(err));
  }
  if (const char* why = notRegularReason(st.st_mode); *why) return refused(path, why);
  if (st.st_size > budgetBytes) return refused(path, overBudget(st.st_size, budgetBytes));

  // O_NONBLOCK: should the name have become a fifo since the look above,
  // the open still returns at once and the check below refuses it.
  int err = 0;
  UniqueFd fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0, err);
  if (!fd.Valid()) return refused(path, "cannot be read: " + ErrnoWords(err));
  if (::fstat(fd.Get(), &st) != 0) return refused(path, "cannot be read: " + ErrnoWords(errno));
  if (const char* why = notRegularReason(st.st_mode); *why) return refused(path, why);
  if (st.st_size > budgetBytes) return refused(path, overBudget(st.st_size, budgetBytes));

  // One block of the file's size; it grows only if the file turns out to
  // hold more than its size said (one being appended to, or a file of a
  // kernel file system that gives its size as 0). Each part read is split
  // into lines at once, while it is still in the processor's cache.
  std::size_t capacity = static_cast<std::size_t>(st.st_size);
  MallocBlock block = AllocateBlock(capacity);
  if (!block) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
  LineIndex index;
  std::size_t size = 0;
  auto overLines = [&] {
    return lineCostBytes > 0 && static_cast<std::int64_t>(size) + index.Count() * lineCostBytes > budgetBytes;
  };
  bool ended = false;  // the file ended before its stated size
  if (const unsigned threads = readerThreads(); capacity >= kParallelBytes && threads > 0) {
    // The stated size in parts, read at once; what the file holds past it
    // is read below as for any file.
    ParallelRead reader(fd.Get(), block.get(), capacity, kParallelPart, threads);
    for (std::size_t k = 0; k < reader.Parts() && !ended; ++k) {
      const std::int64_t n = reader.Wait(k);
      if (n < 0) return refused(path, "cannot be read: " + ErrnoWords(static_cast<int>(-n)));
      size += static_cast<std::size_t>(n);
      if (!index.Scan(block.get(), size)) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
      if (overLines()) return refused(path, tooManyLines(budgetBytes));
      ended = static_cast<std::size_t>(n) < reader.PartSize(k);
    }
    if (!ended && ::lseek(fd.Get(), static_cast<off_t>(size), SEEK_SET) < 0) {
      return refused(path, "cannot be read: " + ErrnoWords(errno));
    }
  }
  while (!ended) {
    if (size == capacity) {
      // Full: probe for more before growing, so an ordinary file costs
      // exactly its size.
      char probe;
      std::int64_t n = ReadFull(fd.Get(), &probe, 1);
      if (n < 0) return refused(path, "cannot be read: " + ErrnoWords(static_cast<int>(-n)));
      if (n == 0) break;
      std::size_t grown = capacity < kReadChunk ? 2 * kReadChunk : capacity + capacity / 2;
      if (!ResizeBlock(block, grown)) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
      capacity = grown;
      block.get()[size++] = probe;
    }
    std::size_t want = capacity - size < kReadChunk ? capacity - size : kReadChunk;
    std::int64_t n = ReadFull(fd.Get(), block.get() + size, want);
    if (n < 0) return refused(path, "cannot be read: " + ErrnoWords(static_cast<int>(-n)));
    size += static_cast<std::size_t>(n);
    if (!index.Scan(block.get(), size)) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
    if (static_cast<std::int64_t>(size) > budgetBytes) return refused(path, overBudget(static_cast<std::int64_t>(size), budgetBytes));
    if (overLines()) return refused(path, tooManyLines(budgetBytes));
    if (static_cast<std::size_t>(n) < want) break;  // the end of the file
  }
  if (size < capacity && capacity > static_cast<std::size_t>(st.st_size)) {
    // Grown past the stated size: give back what the last growth did not
    // use (should that fail, the block simply stays larger).
    (void)ResizeBlock(block, size);
  }
  if (!index.Finish(block.get(), size)) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
  if (lineCostBytes > 0) {
    // The last line, if it has no break, costs a line too.
    std::int64_t lines = index.Count() + (size == 0 || block.get()[size - 1] != '\n');
    if (static_cast<std::int64_t>(size) + lines * lineCostBytes > budgetBytes) {
      return refused(path, tooManyLines(budgetBytes));
    }
  }

  LoadResult r;
  r.Text = LoadedText::Adopt(std::move(block), size, std::move(index));
  if (!r.Text) return refused(path, "cannot be read: " + ErrnoWords(ENOMEM));
  r.Status = LoadStatus::Loaded;
  r.Format = r.Text->Format();
  // The identity as stat gave it before reading: if the file changed
  // while it was read, the next write sees a difference and asks for !.
  r.Identity = IdentityOf(st);
  r.Writable = MayWrite(path, st);
  r.FolderExists = true;
  return r;
}

}  // namespace vell::file

namespace vell::file {

std::int64_t DefaultBudgetBytes() {
  constexpr std::int64_t kFloor = std::int64_t{1} << 30;
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kFloor;
  std::int64_t quarter = static_cast<std::int64_t>(pages) * pageSize / 4;
  return quarter > kFloor ? quarter : kFloor;
}

}  // namespace vell::file
