/*
 * Keeps one table of option rows and answers questions about it: finding a row from a typed name,
 * checking a value, and moving values between a row and a Settings record. A row points at its
 * Settings member, so Get, Put and OptionText need no code per option. The rule functions and the
 * lookup both work from the rows that table() builds, and pointers handed out to those rows stay
 * valid because the vector is const and static.
 */
#include "core/option_table.h"

#include <vector>

#include "core/list_chars.h"

namespace vell::core {

namespace {

// Like the other rules, reads the variant's alternative with std::get, which throws when v holds
// another type, so a rule belongs only on rows of the matching kind.
std::string atLeast0(const OptionValue& v) {
  return std::get<std::int64_t>(v) < 0 ? "must be at least 0" : "";
}
std::string atLeast1(const OptionValue& v) {
  return std::get<std::int64_t>(v) < 1 ? "must be at least 1" : "";
}
std::string nonEmpty(const OptionValue& v) {
  return std::get<std::string>(v).empty() ? "must not be empty" : "";
}
std::string listChars(const OptionValue& v) {
  // Parsed only for the error text; the resulting marks are dropped here, and the option keeps the
  // raw string.
  std::string error;
  (void)ParseListChars(std::get<std::string>(v), error);
  return error;
}

// Drawn at the start of every continuation row: characters a row can
// show, no control characters.
std::string printable(const OptionValue& v) {
  // The bytes are read as unsigned: where char is signed, the bytes of a multi-byte UTF-8
  // character would be negative, fall below 0x20 and be refused. An empty string passes, as
  // showbreak's default must.
  for (const unsigned char c : std::get<std::string>(v)) {
    if (c < 0x20 || c == 0x7F) return "must be printable characters";
  }
  return "";
}

std::string filetypeName(const OptionValue& v) {
  return ValidFiletypeName(std::get<std::string>(v)) ? "" : "must be letters, digits, _ - . or +";
}

// Parse offsets are 32 bits wide: a text past 4 GiB cannot be parsed.
std::string syntaxSize(const OptionValue& v) {
  const std::int64_t mb = std::get<std::int64_t>(v);
  // With megabytes of 2^20 bytes, 4095 of them are 4293918720 bytes, still under 2^32, while 4096
  // would be 2^32 itself.
  return mb < 1 || mb > 4095 ? "must be from 1 to 4095" : "";
}

using S = Settings;
using K = OptionKind;
using W = OptionScope;

// The order is the one abbreviations were always resolved in; listings
// sort by name. Built on first use: the defaults are read by other
// objects' initializers, in whatever order the program starts them.
const std::vector<Option>& table() {
  // Each default must hold the same type as its Field, hence the explicit std::int64_t and
  // std::string: Put skips a mismatch without a word.
  static const std::vector<Option> rows = {
    {"number", "nu", K::Bool, true, nullptr, W::Window, &S::Number,
     "show each line's number in the gutter"},
    {"relativenumber", "rnu", K::Bool, true, nullptr, W::Window, &S::RelativeNumber,
     "show each line's distance from the cursor's line in the gutter"},
    {"tabstop", "ts", K::Int, std::int64_t{2}, atLeast1, W::Buffer, &S::TabSize,
     "the columns a tab character takes, and the spaces the tab key inserts"},
    {"scrolloff", "so", K::Int, std::int64_t{8}, atLeast0, W::Global, &S::ScrollOff,
     "lines kept visible above and below the cursor"},
    {"hlsearch", "hls", K::Bool, true, nullptr, W::Global, &S::HlSearch,
     "highlight every match of the last search on screen"},
    {"incsearch", "is", K::Bool, true, nullptr, W::Global, &S::IncSearch,
     "move to the first match while the search pattern is typed"},
    {"ignorecase", "ic", K::Bool, false, nullptr, W::Global, &S::IgnoreCase,
     "searches ignore case"},
    {"smartcase", "scs", K::Bool, false, nullptr, W::Global, &S::SmartCase,
     "with ignorecase, a pattern with an upper-case letter keeps case"},
    {"shiftwidth", "sw", K::Int, std::int64_t{8}, atLeast0, W::Buffer, &S::ShiftWidth,
     "the columns > and < shift by (0: the tabstop)"},
    {"expandtab", "et", K::Bool, true, nullptr, W::Buffer, &S::ExpandTab,
     "the tab key and shifts write spaces only"},
    {"autoindent", "ai", K::Bool, false, nullptr, W::Buffer, &S::AutoIndent,
     "a new line takes the indentation of the line it was opened from"},
    {"list", "", K::Bool, false, nullptr, W::Window, &S::List,
     "show tabs, trailing blanks and line ends with the marks of listchars"},
    {"listchars", "lcs", K::String, std::string("tab:> ,trail:-,eol:$"), listChars, W::Global,
     &S::ListChars, "the marks of list: tab:XY[Z], trail:C, eol:C, space:C, nbsp:C", true},
    {"cursorline", "cul", K::Bool, false, nullptr, W::Window, &S::CursorLine,
     "draw the cursor's line with a background of its own"},
    {"textwidth", "tw", K::Int, std::int64_t{0}, atLeast0, W::Buffer, &S::TextWidth,
     "typing past this column breaks the line at a blank (0: never)"},
    {"softtabstop", "sts", K::Int, std::int64_t{0}, atLeast0, W::Buffer, &S::SoftTabStop,
     "tab and backspace in insert mode step by this many columns (0: off)"},
    {"shiftround", "sr", K::Bool, false, nullptr, W::Global, &S::ShiftRound,
     "> and < round the indentation to a multiple of shiftwidth"},
    {"wrapscan", "ws", K::Bool, true, nullptr, W::Global, &S::WrapScan,
     "searches go on from the other end of the text"},
    {"sidescrolloff", "siso", K::Int, std::int64_t{0}, atLeast0, W::Global, &S::SideScrollOff,
     "columns kept visible left and right of the cursor"},
    {"wrap", "", K::Bool, false, nullptr, W::Window, &S::Wrap,
     "lines wider than the window go on over the rows below"},
    {"linebreak", "lbr", K::Bool, false, nullptr, W::Window, &S::LineBreak,
     "with wrap, break rows at a blank rather than at the window's edge"},
    {"breakindent", "bri", K::Bool, false, nullptr, W::Window, &S::BreakIndent,
     "with wrap, continuation rows keep the line's indent"},
    {"showbreak", "sbr", K::String, std::string(), printable, W::Global, &S::ShowBreak,
     "with wrap, the text shown at the start of each continuation row"},
    {"mapleader", "", K::String, std::string("\\"), nonEmpty, W::Global, &S::MapLeader,
     "what <leader> stands for in a mapping, in the key notation"},
    {"syntaxmaxsize", "smxs", K::Int, std::int64_t{32}, syntaxSize, W::Global, &S::SyntaxMaxSize,
     "buffers larger than this many megabytes are not highlighted (a grammar's tree costs some thirty times the text)"},
    {"filetype", "ft", K::String, std::string(), filetypeName, W::Buffer, &S::Filetype,
     "the kind of text in the buffer, which grammar colours it (empty: none)"},
  };
  return rows;
}

}  // namespace

OptionValue Option::Get(const Settings& s) const {
  // The visit picks the member pointer's type, so the returned variant holds the type of the
  // field, as a copy.
  return std::visit([&](auto field) { return OptionValue{s.*field}; }, Field);
}

void Option::Put(Settings& s, const OptionValue& v) const {
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(s.*field)>;
        // A value of another type gives a null pointer here and leaves the field as it was. The
        // rule is not consulted, so callers run Check first when the value comes from a user.
        if (const T* value = std::get_if<T>(&v)) s.*field = *value;
      },
      Field);
}

