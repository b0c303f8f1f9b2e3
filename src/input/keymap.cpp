/*
 * Builds the keymaps of the editor's modes from constant tables of rows. Small constexpr functions
 * make a row of each kind, and others take a row by value, set one or two flags and give it back,
 * so they can be nested inside the tables. The Keymap constructor then reads each row's notation
 * into a KeySeq, indexes the row by it and records the shorter sequences that lead to it, which is
 * what Lookup and HasPrefix answer from. A keymap keeps pointers to the rows, not copies, so the
 * tables must outlive it. Each accessor builds its keymap on its first call, and that is when a
 * row with bad or repeated keys throws.
 */
#include "input/keymap.h"

#include "core/windows.h"

#include <stdexcept>
#include <string>
#include <variant>

#include "action/case_toggle.h"
#include "action/char_replace.h"
#include "action/cmdline_edit.h"
#include "action/insert.h"
#include "action/line_join.h"
#include "action/mode_entry.h"
#include "action/normal_change.h"
#include "action/number_add.h"
#include "action/put.h"
#include "command/line_commands.h"
#include "action/undo.h"
#include "action/visual_area.h"
#include "action/set_mark.h"
#include "command/completion.h"
#include "command/file_handlers.h"
#include "command/registry.h"
#include "core/files.h"
#include "input/prompt.h"
#include "motion/basic.h"
#include "motion/bracket.h"
#include "motion/cmdline_cursor.h"
#include "motion/find_char.h"
#include "motion/jump.h"
#include "motion/line_pos.h"
#include "motion/mark_jump.h"
#include "motion/object.h"
#include "motion/search.h"
#include "motion/paragraph.h"
#include "motion/screen.h"
#include "motion/screen_row.h"
#include "motion/word.h"
#include "motion/word_back.h"
#include "operator/change.h"
#include "operator/delete.h"
#include "operator/letter_case.h"
#include "operator/filter_prompt.h"
#include "operator/shift.h"
#include "operator/yank.h"
#include "search/search_state.h"
#include "tui/notation.h"

