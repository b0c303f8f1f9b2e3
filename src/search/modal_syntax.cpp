/*
 * Turns a pattern typed in modal-editor syntax into RE2 syntax in one left-to-right pass, and
 * escapes plain text for the same syntax. Each step reads one item at the cursor, decides from the
 * current mode and a leading backslash whether it is an operator, and appends the RE2 text
 * together with the user's offset for each byte. A stack of frames, one per open group above a
 * base frame, adds up how many line breaks a match may hold. Three flags carried from item to item
 * decide whether a repetition is allowed and whether `^` is an anchor. The first error ends the
 * pass.
 */
#include "search/modal_syntax.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "search/utf8.h"

namespace vell::search {
namespace {

enum class Magic { Very, On, Off, VeryOff };

constexpr std::string_view kRe2Special = "\\.+*?()|[]{}^$";
// The characters that are an operator in at least one mode. A character outside this list is a
// literal with or without a backslash, so a new operator has to be added here as well as in op().
constexpr std::string_view kOperators = "^$.*[~()|+?={@%<>";
// How often a repetition without an upper limit is taken to repeat when line breaks are counted.
// As it equals the cap, a single line break under `*` already reaches the cap.
constexpr int kUnbounded = kMostLineBreaks;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int capped(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(n, kMostLineBreaks)); }

// The RE2 class of an ASCII class escape (`\s` and friends), without the
// line break; empty when `c` names none. Negated classes exclude the line
// break themselves, so that they never run into the next line.
std::string_view classOf(char c) {
  switch (c) {
    case 's': return "[ \\t]";
    case 'S': return "[^ \\t\\n]";
    case 'd': return "[0-9]";
    case 'D': return "[^0-9\\n]";
    case 'w': return "[0-9A-Za-z_]";
    case 'W': return "[^0-9A-Za-z_\\n]";
    case 'a': return "[A-Za-z]";
    case 'A': return "[^A-Za-z\\n]";
    case 'l': return "[a-z]";
    case 'L': return "[^a-z\\n]";
    case 'u': return "[A-Z]";
    case 'U': return "[^A-Z\\n]";
    case 'x': return "[0-9A-Fa-f]";
    case 'X': return "[^0-9A-Fa-f\\n]";
    case 'h': return "[A-Za-z_]";
    case 'H': return "[^A-Za-z_\\n]";
    case 'o': return "[0-7]";
    case 'O': return "[^0-7\\n]";
    // The range from 0x80 up takes in the non-ASCII code points, so that identifiers in other
    // scripts match too. The upper-case forms `I` and `K` below differ by leaving out the digits.
    case 'i': case 'k': return "[0-9A-Za-z_\\x{80}-\\x{10FFFF}]";
    case 'I': case 'K': return "[A-Za-z_\\x{80}-\\x{10FFFF}]";
    case 'f': return "[0-9A-Za-z_/.\\-+,#$%~=]";
    case 'F': return "[A-Za-z_/.\\-+,#$%~=]";
    // The excluded range \x00-\x1f already holds the line break, so it is not named separately as
    // in the other negated classes.
    case 'p': return "[^\\x00-\\x1f\\x7f]";
    case 'P': return "[^\\x00-\\x1f\\x7f0-9]";
    default: return {};
  }
}

// The class with the line break added.
std::string withLineBreak(std::string_view cls) {
  const std::string s(cls);
  // In a negated class the line break is added by no longer excluding it: `[^0-9\n]` becomes
  // `[^0-9]`. A plain class gets it before the closing bracket: `[0-9]` becomes `[0-9\n]`.
  if (s.size() > 1 && s[1] == '^') {
    const std::size_t at = s.rfind("\\n");
    return at == std::string::npos ? s : s.substr(0, at) + s.substr(at + 2);
  }
  return s.substr(0, s.size() - 1) + "\\n]";
}

// The line break count of one open group, or of the whole pattern for the bottom frame. Items in a
// row add up, while branches compete: for `\(a\nb\|c\)` the first branch leaves AltMax at 1, the
// second has Total 0, and the group counts as 1.
struct Frame {
  std::int64_t Total = 0;   // line breaks of the branch so far
  std::int64_t AltMax = 0;  // the most of the branches before
  std::int64_t Last = 0;    // the last item's
};

// Holds the state of one translation. It is good for a single Run(), which moves the result out,
// and it keeps views of both texts, so these must outlive it.
class Translator {
 public:
  Translator(std::string_view text, std::string_view lastReplacement, bool multiline)
      : t_(text), lastReplacement_(lastReplacement), multiline_(multiline) {
    frames_.push_back({});
  }