std::span<const Option> Options() { return table(); }

const Option* FindOption(std::string_view name) {
  // Without this an empty name would equal the empty Short of "list" and return that row.
  if (name.empty()) return nullptr;
  // Exact names are tried over the whole table before abbreviations, so "list" and "wrap" find
  // their own rows although "listchars" and "wrapscan" begin with them.
  for (const Option& o : table()) {
    if (name == o.Name || name == o.Short) return &o;
  }
  const Option* found = nullptr;
  for (const Option& o : table()) {
    // An empty Short sets no minimum length. So "w" gives wrap, as wrapscan needs two letters,
    // while "wr" fits both and gives null.
    if (name.size() < o.Short.size() || o.Name.substr(0, name.size()) != name) continue;
    if (found != nullptr) return nullptr;  // shared by two names
    found = &o;
  }
  return found;
}

std::string OptionText(const Option& o, const Settings& s) {
  const OptionValue v = o.Get(s);
  if (const bool* b = std::get_if<bool>(&v)) return (*b ? "" : "no") + std::string(o.Name);
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::string(o.Name) + "=" + std::to_string(*n);
  // Only the string alternative is left at this point, so std::get cannot throw for the type.
  return std::string(o.Name) + "=" + std::get<std::string>(v);
}

}  // namespace vell::core
