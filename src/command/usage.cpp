/*
 * Builds two kinds of text from one constant table of options: plain columns for the terminal and
 * roff for the manual. UsageText sets the options between fixed paragraphs, taking each form from
 * OptionForm and breaking its text with wrapped. ExpandManual copies a manual source line by line
 * and puts what synopsis and entries build in place of two marker lines. No state changes between
 * calls, so they may come in any order.
 */
#include "command/usage.h"

#include <algorithm>
#include <array>

namespace vell::command {

namespace {

// The size must be kept in step with the entries: one too many does not compile, and one too few
// leaves a blank option at the end that would be printed like the rest. The order here is the
// order of the output.
constexpr std::array<ProgramOption, 9> kOptions{{
    {"+", "N", true, "Start on line N of the first file; + alone starts on the last line."},
    {"-c", "CMD", false,
     "Run the colon command CMD after the files are loaded. May be given several times; they run in order, and "
     "the first that fails stops the others with its message."},
    {"-r", "", false,
     "Recover each FILE's unsaved changes from the journal left for it, without asking (see JOURNAL). A FILE "
     "without a journal is an error: standard error says so and the exit status is 1."},
    {"-u", "FILE", false,
     "Run the colon commands of FILE at start instead of the config file; -u NONE runs none."},
    {"--clean", "", false, "Read no config file."},
    {"--dump", "", false, "Print the dump at quit even when editing files."},
    {"--", "", false, "The arguments after it are files, whatever they look like."},
    {"--help", "", false, "Print this usage and exit (-h too)."},
    {"--version", "", false, "Print the version and exit."},
}};

// Text as roff prints it: a backslash and a minus escaped, a leading dot
// or quote kept from being a request.
std::string roff(std::string_view s) {
  // Built one character at a time into a new string, so a backslash added by an escape is not
  // escaped again: -c becomes \-c.
  std::string out;
  for (const char c : s) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // roff takes a dot or quote as a request only at the start of a line, and \& prints nothing.
  // Just the start of the whole text is guarded, so the text must hold no line breaks.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The option in roff: its name bold, its argument italic.
std::string roffForm(const ProgramOption& o) {
  if (o.Argument.empty()) return ".B " + roff(o.Name) + "\n";
  return ".BI " + roff(o.Name) + (o.Glued ? " " : " \" \" ") + roff(o.Argument) + "\n";
}

// Plain text broken into lines of at most `width` columns, each after
// `indent`; the first line after `first` instead.
std::string wrapped(std::string_view text, std::size_t width, const std::string& first, const std::string& indent) {
  std::string out, line = first;
  // True while the line holds no word yet. It keeps a space from being put before the first word,
  // and lets a word longer than width stand whole on a line of its own instead of breaking for
  // ever.
  bool empty = true;
  while (!text.empty()) {
    const std::size_t sp = text.find(' ');
    const std::string_view word = text.substr(0, sp);
    text = sp == std::string_view::npos ? std::string_view() : text.substr(sp + 1);
    // The 1 is the space before the word. With width 79 and a line of 70, a word of 8 fits exactly
    // and one of 9 starts a new line. Lengths are bytes and include the indent.
    if (!empty && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line = indent;
      empty = true;
    }
    if (!empty) line += ' ';
    line += word;
    empty = false;
  }
  return out + line + "\n";
}

std::string synopsis() {
  std::string out = ".B vell\n";
  for (const ProgramOption& o : kOptions) {
    // These two are left to the second form of the command, added after the loop.
    if (o.Name == "--help" || o.Name == "--version") continue;
    if (o.Glued) {
      out += ".RB [ " + roff(o.Name) + " \\fI" + roff(o.Argument) + "\\fR | " + roff(o.Name) + " ]\n";
    } else if (o.Argument.empty()) {
      out += ".RB [ " + roff(o.Name) + " ]\n";
    } else {
      out += ".RB [ " + roff(o.Name) + "\n.IR " + roff(o.Argument) + " ]" + (o.Name == "-c" ? "..." : "") + "\n";
    }
  }
  out += ".RI [ file ...]\n.br\n.B vell\n.RB [ \\-\\-help | \\-\\-version ]\n";
  return out;
}

std::string entries() {
  std::string out;
  // .TP takes the next input line as the tag and what follows as its indented text, so roffForm
  // must give exactly one line.
  for (const ProgramOption& o : kOptions) out += ".TP\n" + roffForm(o) + roff(o.Doc) + "\n";
  return out;
}

}  // namespace

std::span<const ProgramOption> ProgramOptions() { return kOptions; }

std::string OptionForm(const ProgramOption& o) {
  if (o.Argument.empty()) return std::string(o.Name);
  return std::string(o.Name) + (o.Glued ? "" : " ") + std::string(o.Argument);
}

std::string UsageText() {
  std::string out =
      "usage: vell [options] [FILE...]\n"
      "\n"
      "Edits each FILE as a buffer, the first in the window; a FILE that does\n"
      "not exist is created by the first write. Without a FILE it starts on one\n"
      "empty buffer and prints a dump of its windows and buffers to standard\n"
      "output on quit.\n"
      "\n";
  constexpr std::size_t kColumn = 14;
  for (const ProgramOption& o : kOptions) {
    std::string first = "  " + OptionForm(o);
    first.resize(std::max(first.size() + 1, kColumn), ' ');
    // An option too long for the column gets its text on the next line.
    if (first.size() > kColumn) {
      out += first.substr(0, first.size() - 1) + "\n";
      first = std::string(kColumn, ' ');
    }
    // The text starts after 13 characters on the first line and on those that follow. For "-c
    // CMD", first has 8 characters, is padded to 14 and cut to 13 here; wrapped adds no space
    // before its first word.
    out += wrapped(o.Doc, 79, first.substr(0, first.size() - 1), std::string(kColumn - 1, ' '));
  }
  out +=
      "\nA FILE that is a folder, a fifo, a device or a socket, cannot be read, or\n"
      "is over the buffer limit is refused before the terminal is touched\n"
      "(exit status 2).\n"
      "\n"
      "While a file has unsaved changes they are kept in a journal in\n"
      "$XDG_STATE_HOME/vell (default ~/.local/state/vell), so a kill, a crash or\n"
      "a power cut loses at most the last moment of typing. Opening a file whose\n"
      "journal was left asks whether to recover it.\n"
      "\n"
      "At start the colon commands in $XDG_CONFIG_HOME/vell/config (default\n"
      "~/.config/vell/config) are run, one a line. See vell(1), or :help in the\n"
      "editor, for the keys, commands and options.\n";
  return out;
}

std::string ExpandManual(std::string_view source) {
  std::string out;
  while (!source.empty()) {
    const std::size_t nl = source.find('\n');
    const std::string_view line = source.substr(0, nl);
    source = nl == std::string_view::npos ? std::string_view() : source.substr(nl + 1);
    // A marker must be the whole line, without trailing spaces, or it is copied like any other.
    // Both are roff comments, so a source that was not expanded still formats.
    if (line == ".\\\" @SYNOPSIS@") {
      out += synopsis();
    } else if (line == ".\\\" @OPTIONS@") {
      out += entries();
    } else {
      out += line;
      // A last line without a newline gains one here.
      out += '\n';
    }
  }
  return out;
}

}  // namespace vell::command
