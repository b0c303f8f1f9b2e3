// What a line transform gives back: the new text, or why there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vell::transform {

// No transform builds a line longer than this; past it the transform is
// refused, so that a huge count answers at once instead of allocating.
constexpr std::int64_t kMaxLineBytes = std::int64_t{1} << 30;
constexpr const char* kTooLongMessage = "Refused: the line would exceed the 1 GiB line limit.";

template <class T>
struct Outcome {
  std::optional<T> Value;
  std::string Error;  // set when there is no Value: what went wrong, for the user

  static Outcome Ok(T value) { return Outcome{std::move(value), {}}; }
  static Outcome Fail(std::string error) { return Outcome{std::nullopt, std::move(error)}; }
  explicit operator bool() const { return Value.has_value(); }
};

}  // namespace vell::transform