  ModalPattern Run() {
    while (i_ < t_.size() && out_.Error.empty()) item();
    // An error met earlier is kept; only a pass that reached the end can complain about a group
    // left open. The message quotes from the innermost such group to the end of the pattern.
    if (out_.Error.empty() && frames_.size() > 1) {
      fail("missing )", groupBegins_.back(), t_.size());
    }
    const Frame& f = frames_.front();
    out_.LineBreaks = capped(std::max(f.Total, f.AltMax));
    // The extra entry lets an end offset, one past the last byte of Text, be mapped back as well.
    out_.Origin.push_back(t_.size());
    return std::move(out_);
  }

 private:
  std::string_view t_;
  std::string_view lastReplacement_;
  bool multiline_;  // `^` and `$` also at the line breaks inside the text
  std::size_t i_ = 0;
  Magic mode_ = Magic::On;
  ModalPattern out_;
  std::vector<Frame> frames_;
  // Where each open group began, for the error message. It is pushed and popped together with
  // frames_, which has one entry more, the base frame.
  std::vector<std::size_t> groupBegins_;
  bool atomBefore_ = false;   // a repetition has something to repeat
  bool repeated_ = false;     // the last item was a repetition
  bool branchStart_ = true;   // nothing of the branch yet: `^` is an anchor

  // Text and Origin grow together here, one origin per byte, so output must not be appended to
  // Text in another way. An operator that becomes several bytes gives them all the same origin.
  void emit(std::string_view s, std::size_t origin) {
    out_.Text += s;
    out_.Origin.insert(out_.Origin.end(), s.size(), origin);
  }

  // Writes bytes so that RE2 takes them literally. Going byte by byte suits UTF-8, since the bytes
  // of a multi-byte character are never among the ASCII specials and pass through unchanged.
  void emitLiteral(std::string_view bytes, std::size_t origin) {
    for (char c : bytes) {
      if (c == '\0') {
        emit("\\x00", origin);
      } else if (kRe2Special.find(c) != std::string_view::npos) {
        const char escaped[2] = {'\\', c};
        emit(std::string_view(escaped, 2), origin);
      } else {
        emit(std::string_view(&c, 1), origin);
      }
    }
  }

  // Refuses the pattern, quoting the user's text from begin to end. The first message wins, and
  // the range is clamped so that substr cannot throw and the length cannot wrap.
  void fail(std::string_view what, std::size_t begin, std::size_t end) {
    if (!out_.Error.empty()) return;
    end = std::min(std::max(end, begin), t_.size());
    out_.Error = "Invalid pattern: " + std::string(what) + ": " + std::string(t_.substr(begin, end - begin));
  }

  // Records that an item matching text was just emitted, with the line breaks it may hold. Last
  // keeps this item's share of Total, so that a repetition after it can take the share out and put
  // the multiplied one in.
  void atom(std::int64_t lineBreaks) {
    Frame& f = frames_.back();
    f.Total = std::min<std::int64_t>(f.Total + lineBreaks, kMostLineBreaks);
    f.Last = lineBreaks;
    atomBefore_ = true;
    repeated_ = false;
    branchStart_ = false;
  }

  // An item that matches no text (an anchor, a boundary, a marker).
  void zeroWidth() {
    // With both flags cleared, a `*` that follows is read as a plain star, as in `^*`, while `\+`
    // or `\{2}` is refused for having nothing to repeat.
    atomBefore_ = false;
    repeated_ = false;
    branchStart_ = false;
    frames_.back().Last = 0;
  }

  // An empty group matches no text, but RE2 reports where it stood, which is how the place of the
  // marker is learnt. Its role is pushed in step with the emitted group, because roles are paired
  // with groups by their order.
  void marker(GroupRole role, std::size_t origin) {
    emit("()", origin);
    out_.Groups.push_back(role);
    zeroWidth();
  }

