/*
 * Turns a typed command line into a call of the function that carries it out. Execute reads the
 * range, finds the command through Lookup and calls one of three kinds of handler: a line command
 * gets the range and the raw text after its name, while the other two get words split by Parse and
 * take no range. Of those two, one kind is also told whether a "!" followed the name. The table is
 * filled once by registerDefaults, and DefaultRegistry shares a single constant copy.
 */
#include "command/registry.h"

#include <utf8proc.h>

#include <string_view>

#include "command/file_handlers.h"
#include "command/window_handlers.h"
#include "command/handlers.h"
#include "command/line_commands.h"
#include "command/range_context.h"
#include "command/set_command.h"
#include "command/source.h"
#include "command/map_commands.h"
#include "command/help.h"
#include "command/completion.h"
#include "command/command_docs.h"

namespace vell::command {

namespace {

// Unicode's White_Space set: the Zs spaces, the line and paragraph
// separators, and tab, line feed, vertical tab, form feed, carriage return
// and next line.
bool isSpace(utf8proc_int32_t cp) {
  // Unicode files these under control characters, so the category test below would miss them.
  if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x85) return true;
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

// substr stops at the end of s, so an s shorter than the prefix compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::pair<std::string, std::vector<std::string>> Parse(const std::string& cmdLine) {
  std::vector<std::string> fields;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(cmdLine.data());
  const auto size = static_cast<utf8proc_ssize_t>(cmdLine.size());
  utf8proc_ssize_t fieldStart = -1;
  for (utf8proc_ssize_t i = 0; i < size;) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + i, size - i, &cp);
    // A byte that starts no valid character is part of a field, and so
    // is a blank after a backslash (a file name "my\ notes"), the
    // backslash kept for the command to read.
    std::size_t slashes = 0;
    while (slashes < static_cast<std::size_t>(i) && cmdLine[static_cast<std::size_t>(i) - 1 - slashes] == '\\') ++slashes;
    // Only an odd number of backslashes escapes the blank: in a pair the first escapes the second,
    // so a blank after two of them still ends the field.
    bool space = n > 0 && isSpace(cp) && slashes % 2 == 0;
    // utf8proc_iterate returns a negative number for an invalid byte; stepping over one byte keeps
    // the loop moving forward.
    if (n <= 0) n = 1;
    if (space) {
      if (fieldStart >= 0) {
        fields.emplace_back(cmdLine, static_cast<std::size_t>(fieldStart),
                            static_cast<std::size_t>(i - fieldStart));
        fieldStart = -1;
      }
    } else if (fieldStart < 0) {
      fieldStart = i;
    }
    i += n;
  }
  if (fieldStart >= 0) fields.emplace_back(cmdLine, static_cast<std::size_t>(fieldStart));
  if (fields.empty()) return {"", {}};
  std::string name = std::move(fields.front());
  fields.erase(fields.begin());
  return {std::move(name), std::move(fields)};
}

void Registry::Register(Command cmd) { commands.push_back(std::move(cmd)); }

