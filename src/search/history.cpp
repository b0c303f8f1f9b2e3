/*
 * Keeps prompt entries in a deque, oldest at the front, and walks it with a cursor that Older()
 * moves to the front and Newer() to the back, skipping entries that do not begin with the
 * remembered text. Add() ends the recall before it changes the deque, since the cursor is an index
 * into it.
 */
#include "search/history.h"

#include <algorithm>

namespace vell::search {

// At least 1, so that the entry just added survives the trimming in Add().
History::History(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void History::Add(std::string_view entry) {
  StopRecall();
  if (entry.empty()) return;
  const auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it != entries_.end()) entries_.erase(it);
  entries_.emplace_back(entry);
  while (entries_.size() > capacity_) entries_.pop_front();
}

bool History::matches(std::size_t index) const {
  return std::string_view(entries_[index]).substr(0, typed_.size()) == typed_;
}

std::optional<std::string> History::Older(std::string_view typed) {
  if (!recalling_) {
    recalling_ = true;
    typed_ = std::string(typed);
    at_ = entries_.size();
  }
  for (std::size_t i = at_; i > 0; --i) {
    if (matches(i - 1)) {
      at_ = i - 1;
      return entries_[at_];
    }
  }
  return std::nullopt;
}

std::optional<std::string> History::Newer() {
  if (!recalling_ || at_ >= entries_.size()) return std::nullopt;
  for (std::size_t i = at_ + 1; i < entries_.size(); ++i) {
    if (matches(i)) {
      at_ = i;
      return entries_[at_];
    }
  }
  at_ = entries_.size();
  return typed_;
}

void History::StopRecall() {
  recalling_ = false;
  typed_.clear();
  at_ = 0;
}

}  // namespace vell::search