  // Checks that a repetition may stand here and multiplies the line breaks of the item before it;
  // the caller emits the operator only on true. A negative upper means no limit. i_ must already
  // be past the operator, since the messages quote up to it.
  bool repetition(std::size_t begin, std::int64_t upper) {
    if (repeated_) {
      fail("a repetition cannot repeat a repetition", begin, i_);
      return false;
    }
    if (!atomBefore_) {
      fail("nothing to repeat before", begin, i_);
      return false;
    }
    Frame& f = frames_.back();
    if (f.Last > 0) {
      const std::int64_t times = upper < 0 ? kUnbounded : std::min<std::int64_t>(upper, kUnbounded);
      // The item's single share is swapped for the repeated one: for `a\n\{3}` Total and Last are
      // 1, so Total becomes 1 - 1 + 3 = 3. An upper limit of 0 takes the share out altogether.
      f.Total = std::min<std::int64_t>(f.Total - f.Last + f.Last * times, kMostLineBreaks);
      f.Last = std::min<std::int64_t>(f.Last * times, kMostLineBreaks);
    }
    // Distinct from having no atom at all: the `*` case in op() reads a star as a literal only if
    // this is false too, so `a**` is refused rather than taken as a repeated `a` and a star.
    repeated_ = true;
    atomBefore_ = false;
    return true;
  }

  // Whether c is an operator when typed without a backslash in the current mode. item() compares
  // the answer with whether a backslash was there.
  bool unescapedSpecial(char c) const {
    if (c == '^' || c == '$') return true;
    if (std::string_view(".*[~").find(c) != std::string_view::npos) {
      return mode_ == Magic::Very || mode_ == Magic::On;
    }
    return mode_ == Magic::Very;
  }

  // Whether the next item ends the branch (for `$`).
  bool branchEndsAt(std::size_t j) const {
    if (j >= t_.size()) return true;
    const bool bs = t_[j] == '\\' && j + 1 < t_.size();
    const char c = bs ? t_[j + 1] : t_[j];
    if (c != '|' && c != ')') return false;
    // `|` and `)` are operators bare in very magic and with a backslash in the other modes. So in
    // magic the `$` of `a$\|b` ends its branch, while in `a$|b` it is followed by a literal bar.
    return bs != (mode_ == Magic::Very);
  }

  // Reads one item and moves i_ past its first character, and past the backslash if there is one,
  // before handing over to escape() or op(). Those two consume whatever else belongs to the item.
  void item() {
    const std::size_t begin = i_;
    char c = t_[i_];
    bool bs = false;
    if (c == '\\') {
      if (i_ + 1 == t_.size()) {
        out_.Error = "Invalid pattern: trailing \\";
        ++i_;
        return;
      }
      bs = true;
      c = t_[i_ + 1];
      i_ += 2;
      // Letters, digits and `_` after a backslash are escapes in every mode; punctuation goes on
      // to the operator test below.
      if (isAlnum(c) || c == '_') {
        escape(c, begin);
        return;
      }
      // A backslash before a non-ASCII character is dropped and the whole character taken, so that
      // its bytes are not split between two items.
      if (static_cast<unsigned char>(c) >= 0x80) {
        const std::size_t len = CharLength(t_, begin + 1);
        emitLiteral(t_.substr(begin + 1, len), begin);
        i_ = begin + 1 + len;
        atom(0);
        return;
      }
    } else {
      const std::size_t len = static_cast<unsigned char>(c) >= 0x80 ? CharLength(t_, i_) : 1;
      if (len > 1 || kOperators.find(c) == std::string_view::npos) {
        emitLiteral(t_.substr(i_, len), begin);
        i_ += len;
        atom(0);
        return;
      }
      ++i_;
    }
    // Equal means literal: in magic `\.` has a backslash and `.` is special bare, and `+` has none
    // and is not special. Unequal means operator, as for `.` or `\+`.
    if (kOperators.find(c) == std::string_view::npos || bs == unescapedSpecial(c)) {
      emitLiteral(std::string_view(&c, 1), begin);
      atom(0);
      return;
    }
    op(c, begin);
  }

  void anchor(std::string_view re2, std::size_t begin) {
    emit(re2, begin);
    zeroWidth();
  }

