/*
 * Workers claim part numbers from a shared counter, read each part straight into its own place in
 * the block, and post the result in parts_, where Wait sleeps until it appears. The mutex guards
 * the counter, results and stop flag, not the reads.
 */
#include "file/parallel_read.h"

#include <algorithm>
#include <limits>

#include "file/disk.h"

namespace vell::file {

namespace {

// No byte count or -errno equals this, so one value holds both state and result.
constexpr std::int64_t kPending = std::numeric_limits<std::int64_t>::min();

}  // namespace

ParallelRead::ParallelRead(int fd, char* data, std::size_t size, std::size_t partBytes, unsigned threads)
    : fd_(fd), data_(data), size_(size), partBytes_(std::max<std::size_t>(partBytes, 1)) {
  // Rounded up: 10 bytes in parts of 4 give 3 parts, the last of 2 bytes.
  parts_.assign((size_ + partBytes_ - 1) / partBytes_, kPending);
  const std::size_t n = std::min<std::size_t>(std::max(threads, 1u), parts_.size());
  threads_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // An exception leaving here would destroy started, unjoined threads, which terminates the
    // program.
    try {
      threads_.emplace_back([this] { run(); });
    } catch (...) {
      break;  // fewer threads; with none, Wait reads the parts itself
    }
  }
}

ParallelRead::~ParallelRead() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  for (std::thread& t : threads_) t.join();
}

std::size_t ParallelRead::PartSize(std::size_t k) const {
  // k must be below Parts(), or the subtraction wraps.
  return std::min(partBytes_, size_ - k * partBytes_);
}

void ParallelRead::run() {
  for (;;) {
    std::size_t k = 0;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_ || next_ >= parts_.size()) return;
      k = next_++;
    }
    const std::int64_t got = ReadFullAt(fd_, data_ + k * partBytes_, PartSize(k), static_cast<std::int64_t>(k * partBytes_));
    {
      std::lock_guard<std::mutex> lock(mu_);
      parts_[k] = got;
    }
    done_.notify_all();
  }
}

std::int64_t ParallelRead::Wait(std::size_t k) {
  std::unique_lock<std::mutex> lock(mu_);
  // Without threads, parts must be waited for in ascending order.
  if (threads_.empty() && parts_[k] == kPending && next_ <= k) {
    // No thread could be started: the parts are read here, in order.
    next_ = k + 1;
    lock.unlock();
    const std::int64_t got = ReadFullAt(fd_, data_ + k * partBytes_, PartSize(k), static_cast<std::int64_t>(k * partBytes_));
    lock.lock();
    parts_[k] = got;
  }
  done_.wait(lock, [&] { return parts_[k] != kPending; });
  return parts_[k];
}

}  // namespace vell::file
