/*
 * Prices a buffer and a planned addition in bytes and compares the sum with an adjustable limit.
 * The arithmetic saturates, so a huge request cannot wrap negative and seem to fit. The limits are
 * process-wide variables, read and set without a lock.
 */
#include "core/budget.h"

#include <limits>

#include "format/size_words.h"

namespace vell::core {

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t budgetBytes = kBufferBudgetBytes;
std::int64_t replayWorkBytes = kReplayWorkBytes;
std::int64_t macroKeys = kMacroKeys;
}  // namespace

std::int64_t BufferBudgetBytes() { return budgetBytes; }
std::string BudgetMessage() {
  return "Refused: the result would exceed the " + format::SizeWords(budgetBytes) + " buffer limit.";
}
void SetBufferBudgetBytes(std::int64_t bytes) { budgetBytes = bytes; }
std::int64_t ReplayWorkBytes() { return replayWorkBytes; }
void SetReplayWorkBytes(std::int64_t bytes) { replayWorkBytes = bytes; }
std::int64_t MacroKeys() { return macroKeys; }
void SetMacroKeys(std::int64_t keys) { macroKeys = keys; }

std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // Addition overflows only when both operands share a sign, so b alone tells the direction.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

std::int64_t SatSub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // Here overflow needs opposite signs: subtracting a negative b went past the top.
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMax : kMin;
  return r;
}

std::int64_t SatMul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // A zero operand never overflows, so comparing signs is enough.
  if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? kMin : kMax;
  return r;
}

std::int64_t BufferCost(Model& m) {
  return SatAdd(m.Bytes(), SatMul(m.LineCount(), kLineCostBytes));
}

bool FitsBudget(Model& m, std::int64_t addBytes, std::int64_t addLines) {
  std::int64_t add = SatAdd(addBytes, SatMul(addLines, kLineCostBytes));
  // A sum equal to the budget still fits.
  return SatAdd(BufferCost(m), add) <= budgetBytes;
}

}  // namespace vell::core
