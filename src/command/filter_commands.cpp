// :sort, the filters through the shell (:{range}!cmd, :r !cmd, :w !cmd)
// and :r FILE.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "command/line_commands.h"
#include "command/line_edit.h"
#include "command/shell_filter.h"
#include "core/budget.h"
#include "core/files.h"
#include "core/model_lines.h"
#include "motion/search.h"
#include "search/delimited.h"
#include "search/search_state.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

// Text as lines: split at each line break, a last one ending the last line.
std::vector<std::string> linesOf(std::string_view text) {
  // Both "a\nb" and "a\nb\n" give two lines, "a\n\nb" gives three with an empty one in the middle,
  // and empty text gives no lines at all, which callers must allow for.
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    const std::size_t e = text.find('\n', b);
    if (e == std::string_view::npos) {
      out.emplace_back(text.substr(b));
      break;
    }
    out.emplace_back(text.substr(b, e - b));
    b = e + 1;
  }
  return out;
}

// Each line gets a line break, the last one too, so linesOf turns the result back into the same
// lines. An empty span (last below first) gives empty text.
std::string textOf(Model& m, std::int64_t first, std::int64_t last) {
  std::string text;
  for (std::int64_t i = first; i <= last; ++i) {
    text += m.Line(i);
    text += '\n';
  }
  return text;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The command with % and # expanded; "" and the error when it cannot be.
std::string shellCommand(Model& m, std::string_view typed, std::string& error) {
  // Without file commands both names are empty, and ExpandFileNames decides what a % or # then
  // means. Callers test `error`, not the returned text, so it must be empty on entry.
  core::Files* files = m.FileCommands();
  const std::string current = files != nullptr ? files->CurrentName() : std::string();
  const std::string alternate = files != nullptr ? files->AlternateName() : std::string();
  if (trim(typed).empty()) {
    error = "Argument required";
    return {};
  }
  return ExpandFileNames(typed, current, alternate, error);
}

// Empty for status 0; the callers turn a note that isn't empty into their error.
std::string statusNote(const ShellRun& run) {
  return run.Status == 0 ? std::string() : "shell returned " + std::to_string(run.Status);
}

// Inserts `lines` below line `below` (-1: above the first) as one edit.
void insertBelow(Model& m, std::int64_t below, std::vector<std::string> lines) {
  // Output or a file with no lines makes no edit and leaves the cursor where it was.
  if (lines.empty()) return;
  const auto n = static_cast<std::int64_t>(lines.size());
  m.Replace(below + 1, 0, core::NewLines{std::move(lines), nullptr, 0});
  PlaceOnLine(m, below + n);
}

// A sort key: the part of the line that counts, and its number when the
// sort is numeric.
struct Key {
  // A view rather than a copy, so the buffer must not change while keys are in use; cmdSort calls
  // Replace only after its last comparison.
  std::string_view Text;
  bool HasNumber = false;
  long double Number = 0;
};

long double numberIn(std::string_view s, bool hex, bool& found) {
  found = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool digit = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    if (!digit) continue;
    const bool negative = i > 0 && s[i - 1] == '-';
    // The minus sign is looked for before the 0x prefix is skipped, so "-0x1F" gives -(1 * 16 +
    // 15) = -31.
    std::size_t j = i;
    if (hex && c == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) j += 2;
    // Floating point, so a very long run of digits loses precision instead of wrapping around.
    long double v = 0;
    for (; j < s.size(); ++j) {
      const char d = s[j];
      int k = -1;
      if (d >= '0' && d <= '9') k = d - '0';
      if (hex && d >= 'a' && d <= 'f') k = d - 'a' + 10;
      if (hex && d >= 'A' && d <= 'F') k = d - 'A' + 10;
      if (k < 0) break;
      v = v * (hex ? 16 : 10) + k;
    }
    found = true;
    return negative ? -v : v;
  }
  return 0;
}

