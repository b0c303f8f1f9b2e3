// A fast 64-bit hash of bytes, following the XXH64 construction (four
// multiply-rotate lanes over 32-byte stripes, then an avalanche), so the
// base of a 445 MB file is hashed at memory speed. Used for the content of
// a file's base and as the checksum of every journal record. The value is
// the same on every machine, whatever its byte order.
#pragma once

#include <cstdint>
#include <string_view>

namespace vell::journal {

std::uint64_t Hash64(std::string_view data, std::uint64_t seed = 0);

// The same hash over data given in pieces: Update with each piece in order,
// then Digest gives what Hash64 gives for the pieces joined.
class Hasher {
 public:
  explicit Hasher(std::uint64_t seed = 0);
  void Update(std::string_view data);
  std::uint64_t Digest() const;

 private:
  std::uint64_t lanes_[4];
  std::uint64_t seed_;
  std::uint64_t total_ = 0;
  unsigned char stripe_[32];
  std::size_t buffered_ = 0;
};

}  // namespace vell::journal
