/*
 * Computes a 64-bit hash, in one call through Hash64 or piece by piece through Hasher. Whole
 * 32-byte stripes run through four lanes, joinLanes folds those into one value, the total length
 * is added, and finish mixes in the remaining tail. Input under 32 bytes skips the lanes and
 * starts from the seed. The results are stored in journals, so a change to the arithmetic would
 * make existing ones fail their checks.
 */
#include "journal/hash.h"

#include <bit>
#include <cstring>

namespace vell::journal {
namespace {

// These are odd, so multiplying by one modulo 2^64 loses no information.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ULL;

// memcpy allows an unaligned p, and the swap makes big-endian machines compute the same hash as
// little-endian ones.
std::uint64_t read64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

std::uint32_t read32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

std::uint64_t mixLane(std::uint64_t acc, std::uint64_t input) {
  acc += input * kP2;
  acc = std::rotl(acc, 31);
  return acc * kP1;
}

std::uint64_t merge(std::uint64_t acc, std::uint64_t lane) {
  acc ^= mixLane(0, lane);
  return acc * kP1 + kP4;
}

// Runs the lanes over every whole stripe of [p, p+n); returns the bytes used.
std::size_t stripes(std::uint64_t lanes[4], const unsigned char* p, std::size_t n) {
  std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
  std::size_t used = 0;
  for (; used + 32 <= n; used += 32) {
    a = mixLane(a, read64(p + used));
    b = mixLane(b, read64(p + used + 8));
    c = mixLane(c, read64(p + used + 16));
    d = mixLane(d, read64(p + used + 24));
  }
  lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
  return used;
}

// A tail of 13 bytes takes one 8-byte step, one 4-byte step and one single-byte step.
std::uint64_t finish(std::uint64_t h, const unsigned char* p, std::size_t n) {
  while (n >= 8) {
    h ^= mixLane(0, read64(p));
    h = std::rotl(h, 27) * kP1 + kP4;
    p += 8, n -= 8;
  }
  if (n >= 4) {
    h ^= static_cast<std::uint64_t>(read32(p)) * kP1;
    h = std::rotl(h, 23) * kP2 + kP3;
    p += 4, n -= 4;
  }
  while (n > 0) {
    h ^= *p * kP5;
    h = std::rotl(h, 11) * kP1;
    ++p, --n;
  }
  // Multiplication carries bits only upward, so these shifts bring the high ones back down.
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

std::uint64_t joinLanes(const std::uint64_t lanes[4]) {
  std::uint64_t h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
                    std::rotl(lanes[3], 18);
  for (int i = 0; i < 4; ++i) h = merge(h, lanes[i]);
  return h;
}

void initLanes(std::uint64_t lanes[4], std::uint64_t seed) {
  lanes[0] = seed + kP1 + kP2;
  lanes[1] = seed + kP2;
  lanes[2] = seed;
  lanes[3] = seed - kP1;
}

}  // namespace

std::uint64_t Hash64(std::string_view data, std::uint64_t seed) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  std::uint64_t h;
  std::size_t used = 0;
  if (n >= 32) {
    std::uint64_t lanes[4];
    initLanes(lanes, seed);
    used = stripes(lanes, p, n);
    h = joinLanes(lanes);
  } else {
    h = seed + kP5;
  }
  h += static_cast<std::uint64_t>(n);
  return finish(h, p + used, n - used);
}

Hasher::Hasher(std::uint64_t seed) : seed_(seed) { initLanes(lanes_, seed); }

void Hasher::Update(std::string_view data) {
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (data.empty()) return;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  total_ += n;
  // With a 32-byte stripe_, 40 bytes leave 8 waiting; 30 more give 24 to complete and run that
  // stripe, and 6 wait for the next call.
  if (buffered_ > 0) {
    std::size_t take = std::min(n, sizeof stripe_ - buffered_);
    std::memcpy(stripe_ + buffered_, p, take);
    buffered_ += take;
    p += take, n -= take;
    if (buffered_ < sizeof stripe_) return;
    stripes(lanes_, stripe_, sizeof stripe_);
    buffered_ = 0;
  }
  std::size_t used = stripes(lanes_, p, n);
  if (n > used) std::memcpy(stripe_, p + used, n - used);
  buffered_ = n - used;
}

// Leaves the state untouched, so more data may follow. total_ makes the choice because after
// exactly 32 bytes the buffer is empty although the lanes have run.
std::uint64_t Hasher::Digest() const {
  std::uint64_t h = total_ >= 32 ? joinLanes(lanes_) : seed_ + kP5;
  h += total_;
  return finish(h, stripe_, buffered_);
}

}  // namespace vell::journal