// Only the sign of the result matters. Folding works byte by byte, and when one text starts the
// other, the shorter comes first: "ab" before "ABC".
int compareText(std::string_view a, std::string_view b, bool fold) {
  if (!fold) return a.compare(b);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

MaybeError cmdSort(Model& m, const Range& range, std::string_view args) {
  bool reverse = false, numeric = false, hex = false, unique = false, fold = false, onMatch = false;
  std::string pattern;
  std::size_t i = 0;
  // The reversing ! counts only as the very first character; the flags after it may come in any
  // order, with or without blanks between them.
  if (i < args.size() && args[i] == '!') {
    reverse = true;
    ++i;
  }
  for (; i < args.size(); ++i) {
    const char c = args[i];
    if (c == ' ' || c == '\t') continue;
    if (c == 'n') numeric = true;
    else if (c == 'x') hex = true;
    else if (c == 'u') unique = true;
    else if (c == 'i') fold = true;
    else if (c == 'r') onMatch = true;
    else if (search::IsDelimiter(c)) {
      // Steps past the opening delimiter for TakeDelimited; the --i afterwards balances the loop's
      // own ++i, so no flag after the pattern is skipped.
      ++i;
      pattern = search::TakeDelimited(args, i, c, true);
      --i;
      // An empty pattern such as // means the last one searched for. If that is empty too, nothing
      // is compiled and whole lines are the keys.
      if (pattern.empty()) pattern = m.Search().LastPattern;
    } else {
      return Error{"Trailing characters: " + std::string(args.substr(i))};
    }
  }
  const std::int64_t first = range.Given ? range.First : 0;
  const std::int64_t last = range.Given ? std::min(range.Last, m.LineCount() - 1) : m.LineCount() - 1;
  if (last <= first) return std::nullopt;
  std::optional<search::Pattern> compiled;
  if (!pattern.empty()) {
    std::string error;
    compiled = search::Pattern::Compile(pattern, motion::SearchOptions(m), error);
    if (!compiled) return Error{error};
  }
  const auto count = static_cast<std::size_t>(last - first + 1);
  std::vector<Key> keys(count);
  for (std::size_t k = 0; k < count; ++k) {
    std::string_view text = m.Line(first + static_cast<std::int64_t>(k));
    if (compiled) {
      const auto hit = compiled->Next(text);
      // With pattern b, the line "abc" has the key "b" under r and "c" without it. A line with no
      // match has an empty key under r, and otherwise counts as a whole.
      if (onMatch) {
        text = hit ? text.substr(static_cast<std::size_t>(hit->Begin), static_cast<std::size_t>(hit->End - hit->Begin))
                   : std::string_view();
      } else if (hit) {
        text = text.substr(static_cast<std::size_t>(hit->End));
      }
    }
    keys[k].Text = text;
    if (numeric || hex) keys[k].Number = numberIn(text, hex, keys[k].HasNumber);
  }
  const auto compare = [&](const Key& a, const Key& b) -> int {
    // When both n and x are given, numberIn reads hex.
    if (numeric || hex) {
      if (a.HasNumber != b.HasNumber) return a.HasNumber ? 1 : -1;  // lines without one first
      if (a.Number != b.Number) return a.Number < b.Number ? -1 : 1;
      return 0;
    }
    return compareText(a.Text, b.Text, fold);
  };
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Reversing swaps the test rather than turning the finished order round, so lines with equal
  // keys keep their buffer order either way. Both tests are strict, as stable_sort requires.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = compare(keys[a], keys[b]);
    return reverse ? c > 0 : c < 0;
  });
  std::vector<std::string> sorted;
  sorted.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    // Equal keys are neighbours after the sort, so comparing with the one before is enough. Keys
    // decide, not whole lines: under "nu", "a1" and "b1" are duplicates, and the one that stood
    // first in the buffer stays.
    if (unique && k > 0 && compare(keys[order[k]], keys[order[k - 1]]) == 0) continue;
    sorted.emplace_back(m.Line(first + static_cast<std::int64_t>(order[k])));
  }
  // If no line was dropped and each is already in its place, the buffer isn't touched and the
  // cursor doesn't move.
  bool same = sorted.size() == count;
  for (std::size_t k = 0; same && k < count; ++k) same = order[k] == k;
  if (same) return std::nullopt;
  m.Replace(first, last - first + 1, core::NewLines{std::move(sorted), nullptr, 0});
  PlaceOnLine(m, first);
  return std::nullopt;
}

