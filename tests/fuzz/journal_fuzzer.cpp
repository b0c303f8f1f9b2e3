// Any bytes as a journal: the reader and the replay never crash, never
// take memory past the buffer budget, and always agree with themselves.
//
// Input: the bytes that follow a valid start (magic, version, header), so
// the search spends its time on records; a first byte of 0xFF sends the
// input as it is instead (damaged starts). Checked:
//   - reading fails only at the start; damage after it is reported with
//     the records before it kept;
//   - reading the journal cut at the damage gives the same records and no
//     damage;
//   - recovery over a small base either succeeds or says why, and
//     recovering twice gives the same text.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/budget.h"
#include "journal/format.h"
#include "journal/reader.h"
#include "journal/replay.h"

namespace {

using namespace vell;

int fileOf(const std::string& bytes) {
  int fd = ::memfd_create("journal", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

journal::Result<journal::Journal> read(const std::string& bytes) {
  int fd = fileOf(bytes);
  auto j = journal::ReadJournal(fd, "fuzzed journal");
  ::close(fd);
  return j;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Records that claim millions of copies stop at the budget, not in the
  // allocator.
  core::SetBufferBudgetBytes(std::int64_t{64} << 20);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string bytes;
  if (!input.empty() && static_cast<unsigned char>(input[0]) == 0xFF) {
    bytes = input.substr(1);
  } else {
    journal::Header h;
    h.Path = "/fuzz/file.txt";
    bytes = journal::EncodeStart(h) + input;
  }

  auto j = read(bytes);
  if (!j) return 0;
  if (j->Damaged) {
    check(j->Damaged->Offset >= static_cast<std::int64_t>(journal::kStartBytes));
    check(j->Damaged->Offset + j->Damaged->DroppedBytes == static_cast<std::int64_t>(bytes.size()));
    check(j->Damaged->DroppedRecords >= 1);
    auto cut = read(bytes.substr(0, static_cast<std::size_t>(j->Damaged->Offset)));
    check(cut.Ok() && !cut->Damaged);
    check(cut->Changes == j->Changes);
    check(cut->Snapshot.has_value() == j->Snapshot.has_value());
  }

  const std::vector<std::string> base = {"one", "two", "three"};
  auto first = journal::Recover(j.Value(), base);
  auto second = journal::Recover(j.Value(), base);
  check(first.Ok() == second.Ok());
  if (first) check(first.Value() == second.Value());
  return 0;
}
