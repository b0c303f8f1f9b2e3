// The binding tables: one table of rows per keymap. A row says the keys,
// what the row is (motion, action or operator), the function and, for a
// motion, how an operator takes its span. Adding a key is adding a row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model.h"
#include "core/params.h"
#include "operator/target.h"
#include "tui/key.h"

namespace vell::input {

// A sequence of keys; no row binds more than kMax.
struct KeySeq {
  static constexpr std::size_t kMax = 4;
  std::array<tui::Key, kMax> Keys{};
  std::uint8_t Size = 0;

  // Appends k; false, with nothing appended, once the sequence is full.
  bool Push(tui::Key k);
  bool operator==(const KeySeq& o) const;
};

struct KeySeqHash {
  std::size_t operator()(const KeySeq& s) const noexcept;
};

// A Prompt row opens a prompt whose text, once entered, is the motion (the
// search of / and ?): the handler keeps the count and a waiting operator
// until then.
enum class RowKind { Motion, Action, Operator, TextObject, Prompt };

// How a motion's span type is decided when it does not stay the row's Type.
enum class TypeRule {
  Fixed,             // always Type
  InclusiveForward,  // ; and ,: inclusive when the motion went forward (as f and t)
  LinewiseCounted,   // %: linewise with a count (N%)
};

// A motion or an action: reads the count and arguments from Params and
// gives back what went wrong, if anything.
using CommandFn = core::MaybeError (*)(core::Model& m, const core::Params& p);

// A text object: the span it covers at the cursor, or nothing when there
// is none there. Params carries the object's key (Object) and i or a.
using ObjectFn = std::optional<core::Span> (*)(core::Model& m, const core::Params& p);

struct Row {
  std::string_view Keys;  // in the key notation: "gg", "<ctrl+d>"
  RowKind Kind = RowKind::Action;
  CommandFn Run = nullptr;                    // motions and actions
  operator_::OperatorFn Operate = nullptr;    // operators
  core::MotionType Type = core::CharwiseExclusive;  // motions: the span an operator takes
  // Whether the typed count reaches the function; without it the count is
  // dropped and the function runs with a count of 1.
  bool Counted = false;
  // Whether the row takes the key typed after it as its argument (the x
  // of fx, the w of iw); the row runs once that key is typed.
  bool TakesChar = false;
  ObjectFn Select = nullptr;  // text objects
  bool Inner = false;         // text objects: i rather than a
  TypeRule Rule = TypeRule::Fixed;  // motions
  // Operators: the keys that, typed after the operator's own, make it
  // act on whole lines besides the operator's keys again (the ~ of g~~);
  // empty when only the operator's keys do (dd).
  std::string_view Doubled = {};
  // A motion that jumps (G, gg, a mark, a search): where it started
  // becomes the place '' goes back to.
  bool Jump = false;
  // A row that may change the text but is no change the repeat (.) takes
  // again (a mark, an undo).
  bool NotAChange = false;
  // A counted motion whose count names where it goes (3G), not how often
  // it moves: staying where it was is no failure.
  bool CountIsPlace = false;
  // A row whose argument may be preceded by a count of its own and may be
  // a named form of a key (ctrl+w 3 +, ctrl+w ctrl+s, ctrl+w down).
  bool WindowKey = false;
};

class Keymap {
 public:
  // The rows of every table given, in order; the notation of each row's
  // keys is read once here.
  explicit Keymap(std::initializer_list<std::span<const Row>> tables);

  // The row bound to exactly seq, or none.
  const Row* Lookup(const KeySeq& seq) const;
  // True when a bound sequence is strictly longer than seq and starts with it.
  bool HasPrefix(const KeySeq& seq) const;
  // Whether seq is the doubled form of the operator row op: its own keys,
  // or its Doubled keys.
  bool IsDoubled(const Row& op, const KeySeq& opKeys, const KeySeq& seq) const;
  // Every row, for tests and listings.
  const std::unordered_map<KeySeq, const Row*, KeySeqHash>& Rows() const { return rows_; }

 private:
  std::unordered_map<KeySeq, const Row*, KeySeqHash> rows_;
  std::unordered_set<KeySeq, KeySeqHash> prefixes_;
  std::unordered_map<const Row*, KeySeq> doubled_;
};

// The four keymaps, built once, and the rows that only follow an operator
// (the text objects), looked up before the normal keymap's.
const Keymap& NormalKeymap();
const Keymap& OperatorPendingKeymap();
const Keymap& VisualKeymap();
const Keymap& InsertKeymap();
const Keymap& CommandKeymap();

}  // namespace vell::input