namespace vell::input {

bool KeySeq::Push(tui::Key k) {
  // A full sequence is left as it was. parse counts on the false: a fifth key in a row's notation
  // makes the row an error instead of being cut off.
  if (Size >= kMax) return false;
  Keys[Size++] = k;
  return true;
}

// Slots past Size take no part, so what they hold cannot make two sequences differ. KeySeqHash
// reads the same keys, which keeps equal sequences at equal hashes, as the unordered containers
// require.
bool KeySeq::operator==(const KeySeq& o) const {
  if (Size != o.Size) return false;
  for (std::size_t i = 0; i < Size; ++i) {
    if (Keys[i] != o.Keys[i]) return false;
  }
  return true;
}

std::size_t KeySeqHash::operator()(const KeySeq& s) const noexcept {
  std::size_t h = s.Size;
  // The product is taken before the xor, so the place of a key matters: for two keys a and b the
  // result is ((2 * 1000003) ^ a) * 1000003 ^ b, and "gj" and "jg" normally land apart.
  for (std::size_t i = 0; i < s.Size; ++i) h = h * 1000003u ^ s.Keys[i].Value();
  return h;
}

namespace {

using core::CharwiseExclusive;
using core::CharwiseInclusive;
using core::Linewise;

constexpr Row motion(std::string_view keys, CommandFn f, core::MotionType t, bool counted) {
  return Row{keys, RowKind::Motion, f, nullptr, t, counted};
}
constexpr Row action(std::string_view keys, CommandFn f, bool counted) {
  // The type is filled in only because Counted comes after it in Row's order; a span type has
  // meaning for motions.
  return Row{keys, RowKind::Action, f, nullptr, CharwiseExclusive, counted};
}
// The function goes into Operate and Run stays null, so a caller has to look at Kind before it
// calls either. The doubled keys are still notation here; the Keymap constructor reads them.
constexpr Row op(std::string_view keys, operator_::OperatorFn f, std::string_view doubled = {}) {
  Row r{keys, RowKind::Operator, nullptr, f, CharwiseExclusive, false};
  r.Doubled = doubled;
  return r;
}
// A motion or action that takes the next key as its argument (f x, r x).
constexpr Row withChar(Row r) {
  r.TakesChar = true;
  return r;
}
constexpr Row withRule(Row r, TypeRule rule) {
  // The rule can override the row's Type when the motion runs: ; is bound as exclusive, yet counts
  // as inclusive when the find went forward.
  r.Rule = rule;
  return r;
}
constexpr Row prompt(std::string_view keys, CommandFn f) {
  // Run only opens the prompt. Counted is true so that the typed count reaches that function,
  // which has to hold it until the text is entered.
  return Row{keys, RowKind::Prompt, f, nullptr, CharwiseExclusive, true};
}
// i and a, then the object's key.
constexpr Row object(std::string_view keys, ObjectFn f, bool inner) {
  // Only i or a is the bound sequence. The two true values after the type are Counted and
  // TakesChar, so in diw the row is found at i and the w comes to f as an argument; no row is
  // needed for each object.
  return Row{keys, RowKind::TextObject, nullptr, nullptr, CharwiseExclusive, true, true, f, inner};
}

constexpr Row jump(Row r) {
  r.Jump = true;
  return r;
}
constexpr Row takesChar(Row r) {
  r.TakesChar = true;
  return r;
}
constexpr Row countIsPlace(Row r) {
  // Without this flag, 1G typed on the first line would count as a motion that failed to move.
  r.CountIsPlace = true;
  return r;
}
constexpr Row notAChange(Row r) {
  r.NotAChange = true;
  return r;
}
constexpr Row windowKeys(Row r) {
  // Both flags are needed: TakesChar makes the row wait for another key, and WindowKey widens what
  // may come there to a count or a named key.
  r.TakesChar = true;
  r.WindowKey = true;
  return r;
}

// The command line's enter: the text goes to the default registry.
core::MaybeError runCommandLine(core::Model& m, const core::Params&) {
  // The line enters the history before it runs, so it can be recalled even when the command fails.
  m.Search().CommandHistory.Add(m.Command());
  // Kept once it has run, so that an @: inside it (:normal @:) runs the
  // line before, not itself.
  const std::string line = m.Command();
  // The text to run is taken from the model, not passed in. The command may replace that text, as
  // playMacro does with SetCommand for @:, which is why the copy above is made first.
  core::MaybeError err = action::ExecuteCommandLine(m, &command::DefaultRegistry());
  // Stored whether or not the run failed, so @: can try a failed line again. An empty line leaves
  // the earlier one in place.
  if (!line.empty()) m.Search().LastCommandLine = line;
  return err;
}

core::MaybeError windowKey(core::Model& m, const core::Params& p) {
  core::Windows* w = m.WindowCommands();
  // With no window commands attached to the model, the key fails without a message of its own.
  if (w == nullptr) return core::QuietFailure();
  // A count of 0 stands for none typed, so Key can tell a bare key from one with a typed 1.
  return w->Key(p.Char, p.CountGiven ? p.Count : 0);
}

// ZZ writes the buffer if it changed and quits, as :x; ZQ quits
// discarding changes, as :q!.
core::MaybeError writeAndQuit(core::Model& m, const core::Params&) {
  // Goes straight to the registry and not through runCommandLine, so ZZ is not added to the
  // command history there and does not become the line @: repeats.
  return command::DefaultRegistry().Execute(m, "x");
}
core::MaybeError quitDiscarding(core::Model& m, const core::Params&) {
  return command::DefaultRegistry().Execute(m, "q!");
}

// ctrl+^: the buffer shown before this one, as :e #.
core::MaybeError alternateBuffer(core::Model& m, const core::Params&) {
  return command::cmdAlternate(m, false);
}

// ctrl+g: the file's name, whether it is modified, its lines and where
// the cursor is in them.
core::MaybeError fileInfo(core::Model& m, const core::Params&) {
  // A model without file commands has no name to show, so the text is then put together below from
  // the line count and the cursor alone.
  if (core::Files* f = m.FileCommands()) {
    m.SetCommandOutput(f->FileInfo());
    return std::nullopt;
  }
  const std::int64_t lines = m.LineCount();
  // CursorY counts from 0, hence the + 1: with 10 lines and CursorY 4 it is 5 * 100 / 10, shown as
  // --50%--. The division drops the fraction, so the first of 3 lines gives 33. The max keeps a
  // line count of 0 from dividing by zero.
  m.SetCommandOutput("\"[No Name]\" " + std::to_string(lines) + (lines == 1 ? " line" : " lines") + " --" +
                     std::to_string((m.CursorY() + 1) * 100 / std::max<std::int64_t>(lines, 1)) + "%--");
  return std::nullopt;
}

// The motions of normal and visual mode.
constexpr Row kMotions[] = {
    motion("j", motion::MoveDown, Linewise, true),
    motion("k", motion::MoveUp, Linewise, true),
    motion("h", motion::MoveLeft, CharwiseExclusive, true),
    motion("l", motion::MoveRight, CharwiseExclusive, true),
    jump(countIsPlace(motion("G", motion::MoveToBottom, Linewise, true))),
    jump(countIsPlace(motion("gg", motion::MoveToTop, Linewise, true))),
    // ' to a mark's line, ` to its place; '' and `` back where the last
    // jump began. The jumps: going to a line or a mark, the searches, the
    // bracket match, paragraphs and the screen's top, middle and bottom;
    // scrolling a page or half of one is no jump.
    jump(takesChar(motion("'", motion::GoToMarkLine, Linewise, false))),
    jump(takesChar(motion("`", motion::GoToMark, CharwiseExclusive, false))),
    motion("0", motion::MoveToLineStart, CharwiseExclusive, false),
    motion("$", motion::MoveToLineEnd, CharwiseInclusive, false),
    motion("_", motion::MoveToLineContentStart, CharwiseExclusive, false),
    motion("^", motion::MoveToLineContentStart, CharwiseExclusive, false),
    motion("|", motion::MoveToColumn, CharwiseExclusive, true),
    motion("w", motion::MoveForwardWord, CharwiseExclusive, true),
    motion("W", motion::MoveForwardWORD, CharwiseExclusive, true),
    motion("e", motion::MoveForwardWordEnd, CharwiseInclusive, true),
    motion("E", motion::MoveForwardWORDEnd, CharwiseInclusive, true),
    motion("b", motion::MoveBackwardWord, CharwiseExclusive, true),
    jump(motion("n", motion::SearchNext, CharwiseExclusive, true)),
    jump(motion("N", motion::SearchPrevious, CharwiseExclusive, true)),
    jump(motion("*", motion::SearchWordForward, CharwiseExclusive, true)),
    jump(motion("#", motion::SearchWordBackward, CharwiseExclusive, true)),
    prompt("/", OpenSearchForward),
    prompt("?", OpenSearchBackward),
    motion("B", motion::MoveBackwardWORD, CharwiseExclusive, true),
    motion("ge", motion::MoveBackwardWordEnd, CharwiseInclusive, true),
    motion("gE", motion::MoveBackwardWORDEnd, CharwiseInclusive, true),
    motion("g_", motion::MoveToLastNonBlank, CharwiseInclusive, true),
    // By screen rows, for soft wrap.
    motion("gj", motion::MoveScreenRowDown, CharwiseExclusive, true),
    motion("gk", motion::MoveScreenRowUp, CharwiseExclusive, true),
    motion("g0", motion::MoveScreenRowStart, CharwiseExclusive, false),
    motion("gm", motion::MoveScreenRowMiddle, CharwiseExclusive, false),
    motion("g$", motion::MoveScreenRowEnd, CharwiseInclusive, false),
    motion("+", motion::MoveDownFirstNonBlank, Linewise, true),
    motion("<enter>", motion::MoveDownFirstNonBlank, Linewise, true),
    motion("-", motion::MoveUpFirstNonBlank, Linewise, true),
    withChar(motion("f", motion::FindForward, CharwiseInclusive, true)),
    withChar(motion("F", motion::FindBackward, CharwiseExclusive, true)),
    withChar(motion("t", motion::TillForward, CharwiseInclusive, true)),
    withChar(motion("T", motion::TillBackward, CharwiseExclusive, true)),
    withRule(motion(";", motion::RepeatFind, CharwiseExclusive, true), TypeRule::InclusiveForward),
    withRule(motion(",", motion::RepeatFindReversed, CharwiseExclusive, true), TypeRule::InclusiveForward),
    jump(withRule(motion("%", motion::MoveToMatch, CharwiseInclusive, true), TypeRule::LinewiseCounted)),
    jump(motion("}", motion::MoveParagraphForward, CharwiseExclusive, true)),
    jump(motion("{", motion::MoveParagraphBackward, CharwiseExclusive, true)),
    jump(motion("H", motion::MoveToScreenTop, Linewise, true)),
    jump(motion("M", motion::MoveToScreenMiddle, Linewise, false)),
    jump(motion("L", motion::MoveToScreenBottom, Linewise, true)),
    motion("<ctrl+f>", motion::PageDown, Linewise, true),
    motion("<ctrl+b>", motion::PageUp, Linewise, true),
};

// Scrolling the view, in normal and visual mode; after an operator they
// are no motion and cancel it.
constexpr Row kView[] = {
    action("<ctrl+e>", motion::ScrollLinesDown, true),
    action("<ctrl+y>", motion::ScrollLinesUp, true),
    action("zt", motion::ScrollCursorToTop, true),
    action("zz", motion::ScrollCursorToMiddle, true),
    action("zb", motion::ScrollCursorToBottom, true),
};

// These rows share a keymap with kMotions and kView, so none may bind a sequence found there. The
// i and a here start insert mode, which is why the text objects on the same keys are in a table of
// their own that NormalKeymap leaves out. The last argument of g~, gu and gU allows the short
// forms g~~, guu and gUU. A "<" is written <lt> because a bare one opens a key name.
constexpr Row kNormal[] = {
    motion("<ctrl+u>", motion::ScrollUpHalfPage, Linewise, false),
    motion("<ctrl+d>", motion::ScrollDownHalfPage, Linewise, false),
    op("d", operator_::Delete),
    op("y", operator_::Yank),
    op("c", operator_::Change),
    action("i", action::EnterInsert, true),
    action("a", action::EnterInsertAfter, true),
    action("I", action::EnterInsertLineStart, true),
    action("A", action::EnterInsertLineEnd, true),
    action("o", action::OpenLineBelow, true),
    action("O", action::OpenLineAbove, true),
    action(":", action::EnterCommandMode, false),
    action("v", action::EnterVisualMode, false),
    action("V", action::EnterVisualLineMode, false),
    action("<ctrl+v>", action::EnterVisualBlockMode, false),
    action("x", action::DeleteChar, true),
    action("D", action::DeleteToEndOfLine, true),
    action("C", action::ChangeToEndOfLine, true),
    action("s", action::SubstituteChar, true),
    action("S", action::SubstituteLine, true),
    action("p", action::Put, true),
    action("P", action::PutBefore, true),
    action("&", command::RepeatSubstitution, false),
    action("g&", command::RepeatSubstitutionEverywhere, false),
    action("gn", motion::SelectNextMatch, false),
    action("gN", motion::SelectPreviousMatch, false),
    op("g~", operator_::SwapCase, "~"),
    op("gu", operator_::Lowercase, "u"),
    op("gU", operator_::Uppercase, "U"),
    op("!", operator_::FilterPrompt),
    op(">", operator_::ShiftRight),
    op("<lt>", operator_::ShiftLeft),
    action("J", action::JoinLinesSpaced, true),
    action("gJ", action::JoinLinesPlain, true),
    withChar(action("r", action::ReplaceChar, true)),
    action("~", action::ToggleCaseForward, true),
    action("X", action::DeleteCharBefore, true),
    action("Y", operator_::YankLines, true),
    action("<ctrl+a>", action::IncrementNumber, true),
    action("<ctrl+x>", action::DecrementNumber, true),
    action("gv", action::ReselectVisual, false),
    notAChange(action("u", action::Undo, true)),
    notAChange(action("<ctrl+r>", action::Redo, true)),
    notAChange(action("g-", action::EarlierState, true)),
    notAChange(action("g+", action::LaterState, true)),
    // ctrl+w and a key: the window commands, with the count before.
    notAChange(windowKeys(action("<ctrl+w>", windowKey, true))),
    action("ZZ", writeAndQuit, false),
    action("ZQ", quitDiscarding, false),
    notAChange(action("<ctrl+^>", alternateBuffer, false)),
    notAChange(action("<ctrl+g>", fileInfo, false)),
    notAChange(takesChar(action("m", action::SetMark, false))),
};

// Text objects, after an operator and in the visual modes.
constexpr Row kObjects[] = {
    object("i", motion::SelectObject, true),
    object("a", motion::SelectObject, false),
};

// gn and gN after an operator: the match as an object.
constexpr Row kMatchObjects[] = {
    Row{"gn", RowKind::TextObject, nullptr, nullptr, CharwiseInclusive, false, false, motion::NextMatchObject, true},
    Row{"gN", RowKind::TextObject, nullptr, nullptr, CharwiseInclusive, false, false, motion::PreviousMatchObject, true},
};

// The selection is already the span, so changing case needs no g: ~, u and U are operators by
// themselves, and u does not undo here. kObjects is in the same keymap and holds i and a, so those
// two keys cannot be bound in this table.
constexpr Row kVisual[] = {
    action("gn", motion::SelectNextMatch, false),
    action("gN", motion::SelectPreviousMatch, false),
    op("d", operator_::Delete),
    op("x", operator_::Delete),
    op("y", operator_::Yank),
    op("c", operator_::Change),
    action("p", action::PutOverSelection, true),
    action(":", EnterCommandModeFromVisual, false),
    op("~", operator_::SwapCase),
    op("u", operator_::Lowercase),
    op("U", operator_::Uppercase),
    op(">", operator_::ShiftRight),
    op("<lt>", operator_::ShiftLeft),
    action("J", action::JoinSelectionSpaced, false),
    action("gJ", action::JoinSelectionPlain, false),
    withChar(action("r", action::ReplaceSelection, false)),
    action("o", action::SwapVisualEnds, false),
    action("gv", action::ReselectVisual, false),
    action("I", action::BlockInsertBefore, false),
    action("A", action::BlockInsertAfter, false),
};

// Insert mode and the command line run their rows with no count.
constexpr Row kInsert[] = {
    motion("<down>", motion::MoveDown, Linewise, false),
    motion("<up>", motion::MoveUp, Linewise, false),
    motion("<left>", motion::MoveLeft, CharwiseExclusive, false),
    motion("<right>", motion::MoveRight, CharwiseExclusive, false),
    action("<home>", action::InsertHome, false),
    action("<end>", action::InsertEnd, false),
    action("<enter>", action::InsertNewline, false),
    action("<backspace>", action::InsertBackspace, false),
    action("<delete>", action::InsertDelete, false),
    action("<tab>", action::InsertTab, false),
    action("<ctrl+w>", action::InsertDeletePreviousWord, false),
    action("<ctrl+u>", action::InsertDeleteToLineStart, false),
    action("<ctrl+h>", action::InsertBackspace, false),
    action("<ctrl+o>", action::InsertOneCommand, false),
};

// Only named and ctrl keys are bound, so Lookup gives null for an ordinary character. <ctrl+b> and
// <ctrl+e> move to the ends of the line here, while kMotions and kView use them for scrolling; the
// tables never meet in one keymap, so they do not clash.
constexpr Row kCommand[] = {
    motion("<left>", motion::MoveCommandLeft, CharwiseExclusive, false),
    motion("<right>", motion::MoveCommandRight, CharwiseExclusive, false),
    action("<esc>", action::ExitCommandMode, false),
    action("<enter>", runCommandLine, false),
    action("<backspace>", action::CommandBackspace, false),
    action("<delete>", action::CommandDelete, false),
    action("<ctrl+w>", action::CommandDeletePreviousWord, false),
    action("<up>", RecallOlder, false),
    action("<down>", RecallNewer, false),
    action("<tab>", command::CompleteNext, false),
    action("<shift+tab>", command::CompletePrevious, false),
    action("<ctrl+u>", action::CommandDeleteToStart, false),
    motion("<home>", motion::MoveCommandStart, CharwiseExclusive, false),
    motion("<ctrl+b>", motion::MoveCommandStart, CharwiseExclusive, false),
    motion("<end>", motion::MoveCommandEnd, CharwiseExclusive, false),
    motion("<ctrl+e>", motion::MoveCommandEnd, CharwiseExclusive, false),
};

KeySeq parse(std::string_view notation) {
  const tui::ParsedKeys parsed = tui::ParseKeys(notation);
  KeySeq seq;
  // Empty notation counts as an error too, since it would otherwise bind the empty sequence.
  bool ok = parsed.Error.empty() && !parsed.Strokes.empty();
  for (const auto& s : parsed.Strokes) {
    // A stroke can also be a paste, which no row can bind; get_if then gives null and the row is
    // refused.
    const auto* k = std::get_if<tui::Key>(&s);
    // ok comes first, so after one bad stroke nothing more is pushed and a later good key cannot
    // turn the result back to true.
    ok = ok && k != nullptr && seq.Push(*k);
  }
  // The rows are this file's own: a row that does not read is a fault here.
  if (!ok) throw std::logic_error("keymap row with keys that do not read: " + std::string(notation));
  return seq;
}

}  // namespace

// The spans are needed only while this runs, but the addresses of their rows are kept, so the
// arrays behind them must live as long as the keymap. Those in this file have static storage.
Keymap::Keymap(std::initializer_list<std::span<const Row>> tables) {
  for (const auto& table : tables) {
    for (const Row& row : table) {
      const KeySeq seq = parse(row.Keys);
      // One row for a sequence: a second would never be reached.
      if (!rows_.emplace(seq, &row).second) {
        // emplace keeps the first row and reports the second as not inserted. This holds across
        // tables as well: kNormal and kObjects in one keymap would throw here at "i".
        throw std::logic_error("keymap binds the same keys twice: " + std::string(row.Keys));
      }
      // Keyed by the row's address, and only for rows that have such keys; dd needs no entry.
      if (!row.Doubled.empty()) doubled_.emplace(&row, parse(row.Doubled));
      KeySeq prefix;
      // Stops one key short, so a full sequence is never recorded as its own prefix: "gg" adds
      // "g", and a row of one key adds nothing. Writing i + 1 < Size also avoids subtracting from
      // an unsigned size. Rows that share a prefix, as "gg" and "gj" do, leave one entry in the
      // set.
      for (std::size_t i = 0; i + 1 < seq.Size; ++i) {
        prefix.Push(seq.Keys[i]);
        prefixes_.insert(prefix);
      }
    }
  }
}

const Row* Keymap::Lookup(const KeySeq& seq) const {
  auto it = rows_.find(seq);
  // Null covers both an unbound sequence and an unfinished one such as "g"; HasPrefix tells the
  // two apart.
  return it == rows_.end() ? nullptr : it->second;
}

// In the normal keymap this is true for "g" and false for "gg", which nothing longer starts with.
bool Keymap::HasPrefix(const KeySeq& seq) const { return prefixes_.count(seq) != 0; }

// seq holds just the keys typed after the operator. With gu as op, both "gu" (typed gugu) and "u"
// (typed guu) match; with d, only "d" does. op has to be the row Lookup returned, because a copy
// has another address and its Doubled keys would not be found.
bool Keymap::IsDoubled(const Row& op, const KeySeq& opKeys, const KeySeq& seq) const {
  if (seq == opKeys) return true;
  auto it = doubled_.find(&op);
  return it != doubled_.end() && it->second == seq;
}

const Keymap& NormalKeymap() {
  // Built on the first call, and safely so if threads race to it. If the constructor throws,
  // nothing is kept and the next call tries again. The order of the tables does not decide between
  // rows, since a repeated sequence throws.
  static const Keymap k{kMotions, kView, kNormal};
  return k;
}
const Keymap& VisualKeymap() {
  // kNormal is left out because several of its keys mean something else over a selection: i, a, p,
  // u, o and J among them.
  static const Keymap k{kMotions, kView, kVisual, kObjects};
  return k;
}
const Keymap& OperatorPendingKeymap() {
  // Holds objects only, so motions must still be looked up in the normal keymap. For dgg, "g" is a
  // prefix here because of gn, but "gg" is found only there. A gn after an operator is the match
  // object, although NormalKeymap binds the same keys as an action.
  static const Keymap k{kObjects, kMatchObjects};
  return k;
}
const Keymap& InsertKeymap() {
  // Each row binds a single key, so HasPrefix is false for any sequence and a key is settled as
  // soon as it is typed. The same goes for the command line's keymap.
  static const Keymap k{kInsert};
  return k;
}
const Keymap& CommandKeymap() {
  static const Keymap k{kCommand};
  return k;
}

}  // namespace vell::input
