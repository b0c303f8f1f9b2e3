// The growth budget: no single step may make a buffer larger than this.
// A counted insert, tab or put whose result would exceed it is refused
// before anything is built, so huge counts answer at once and never try
// to allocate the huge size.
#pragma once

#include <cstdint>
#include <string>

#include "core/model.h"

namespace vell::core {

// 1 GiB, counting each line's bytes plus a fixed cost per line, so a
// billion empty lines count too. With files the editor raises it to a
// quarter of the memory (file::DefaultBudgetBytes).
constexpr std::int64_t kBufferBudgetBytes = std::int64_t{1} << 30;
constexpr std::int64_t kLineCostBytes = 32;

// Why a step was refused, giving the budget in force in words: "Refused:
// the result would exceed the 5.8 GiB buffer limit."
std::string BudgetMessage();

// The buffer's size by the budget's measure.
std::int64_t BufferCost(Model& m);

// The budget in force: kBufferBudgetBytes unless lowered. The fuzz
// targets lower it to a few MiB so that huge counts reach the refusal at
// once instead of building a gigabyte first; the editor never changes it.
std::int64_t BufferBudgetBytes();
void SetBufferBudgetBytes(std::int64_t bytes);

// The work budget of the key-by-key replay of a counted insert (the keys
// that the faster replays cannot build at once, such as arrows): every
// replayed key costs about the length of the line it edits, so a count in
// the millions over a long line would run for hours. The replay stops
// once it has spent this many bytes of line copies (about a second's
// worth), and says so. Counted in bytes, each key at least kReplayKeyCost.
constexpr std::int64_t kReplayWorkBytes = std::int64_t{8} << 30;
constexpr std::int64_t kReplayKeyCost = 64;
std::int64_t ReplayWorkBytes();
void SetReplayWorkBytes(std::int64_t bytes);

// The keys one @ may play in all, macros played inside it included, so
// a macro that calls itself without end stops (about a few seconds of
// keys); the tests lower it.
constexpr std::int64_t kMacroKeys = 10'000'000;
std::int64_t MacroKeys();
void SetMacroKeys(std::int64_t keys);

// Whether adding addLines new lines and addBytes bytes keeps the buffer
// within the budget in force. Both arguments may be huge (count times length):
// callers compute them with SatMul/SatAdd so nothing overflows.
bool FitsBudget(Model& m, std::int64_t addBytes, std::int64_t addLines);

// Saturating arithmetic on non-negative-or-any signed 64-bit values.
std::int64_t SatAdd(std::int64_t a, std::int64_t b);
std::int64_t SatSub(std::int64_t a, std::int64_t b);
std::int64_t SatMul(std::int64_t a, std::int64_t b);

}  // namespace vell::core
