// The outcome of a journal operation: done, or a message for the user
// saying what went wrong and what was kept. Journal failures never throw,
// since the editor goes on without a journal when it cannot keep one.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vell::journal {

// Success, or the reason in words a user understands.
class Status {
 public:
  Status() = default;
  static Status Failure(std::string message) {
    Status s;
    s.message_ = std::move(message);
    return s;
  }
  bool Ok() const { return !message_; }
  explicit operator bool() const { return Ok(); }
  // Empty when Ok().
  const std::string& Message() const {
    static const std::string kNone;
    return message_ ? *message_ : kNone;
  }

 private:
  std::optional<std::string> message_;
};

// A value, or the reason there is none.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Status failure) : v_(failure.Message()) {}  // NOLINT
  static Result Failure(std::string message) { return Result(Status::Failure(std::move(message))); }

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<0>(v_); }
  const T& Value() const { return std::get<0>(v_); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  // Empty when Ok().
  std::string Message() const { return Ok() ? std::string() : std::get<1>(v_); }
  Status AsStatus() const { return Ok() ? Status() : Status::Failure(std::get<1>(v_)); }

 private:
  std::variant<T, std::string> v_;
};

}  // namespace vell::journal