// Each entry gives the full name, the shortest abbreviation allowed, and then one handler whose
// position decides its kind: third for plain words (Handler), fourth for a range and raw text
// (Lines), fifth for words and a "!" (BangHandler). Execute picks the call by which of them is
// set, so a function in the wrong position would be called in the wrong way or not compile.
void Registry::registerDefaults() {
  Register({"quit", "q", nullptr, nullptr, cmdQuit});
  Register({"qall", "qa", nullptr, nullptr, cmdQuitAll});
  Register({"write", "w", nullptr, nullptr, cmdWrite});
  Register({"wall", "wa", nullptr, nullptr, cmdWriteAll});
  Register({"wq", "wq", nullptr, nullptr, cmdWriteQuit});
  Register({"xit", "x", nullptr, nullptr, cmdExit});
  Register({"edit", "e", nullptr, nullptr, cmdEdit});
  Register({"ls", "ls", nullptr, nullptr, cmdListBuffers});
  Register({"buffers", "buffers", nullptr, nullptr, cmdListBuffers});
  Register({"bnext", "bn", nullptr, nullptr, cmdNextBuffer});
  Register({"bprevious", "bp", nullptr, nullptr, cmdPreviousBuffer});
  Register({"buffer", "b", nullptr, nullptr, cmdBuffer});
  Register({"bdelete", "bd", nullptr, nullptr, cmdDeleteBuffer});
  Register({"bfirst", "bf", nullptr, nullptr, cmdFirstBuffer});
  Register({"brewind", "br", nullptr, nullptr, cmdFirstBuffer});
  Register({"blast", "bl", nullptr, nullptr, cmdLastBuffer});
  Register({"saveas", "sav", nullptr, nullptr, cmdSaveAs});
  Register({"update", "up", nullptr, nullptr, cmdUpdate});
  Register({"wqall", "wqa", nullptr, nullptr, cmdWriteQuitAll});
  Register({"xall", "xa", nullptr, nullptr, cmdWriteQuitAll});
  Register({"cquit", "cq", nullptr, nullptr, cmdQuitFailing});
  Register({"set", "se", cmdSet});
  Register({"setlocal", "setl", cmdSetLocal});
  Register({"setglobal", "setg", cmdSetGlobal});
  Register({"syntax", "sy", cmdSyntax});
  Register({"registers", "reg", cmdRegisters});
  Register({"marks", "marks", cmdMarks});
  Register({"messages", "mes", cmdMessages});
  Register({"split", "sp", nullptr, nullptr, cmdSplit});
  Register({"vsplit", "vs", nullptr, nullptr, cmdVsplit});
  Register({"new", "new", nullptr, nullptr, cmdNew});
  Register({"vnew", "vne", nullptr, nullptr, cmdVnew});
  Register({"only", "on", nullptr, nullptr, cmdOnly});
  Register({"close", "clo", nullptr, nullptr, cmdClose});
  Register({"jumps", "ju", cmdJumps});
  Register({"delete", "d", nullptr, cmdDelete});
  Register({"yank", "y", nullptr, cmdYank});
  Register({"move", "m", nullptr, cmdMove});
  Register({"copy", "co", nullptr, cmdCopy});
  // An entry of its own, since "t" is no abbreviation of "copy".
  Register({"t", "t", nullptr, cmdCopy});
  Register({"join", "j", nullptr, cmdJoin});
  Register({"substitute", "s", nullptr, cmdSubstitute});
  Register({"&", "&", nullptr, cmdRepeatSubstitute});
  Register({"~", "~", nullptr, cmdSubstituteLastSearch});
  Register({"sort", "sor", nullptr, cmdSort});
  Register({"!", "!", nullptr, cmdFilter});
  Register({"read", "r", nullptr, cmdRead});
  Register({"retab", "ret", nullptr, cmdRetab});
  Register({"normal", "norm", nullptr, cmdNormal});
  Register({"bufdo", "bufdo", nullptr, cmdBufdo});
  Register({"windo", "windo", nullptr, cmdWindo});
  Register({">", ">", nullptr, cmdShiftRight});
  Register({"<", "<", nullptr, cmdShiftLeft});
  Register({"global", "g", nullptr, cmdGlobal});
  Register({"vglobal", "v", nullptr, cmdVglobal});
  Register({"nohlsearch", "noh", nullptr, cmdNohlsearch});
  Register({"undo", "u", cmdUndo});
  Register({"redo", "red", cmdRedo});
  Register({"earlier", "ea", cmdEarlier});
  Register({"later", "lat", cmdLater});
  Register({"source", "so", nullptr, nullptr, cmdSource});
  Register({"help", "h", cmdHelp});
  Register({"map", "map", nullptr, cmdMap});
  Register({"nmap", "nm", nullptr, cmdNmap});
  Register({"vmap", "vm", nullptr, cmdVmap});
  Register({"imap", "im", nullptr, cmdImap});
  Register({"cmap", "cm", nullptr, cmdCmap});
  Register({"noremap", "no", nullptr, cmdNoremap});
  Register({"nnoremap", "nn", nullptr, cmdNnoremap});
  Register({"vnoremap", "vn", nullptr, cmdVnoremap});
  Register({"inoremap", "ino", nullptr, cmdInoremap});
  Register({"cnoremap", "cno", nullptr, cmdCnoremap});
  Register({"unmap", "unm", nullptr, cmdUnmap});
  Register({"nunmap", "nun", nullptr, cmdNunmap});
  Register({"vunmap", "vu", nullptr, cmdVunmap});
  Register({"iunmap", "iu", nullptr, cmdIunmap});
  Register({"cunmap", "cu", nullptr, cmdCunmap});
  // Describe finds only commands already in the table, so this has to follow the registrations.
  describeDefaults(*this);
  SetHelpTopics(HelpTopics);
}

// Matches the full name only, and an unknown name is passed over silently. Names must be unique,
// as doc is moved into the first match.
void Registry::Describe(std::string_view name, ArgKind args, std::string doc) {
  for (Command& c : commands) {
    if (c.Name != name) continue;
    c.Args = args;
    c.Doc = std::move(doc);
  }
}

