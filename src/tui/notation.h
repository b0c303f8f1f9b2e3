// The key notation: keys, pastes and resizes written as text, as in
// "ihello<esc>". Case files, the fuzzers' inputs and dictionaries, the
// benchmarks, the end-to-end tests and the binding tables all use it.
//
//   a UTF-8 character      the key of that character ("j", "é", " ")
//   <name>                 the key that name means (see KeyName):
//                          <esc>, <enter>, <ctrl+d>, <up>, <shift+tab>,
//                          <lt> for "<", <space> for " "
//   <[text]>               text pasted (up to the first "]>"); in it each
//                          carriage return and each line feed is a line
//                          break, as the terminal layer gives them ('\n')
//   <resize>               the terminal changes size (what to, the reader
//                          of the notation decides)
//   line feed, carriage    the enter key, as a terminal sends it; a tab is
//   return                 the tab key
//   a byte that starts no  a paste of that byte alone: the only way such
//   valid character        bytes reach the editor
//
// Read strictly (everything but the fuzzers), a "<" that starts neither a
// known name nor a paste closed by "]>" is an error. Read leniently (for
// the fuzzers, where every input must mean something), such a "<" is the
// key "<", a name longer than kMaxNameBytes is not looked for, and an
// unclosed paste runs to the end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tui/event.h"
#include "tui/key.h"

namespace vell::tui {

struct Resize {
  bool operator==(const Resize&) const = default;
};

// One thing the notation says happens: a key, a paste, or a resize.
using Stroke = std::variant<Key, PasteEvent, Resize>;

enum class Reading { Strict, Lenient };

struct ParsedKeys {
  std::vector<Stroke> Strokes;  // read strictly, those before any error
  std::string Error;            // why the notation is wrong; empty if it is not
};

inline constexpr std::size_t kMaxNameBytes = 32;

ParsedKeys ParseKeys(std::string_view notation, Reading how = Reading::Strict);

// The event of a key or a paste; nullopt for a resize, whose size the
// reader of the notation decides.
std::optional<Event> EventOf(const Stroke& s);

// The notation of a key ("j", "<lt>", "<esc>", "<ctrl+d>"), appended to
// out. Read back strictly, it gives the same key.
void AppendKeyNotation(Key k, std::string& out);
// The notation of strokes; read back strictly it gives the same strokes,
// for every paste that holds no "]>" and no carriage return.
std::string PrintKeys(const std::vector<Stroke>& strokes);
std::string PrintKeys(const std::vector<Key>& keys);

}  // namespace vell::tui
