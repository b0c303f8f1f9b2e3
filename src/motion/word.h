// Word motions: w, W, e, E, b, crossing line ends.
#pragma once

#include <utility>

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// Byte classes of the word motions.
bool isBlank(unsigned char c);
bool isWordChar(unsigned char c);
bool isWordPunctuation(unsigned char c);

// Step functions: (x, y) in, the next (x, y) out; they only read the buffer.
std::pair<std::int64_t, std::int64_t> nextWordStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWordEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> nextWORDEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> prevWordStart(core::Model& m, std::int64_t x, std::int64_t y);

core::MaybeError MoveForwardWord(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWORD(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWordEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWORDEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveBackwardWord(core::Model& m, const core::Params& p);

}  // namespace vell::motion