MaybeError cmdFilter(Model& m, const Range& range, std::string_view args) {
  std::string error;
  const std::string command = shellCommand(m, args, error);
  if (!error.empty()) return Error{error};
  // Without a range the command runs with the terminal, not on the text.
  if (!range.Given) return m.RunInTerminal(command);
  const std::int64_t first = range.First;
  const std::int64_t last = std::min(range.Last, m.LineCount() - 1);
  const ShellRun run = RunShell(command, textOf(m, first, last));
  // Checked before the edit, so a run that reports an error leaves the text as it was.
  if (!run.Error.empty()) return Error{run.Error};
  std::vector<std::string> lines = linesOf(run.Output);
  const auto before = last - first + 1;
  // Taken before the empty line below is added, so the message counts what the command printed: "3
  // lines filtered (0 now)".
  const auto after = static_cast<std::int64_t>(lines.size());
  if (lines.empty() && before == m.LineCount()) lines.emplace_back();  // a buffer keeps a line
  m.Replace(first, before, core::NewLines{std::move(lines), nullptr, 0});
  // The range may have been the end of the buffer: when the last two of ten lines are filtered to
  // nothing, `first` is 8 but the last line is now 7.
  PlaceOnLine(m, std::min(first, m.LineCount() - 1));
  // A nonzero status is reported as an error, yet the output has already replaced the lines.
  const std::string note = statusNote(run);
  if (!note.empty()) return Error{note};
  m.SetCommandOutput(std::to_string(before) + (before == 1 ? " line" : " lines") + " filtered" +
                     (after != before ? " (" + std::to_string(after) + " now)" : ""));
  return std::nullopt;
}

MaybeError cmdRead(Model& m, const Range& range, std::string_view args) {
  const std::string_view what = trim(args);
  // Without a range the new lines go below the cursor's line.
  const std::int64_t below = range.Given ? range.Last : m.CursorY();
  if (!what.empty() && what[0] == '!') {
    std::string error;
    const std::string command = shellCommand(m, what.substr(1), error);
    if (!error.empty()) return Error{error};
    const ShellRun run = RunShell(command, {});
    if (!run.Error.empty()) return Error{run.Error};
    // The output goes in whatever the exit status; the status is reported afterwards.
    insertBelow(m, below, linesOf(run.Output));
    const std::string note = statusNote(run);
    if (!note.empty()) return Error{note};
    return std::nullopt;
  }
  std::string name(what);
  // A bare :r reads the current file, as it is on disk, into the buffer.
  if (name.empty()) {
    core::Files* files = m.FileCommands();
    name = files != nullptr ? files->CurrentName() : std::string();
    if (name.empty()) return Error{"No file name"};
  }
  // Only a regular file: a folder fails inside the stream, and a fifo or
  // a device could keep the editor waiting for ever.
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return Error{"Can't open file " + name};
  if (S_ISDIR(st.st_mode)) return Error{"Can't read file " + name + ": it is a folder"};
  if (!S_ISREG(st.st_mode)) return Error{"Can't read file " + name + ": it is not a regular file"};
  // The size is checked before anything is read, so a file over the budget is refused without
  // being loaded.
  if (!core::FitsBudget(m, static_cast<std::int64_t>(st.st_size), 0)) return Error{core::BudgetMessage()};
  std::ifstream in(name, std::ios::binary);
  if (!in) return Error{"Can't open file " + name};
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    // A read that failed part way (the file vanished, a disk error):
    // nothing goes in.
    return Error{"Can't read file " + name};
  }
  if (in.bad()) return Error{"Can't read file " + name};
  std::vector<std::string> lines = linesOf(text);
  const auto n = lines.size();
  // An empty file inserts nothing but is still reported, with "0 lines".
  insertBelow(m, below, std::move(lines));
  m.SetCommandOutput("\"" + name + "\" " + std::to_string(n) + (n == 1 ? " line" : " lines"));
  return std::nullopt;
}

MaybeError WriteToCommand(Model& m, const Range& range, std::string_view command) {
  std::string error;
  const std::string expanded = shellCommand(m, command, error);
  if (!error.empty()) return Error{error};
  // Without a range the whole buffer is the command's input. The buffer itself isn't changed.
  const std::int64_t first = range.Given ? range.First : 0;
  const std::int64_t last = range.Given ? std::min(range.Last, m.LineCount() - 1) : m.LineCount() - 1;
  const ShellRun run = RunShell(expanded, textOf(m, first, last));
  if (!run.Error.empty()) return Error{run.Error};
  std::string shown = run.Output;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  const std::string note = statusNote(run);
  // On failure what the command printed is kept, with the status on a line after it, as it may
  // hold the reason.
  if (!note.empty()) return Error{shown.empty() ? note : shown + "\n" + note};
  m.SetCommandOutput(shown);
  return std::nullopt;
}

}  // namespace vell::command
