// Reading the start of a large file with several threads at once: each
// takes the next part, so the kernel's work for each page of the block
// (finding the memory, zeroing it, copying the file's bytes in) runs on
// several processors instead of one, while the reader of the parts (the
// line index) goes through them in order as they arrive.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vell::file {

class ParallelRead {
 public:
  // Reads [0, size) of fd into data, in parts of partBytes, with up to
  // threads threads; data must stay valid until the object is gone.
  ParallelRead(int fd, char* data, std::size_t size, std::size_t partBytes, unsigned threads);
  // Stops the threads after the part each is reading, and waits for them.
  ~ParallelRead();
  ParallelRead(const ParallelRead&) = delete;
  ParallelRead& operator=(const ParallelRead&) = delete;

  std::size_t Parts() const { return parts_.size(); }
  std::size_t PartSize(std::size_t k) const;

  // Waits for part k: the bytes read into it (fewer than PartSize at the
  // end of a file that shrank), or -errno.
  std::int64_t Wait(std::size_t k);

 private:
  void run();

  int fd_;
  char* data_;
  std::size_t size_;
  std::size_t partBytes_;
  std::mutex mu_;
  std::condition_variable done_;
  std::vector<std::int64_t> parts_;  // kPending until read
  std::size_t next_ = 0;             // under mu_
  bool stop_ = false;                // under mu_
  std::vector<std::thread> threads_;
};

}  // namespace vell::file