  void op(char c, std::size_t begin) {
    switch (c) {
      case '^':
        if (branchStart_) {
          anchor(multiline_ ? "(?m:^)" : "^", begin);
          // anchor() has just cleared the flag through zeroWidth(). It is set again because
          // nothing of the branch has been matched yet, so another `^` right after is an anchor
          // too.
          branchStart_ = true;
        } else {
          emitLiteral("^", begin);
          atom(0);
        }
        return;
      case '$':
        if (branchEndsAt(i_)) {
          anchor(multiline_ ? "(?m:$)" : "$", begin);
        } else {
          emitLiteral("$", begin);
          atom(0);
        }
        return;
      case '.':
        emit(".", begin);
        atom(0);
        return;
      case '*':
        if (!atomBefore_ && !repeated_) {  // at the start: a star
          emitLiteral("*", begin);
          atom(0);
          return;
        }
        if (repetition(begin, -1)) emit("*", begin);
        return;
      case '+':
        if (repetition(begin, -1)) emit("+", begin);
        return;
      case '?': case '=':
        if (repetition(begin, 1)) emit("?", begin);
        return;
      case '{': brace(begin); return;
      case '[': collection(begin, false); return;
      case '~':
        // Emitted as a literal, so operator characters in the replacement match themselves. All
        // its bytes map back to the `~` the user typed.
        emitLiteral(lastReplacement_, begin);
        atom(0);
        return;
      case '(': open(begin, "("); return;
      case ')': close(begin); return;
      case '|': {
        emit("|", begin);
        Frame& f = frames_.back();
        // The finished branch goes into the maximum and the count restarts, since a match takes
        // one branch only.
        f.AltMax = std::max(f.AltMax, f.Total);
        f.Total = 0;
        f.Last = 0;
        atomBefore_ = false;
        repeated_ = false;
        branchStart_ = true;
        return;
      }
      case '<': anchor("\\<", begin); return;
      case '>': anchor("\\>", begin); return;
      case '@':
        // The range is stretched by one character, if there is one, so that the message shows the
        // kind of look-around, as in `\@=`.
        fail("look-around cannot be matched in linear time", begin, i_ + (i_ < t_.size() ? 1 : 0));
        return;
      case '%': percent(begin); return;
      default: break;
    }
  }

  // Starts a capturing group for "(" or a plain one for "(?:". Only the former gets a role, as RE2
  // numbers only capturing groups, and the roles must stay in step with these.
  void open(std::size_t begin, std::string_view re2) {
    emit(re2, begin);
    if (re2 == "(") out_.Groups.push_back(GroupRole::User);
    frames_.push_back({});
    groupBegins_.push_back(begin);
    atomBefore_ = false;
    repeated_ = false;
    branchStart_ = true;
  }

  void close(std::size_t begin) {
    if (frames_.size() == 1) {
      fail("unmatched )", begin, i_);
      return;
    }
    // The group's frame is popped before atom() runs, so that the whole group counts as one item
    // of the enclosing frame and a repetition after it multiplies all its line breaks.
    emit(")", begin);
    const Frame f = frames_.back();
    frames_.pop_back();
    groupBegins_.pop_back();
    atom(std::max(f.Total, f.AltMax));
  }

  void percent(std::size_t begin) {
    if (i_ >= t_.size()) {
      fail("unknown item", begin, i_);
      return;
    }
    const char c = t_[i_++];
    switch (c) {
      case '(': open(begin, "(?:"); return;
      case 'V': marker(GroupRole::InArea, begin); return;
      case 'd': case 'x': case 'u': case 'U': case 'o': {
        // The letter picks the base and the most digits read: `\%x414` takes two, giving the code
        // 0x41, and leaves the `4` as the next item.
        const int base = c == 'd' ? 10 : c == 'o' ? 8 : 16;
        const std::size_t most = c == 'x' ? 2 : c == 'u' ? 4 : c == 'U' ? 8 : 10;
        std::uint32_t code = 0;
        std::size_t digits = 0;
        while (i_ < t_.size() && digits < most) {
          const char d = t_[i_];
          int v = -1;
          if (isDigit(d)) v = d - '0';
          if (d >= 'a' && d <= 'f') v = d - 'a' + 10;
          if (d >= 'A' && d <= 'F') v = d - 'A' + 10;
          if (v < 0 || v >= base) break;
          code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
          // Leaving the loop with code still too large is what the check below relies on. Stopping
          // at once also keeps the next multiplication within 32 bits.
          if (code > 0x10FFFF) break;
          ++i_;
          ++digits;
        }
        if (digits == 0 || code > 0x10FFFF) {
          fail("a character code is missing or too large", begin, i_);
          return;
        }
        char buf[16];
        const int len = std::snprintf(buf, sizeof buf, "\\x{%X}", code);
        emit(std::string_view(buf, static_cast<std::size_t>(len)), begin);
        // Code 10 is the line break itself, so `\%d10` counts like `\n`.
        atom(code == '\n' ? 1 : 0);
        return;
      }
      default:
        fail("not supported", begin, i_);
        return;
    }
  }

