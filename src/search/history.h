// The history of a prompt (the command line, the search prompt): the last
// entries given, newest last, each once, and their recall with up and down.
//
// Recall: the first Older() remembers what was typed; Older() and Newer()
// then step through the entries that begin with it; Newer() past the
// newest gives back what was typed. Any edit of the text, or leaving the
// prompt, should end the recall (StopRecall), so that the next Older()
// starts again from the new text.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vell::search {

class History {
 public:
  static constexpr std::size_t kDefaultCapacity = 100;

  explicit History(std::size_t capacity = kDefaultCapacity);

  // Adds `entry` as the newest (moving it there if it is already kept),
  // dropping the oldest beyond the capacity; ignores an empty entry. Ends
  // any recall.
  void Add(std::string_view entry);

  // Oldest first.
  const std::deque<std::string>& Entries() const { return entries_; }

  // The next older entry beginning with the text typed before the recall
  // began (`typed` when this call begins it); nullopt when there is none
  // (the text stays as it is).
  std::optional<std::string> Older(std::string_view typed);
  // The next newer one, or the typed text after the newest; nullopt when
  // not recalling or already back at the typed text.
  std::optional<std::string> Newer();
  void StopRecall();
  bool Recalling() const { return recalling_; }

 private:
  bool matches(std::size_t index) const;

  std::size_t capacity_;
  std::deque<std::string> entries_;
  bool recalling_ = false;
  std::string typed_;
  std::size_t at_ = 0;  // index of the entry shown; entries_.size(): the typed text
};

}  // namespace vell::search
