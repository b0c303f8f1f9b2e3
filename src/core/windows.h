// The windows, as the colon commands and the ctrl+w keys reach them: the
// editor implements this over its layout.
#pragma once

#include <cstdint>
#include <string>

#include "core/model.h"

namespace vell::core {

class Windows {
 public:
  virtual ~Windows() = default;

  // :split and :vsplit (sideBySide): a new window above (left of) the
  // current one on the same buffer, or on file when one is named; with
  // empty (:new, :vnew), on a new empty buffer. size: the new window's
  // height (width), 0 for half.
  virtual MaybeError Split(bool sideBySide, const std::string& file, bool empty, std::int64_t size) = 0;
  // Closes the current window; an error for the last one.
  virtual MaybeError Close() = 0;
  // Closes every other window.
  virtual MaybeError Only() = 0;
  virtual std::int64_t Count() = 0;
  // ctrl+w followed by key, with the count typed before (0: none).
  virtual MaybeError Key(char32_t key, std::int64_t count) = 0;
};

}  // namespace vell::core