  // Reads the count of a `\{...}` from just past the brace. A leading `-` asks for as few as
  // possible, which RE2 spells with a `?` after the count: `\{-1,3}` becomes `{1,3}?`.
  void brace(std::size_t begin) {
    const std::size_t n = t_.size();
    bool lazy = false;
    if (i_ < n && t_[i_] == '-') {
      lazy = true;
      ++i_;
    }
    const auto number = [&]() -> std::optional<std::int64_t> {
      if (i_ >= n || !isDigit(t_[i_])) return std::nullopt;
      std::int64_t v = 0;
      while (i_ < n && isDigit(t_[i_])) {
        // The clamp keeps a long row of digits from overflowing. It lies far above the repeat
        // count RE2 accepts, so a clamped count is still refused there.
        v = std::min<std::int64_t>(v * 10 + (t_[i_] - '0'), 100000);
        ++i_;
      }
      return v;
    };
    const auto low = number();
    bool comma = false;
    std::optional<std::int64_t> high;
    if (i_ < n && t_[i_] == ',') {
      comma = true;
      ++i_;
      high = number();
    }
    // The closing brace may carry a backslash or not, whatever the mode.
    if (i_ + 1 < n && t_[i_] == '\\' && t_[i_ + 1] == '}') {
      i_ += 2;
    } else if (i_ < n && t_[i_] == '}') {
      ++i_;
    } else {
      fail("a count must end with }", begin, i_);
      return;
    }
    std::string re2;
    std::int64_t upper = -1;
    // `\{}` and `\{,}` set no limits and mean the same as `*`; `\{-}` becomes `*?`.
    if (!low && !high) {
      re2 = "*";
    } else if (!comma) {
      re2 = "{" + std::to_string(*low) + "}";
      upper = *low;
    } else {
      // A missing lower bound is written out as 0, because RE2 does not read `{,4}` as a count.
      re2 = "{" + std::to_string(low.value_or(0)) + "," + (high ? std::to_string(*high) : "") + "}";
      if (high) upper = *high;
    }
    if (lazy) re2 += "?";
    if (repetition(begin, upper)) emit(re2, begin);
  }

  // `[...]` from i_ (just past the `[`); with `lineBreak` (`\_[`) it also
  // matches the line break. An unterminated one stands for a `[`.
  void collection(std::size_t begin, bool lineBreak) {
    const std::size_t n = t_.size();
    // The scan runs on j and leaves i_ alone until the closing `]` is found. If there is none,
    // just the `[` is consumed and what follows it is read again as ordinary items.
    std::size_t j = i_;
    bool negated = false;
    if (j < n && t_[j] == '^') {
      negated = true;
      ++j;
    }
    std::string body;
    // A `]` in first place is a member and does not close the collection, so `[]a]` matches `]` or
    // `a`.
    if (j < n && t_[j] == ']') {
      body += "\\]";
      ++j;
    }
    while (j < n && t_[j] != ']') {
      const char c = t_[j];
      if (c == '[' && j + 1 < n && t_[j + 1] == ':') {
        const std::size_t e = t_.find(":]", j + 2);
        if (e != std::string_view::npos) {
          // A named class such as `[:alpha:]` is copied whole, or its `]` would be taken for the
          // end of the collection.
          body += t_.substr(j, e + 2 - j);
          j = e + 2;
          continue;
        }
      }
      if (c == '\\' && j + 1 < n) {
        const char d = t_[j + 1];
        const std::string_view kNames = "etrnb\\]^-";
        const std::size_t k = kNames.find(d);
        if (k != std::string_view::npos) {
          // Entry k is the RE2 spelling of character k of kNames, so the two lists must keep the
          // same order and length.
          static constexpr std::string_view kRe2[] = {"\\x1b", "\\t", "\\r", "\\n", "\\x08",
                                                      "\\\\", "\\]", "\\^", "\\-"};
          body += kRe2[k];
          j += 2;
          continue;
        }
        body += "\\\\";  // any other backslash stands for itself
        ++j;
        continue;
      }
      // Left bare so that `a-z` stays a range; a `-` typed with a backslash was handled above and
      // stays escaped.
      if (c == '-') {
        body += '-';
        ++j;
        continue;
      }
      const std::size_t len = static_cast<unsigned char>(c) >= 0x80 ? CharLength(t_, j) : 1;
      if (len == 1 && !isAlnum(c) && c != ' ') body += '\\';
      body += t_.substr(j, len);
      j += len;
    }
    if (j >= n) {
      emitLiteral("[", begin);
      atom(0);
      return;
    }
    i_ = j + 1;
    std::string re2 = negated ? "[^" : "[";
    re2 += body;
    // Needed in two of four cases: a plain collection that shall match the line break lists it,
    // and a negated one that shall not match it excludes it. `\_[^a]` needs nothing, as `[^a]`
    // matches a line break already.
    if (negated != lineBreak) re2 += "\\n";
    re2 += "]";
    emit(re2, begin);
    atom(lineBreak ? 1 : 0);
  }

