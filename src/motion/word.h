// Word motions: w, W, e, E, b, crossing line ends.
#pragma once

#include <utility>

#include "core/model.h"
#include "core/params.h"

namespace vell::motion {

// Byte classes of the word motions.
bool IsBlank(unsigned char c);
bool IsWordChar(unsigned char c);
bool IsWordPunctuation(unsigned char c);

// Step functions: (x, y) in, the next (x, y) out; they only read the buffer.
std::pair<std::int64_t, std::int64_t> NextWordStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> NextWORDStart(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> NextWordEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> NextWORDEnd(core::Model& m, std::int64_t x, std::int64_t y);
std::pair<std::int64_t, std::int64_t> PrevWordStart(core::Model& m, std::int64_t x, std::int64_t y);

core::MaybeError MoveForwardWord(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWORD(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWordEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveForwardWORDEnd(core::Model& m, const core::Params& p);
core::MaybeError MoveBackwardWord(core::Model& m, const core::Params& p);

}  // namespace vell::motion