// Returns either a command or an error. The pointer leads into the commands vector, so it holds
// only while the registry lives and nothing more is registered.
std::pair<const Command*, core::MaybeError> Registry::Lookup(const std::string& input) const {
  if (input.empty()) return {nullptr, core::Error{"no command given"}};
  std::vector<const Command*> matches;
  for (const auto& c : commands) {
    // An exact name or short form wins over any abbreviation seen before.
    if (input == c.ShortForm || input == c.Name) return {&c, std::nullopt};
    // An abbreviation must be at least as long as the short form. "bu" finds buffer alone: buffers
    // begins with it too, but its short form is the whole word.
    if (input.size() >= c.ShortForm.size() && startsWith(c.Name, input)) matches.push_back(&c);
  }
  if (matches.size() == 1) return {matches.front(), std::nullopt};
  if (matches.empty()) return {nullptr, core::Error{"unknown command: " + input}};
  std::string names;
  for (const auto* c : matches) {
    if (!names.empty()) names += ", ";
    names += c->Name;
  }
  return {nullptr, core::Error{"ambiguous command: " + input + " (could be: " + names + ")"}};
}

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// The order of attempts matters: a range alone, then a write to a command, then line commands, and
// last the commands that take words. Line commands come first because their text must not be split
// at blanks.
core::MaybeError Registry::Execute(core::Model& m, const std::string& cmdLine) const {
  ModelRangeContext context(m);
  const search::LineRange range = search::ParseRange(cmdLine, context);
  if (!range.Error.empty()) return core::Error{range.Error};
  if (range.Given && range.Rest.empty()) return GoToLine(m, range.Last);
  const std::string_view rest = range.Rest;
  // The name ends at the first character that is not a letter, so ":d3" is "d" with the text "3",
  // and ":s/a/b/" needs no blank after the "s".
  std::size_t n = 0;
  while (n < rest.size() && isAsciiLetter(rest[n])) ++n;
  // These names are one character long; in ":>>" the second ">" is left for the handler to read.
  if (n == 0 && !rest.empty() && (rest[0] == '&' || rest[0] == '~' || rest[0] == '!' || rest[0] == '>' || rest[0] == '<')) n = 1;
  // :w !cmd sends the lines to a command instead of a file.
  if (const std::string_view name = rest.substr(0, n); name == "w" || name == "write") {
    std::size_t k = n;
    while (k < rest.size() && rest[k] == ' ') ++k;
    // At least one space must part the name from the "!", which keeps ":w!" for the bang handling
    // below.
    if (k > n && k < rest.size() && rest[k] == '!') return WriteToCommand(m, range, rest.substr(k + 1));
  }
  if (n > 0) {
    // An error is not reported yet: the whole word is looked up again below, where a number or "!"
    // written on to it is also tried.
    auto [cmd, err] = Lookup(std::string(rest.substr(0, n)));
    if (!err && cmd->Lines) return cmd->Lines(m, range, rest.substr(n));
  }
  // Whatever is left is no line command, so a range is always an error here; a name that cannot be
  // found is reported as such first.
  if (range.Given) {
    auto [cmd, err] = Lookup(Parse(std::string(rest)).first);
    if (err) return err;
    return core::Error{"No range allowed"};
  }
  auto [name, args] = Parse(cmdLine);
  auto [cmd, err] = Lookup(name);
  if (err) {
    // A number written on to the name: ":b2" is ":b 2".
    std::size_t letters = 0;
    while (letters < name.size() && isAsciiLetter(name[letters])) ++letters;
    bool digits = letters > 0 && letters < name.size();
    for (std::size_t i = letters; i < name.size() && digits; ++i) digits = name[i] >= '0' && name[i] <= '9';
    if (digits) {
      auto [numbered, numberedErr] = Lookup(name.substr(0, letters));
      // Line commands are left out because they read a number after their letters themselves, in
      // the branch above.
      if (!numberedErr && !numbered->Lines) {
        // The number goes before the other arguments, and the name loses its digits: ":b2 x"
        // becomes "b" with "2" and "x".
        args.insert(args.begin(), name.substr(letters));
        name.resize(letters);
        cmd = numbered;
        err = std::nullopt;
      }
    }
  }
  bool bang = false;
  // The size test leaves out a lone "!", which is a command itself and not a mark on one.
  if (err && name.size() > 1 && name.back() == '!') {
    // "w!": the command before the "!", when it takes one.
    auto [plain, plainErr] = Lookup(name.substr(0, name.size() - 1));
    // A command without a BangHandler keeps the first error, so ":set!" is reported as unknown
    // with its "!" shown.
    if (plain != nullptr && plain->BangHandler) {
      cmd = plain;
      err = std::nullopt;
      bang = true;
    }
  }
  if (err) return err;
  // A line command spelled with more than its letters ("d3x" as one word).
  if (cmd->Lines) return core::Error{"unknown command: " + name};
  // One function serves both forms, with bang telling ":w" from ":w!".
  if (cmd->BangHandler) return cmd->BangHandler(m, args, bang);
  // A command registered without any handler does nothing and succeeds.
  if (!cmd->Handler) return std::nullopt;
  return cmd->Handler(m, args);
}

Registry NewRegistry() {
  Registry r;
  r.registerDefaults();
  return r;
}

// Built on the first call, which C++ makes happen once even with several threads. The registry is
// constant and lasts until the program ends, so pointers that Lookup returns from it stay valid.
const Registry& DefaultRegistry() {
  static const Registry r = NewRegistry();
  return r;
}

}  // namespace vell::command