  void escape(char c, std::size_t begin) {
    if (c >= '1' && c <= '9') {
      fail("back-references cannot be matched in linear time", begin, i_);
      return;
    }
    if (const std::string_view cls = classOf(c); !cls.empty()) {
      emit(cls, begin);
      atom(0);
      return;
    }
    switch (c) {
      case '_': {
        if (i_ >= t_.size()) {
          fail("unknown escape", begin, i_);
          return;
        }
        const char d = t_[i_++];
        if (const std::string_view cls = classOf(d); !cls.empty()) {
          emit(withLineBreak(cls), begin);
          atom(1);
        } else if (d == '.') {
          emit("(?s:.)", begin);
          atom(1);
        } else if (d == '[') {
          collection(begin, true);
        } else if (d == '^') {
          // Unlike a bare `^`, this is an anchor wherever it stands, and it sees line breaks
          // whatever multiline_ says.
          anchor("(?m:^)", begin);
        } else if (d == '$') {
          anchor("(?m:$)", begin);
        } else {
          fail("unknown escape", begin, i_);
        }
        return;
      }
      case 'n': emit("\\n", begin); atom(1); return;
      case 't': emit("\\t", begin); atom(0); return;
      case 'e': emit("\\x1b", begin); atom(0); return;
      case 'r': emit("\\r", begin); atom(0); return;
      case 'b': emit("\\x08", begin); atom(0); return;
      case 'z':
        if (i_ < t_.size() && (t_[i_] == 's' || t_[i_] == 'e')) {
          marker(t_[i_] == 's' ? GroupRole::MatchStart : GroupRole::MatchEnd, begin);
          ++i_;
          return;
        }
        fail("unknown escape", begin, std::min(i_ + 1, t_.size()));
        return;
      // Passed on in the text for the next translation step. Neither this nor the mode switches
      // below touch the item flags, so in `\c^a` or `\v^a` the `^` is still at the start of its
      // branch.
      case 'c': emit("\\c", begin); return;
      case 'C': out_.MatchCase = true; return;
      case 'v': mode_ = Magic::Very; return;
      case 'm': mode_ = Magic::On; return;
      case 'M': mode_ = Magic::Off; return;
      case 'V': mode_ = Magic::VeryOff; return;
      default:
        fail("unknown escape", begin, i_);
        return;
    }
  }
};

}  // namespace

// The number of line breaks is known only once the whole pattern has been read, hence the second
// pass: `^a\nb$` counts 1 and comes out as `(?m:^)a\nb(?m:$)`.
ModalPattern TranslateModal(std::string_view text, std::string_view lastReplacement) {
  ModalPattern once = Translator(text, lastReplacement, false).Run();
  // A pattern that spans lines is matched against them joined: its `^`
  // and `$` must then see the line breaks inside.
  if (once.LineBreaks == 0 || !once.Error.empty()) return once;
  return Translator(text, lastReplacement, true).Run();
}

// Puts a backslash before the characters special in magic mode, and before `/`, which reads back
// as a plain `/`. `a.b` becomes `a\.b`, while `a+b` stays as it is because a bare `+` is a literal
// there.
std::string EscapeModal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (std::string_view("\\/.*[~^$").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace vell::search
