/*
 * Fills a registry with the argument kind and help text of the built-in colon commands.
 * describeDefaults holds them in one fixed table and passes each row to the registry's Describe,
 * so this table is the single place to edit when a command's help or its Tab behaviour changes.
 * The kind matters beyond the help: Complete, in completion.cpp, looks a command up and switches
 * on its kind to choose what Tab offers after the name.
 */
#include "command/command_docs.h"

#include "command/registry.h"

namespace vell::command {

void describeDefaults(Registry& r) {
  using A = ArgKind;
  // The rows hold pointers to string literals, which live as long as the program, so the names and
  // docs stay valid after this local table is gone. The order of rows does not reach the Tab menu,
  // as commandNames sorts what it offers. Two names for one action, such as ls and buffers or copy
  // and t, need a row each.
  const struct {
    // The full name, without a range or a "!": what the forced form does is told in the doc text
    // instead, as with quit. Names that do not begin with a letter, such as "&" and ">", are
    // described here too, but commandNames leaves them out of the Tab menu.
    const char* Name;
    // What Tab offers after the name: File in the row of edit gives file names, Buffer in that of
    // bdelete gives buffer names. None means that Tab offers nothing there, not that the command
    // takes no argument: marks takes names and sort takes options, yet both are None.
    ArgKind Args;
    // Where a command takes a range or an argument, the doc begins with their form, then two
    // spaces, then the description; otherwise it is the description alone. Square brackets mark
    // what may be left out, so "[N]  undo" can be given without a number, while "FILE" for saveas
    // cannot. Keep to this form in new rows.
    const char* Doc;
  } rows[] = {
      {"quit", A::None, "quit; refused while a buffer with a file has unsaved changes (quit! gives them up)"},
      {"qall", A::None, "quit every buffer; qall! gives up unsaved changes"},
      {"write", A::File, "[FILE]  write the buffer (to FILE: names an unnamed buffer); write! overrides"},
      {"wall", A::None, "write every modified buffer"},
      {"wq", A::File, "[FILE]  write, then quit once the write succeeded"},
      {"xit", A::File, "[FILE]  write if changed, then quit"},
      {"edit", A::File, "[FILE]  show FILE (edit! gives up changes); alone: read the file again; # the alternate"},
      {"ls", A::None, "the buffer list"},
      {"buffers", A::None, "the buffer list"},
      {"bnext", A::None, "[N]  the next buffer (wrapping)"},
      {"bprevious", A::None, "[N]  the previous buffer (wrapping)"},
      {"buffer", A::Buffer, "N|NAME  buffer N, or the one whose name holds NAME; # the alternate"},
      {"bdelete", A::Buffer, "[N]  close the buffer (bdelete! over unsaved changes)"},
      {"bfirst", A::None, "the first buffer"},
      {"brewind", A::None, "the first buffer"},
      {"blast", A::None, "the last buffer"},
      {"saveas", A::File, "FILE  write the buffer to FILE, which becomes its file"},
      {"update", A::File, "[FILE]  write only if the buffer changed"},
      {"wqall", A::None, "write every changed buffer, then quit"},
      {"xall", A::None, "write every changed buffer, then quit"},
      {"cquit", A::None, "quit at once with a failing exit status, changes given up"},
      {"set", A::Option, "[OPTION...]  show or change options: name, noname, name!, name?, name&, name=V, +=, -=, ^=, all"},
      {"setlocal", A::Option, "[OPTION...]  as set, for this buffer or window only"},
      {"setglobal", A::Option, "[OPTION...]  as set, for buffers and windows opened afterwards only"},
      {"registers", A::Register, "[NAMES]  list the registers"},
      {"marks", A::None, "[NAMES]  list the marks"},
      {"delete", A::Register, "[range] [x] [N]  delete lines (into register x)"},
      {"yank", A::Register, "[range] [x] [N]  yank lines (into register x)"},
      {"move", A::None, "[range] N  move lines below line N"},
      {"copy", A::None, "[range] N  copy lines below line N"},
      {"t", A::None, "[range] N  copy lines below line N"},
      {"join", A::None, "[range]  join lines"},
      {"substitute", A::None, "[range]/pat/rep/[flags]  replace (flags g i I n)"},
      {"&", A::None, "[range]  the last substitution again"},
      {"global", A::None, "[range]/pat/cmd  run cmd on every line that matches"},
      {"vglobal", A::None, "[range]/pat/cmd  run cmd on every line that does not match"},
      {"nohlsearch", A::None, "hide the search highlighting until the next search"},
      {"undo", A::None, "[N]  undo; with N, go to the state after change N"},
      {"redo", A::None, "redo"},
      {"earlier", A::None, "[N|Ns|Nm|Nh|Nd]  back N states, or by time"},
      {"source", A::File, "FILE  run the colon commands in FILE, one a line (\" starts a comment line)"},
      {"map", A::None, "[KEYS [KEYS...]]  in normal and visual mode KEYS stand for the rest; alone: list"},
      {"nmap", A::None, "[KEYS [KEYS...]]  as map, in normal mode"},
      {"vmap", A::None, "[KEYS [KEYS...]]  as map, in the visual modes"},
      {"imap", A::None, "[KEYS [KEYS...]]  as map, in insert mode"},
      {"cmap", A::None, "[KEYS [KEYS...]]  as map, on the command line"},
      {"noremap", A::None, "KEYS KEYS...  as map, the keys played without mappings"},
      {"nnoremap", A::None, "KEYS KEYS...  as nmap, the keys played without mappings"},
      {"vnoremap", A::None, "KEYS KEYS...  as vmap, the keys played without mappings"},
      {"inoremap", A::None, "KEYS KEYS...  as imap, the keys played without mappings"},
      {"cnoremap", A::None, "KEYS KEYS...  as cmap, the keys played without mappings"},
      {"unmap", A::None, "KEYS  remove the normal and visual mapping of KEYS"},
      {"nunmap", A::None, "KEYS  remove the normal-mode mapping of KEYS"},
      {"vunmap", A::None, "KEYS  remove the visual mapping of KEYS"},
      {"iunmap", A::None, "KEYS  remove the insert-mode mapping of KEYS"},
      {"cunmap", A::None, "KEYS  remove the command-line mapping of KEYS"},
      {"help", A::Help, "[TOPIC]  the manual; TOPIC a key (dd), a command (:s) or an option ('tabstop')"},
      {"messages", A::None, "the messages shown so far"},
      {"jumps", A::None, "the places jumps started from"},
      {"!", A::None, "{range}!CMD  filter the lines through CMD in the shell (its output replaces them)"},
      {"syntax", A::Syntax, "on|off  syntax highlighting for every buffer"},
      {">", A::None, "[range] [N]  shift the lines right (once more for each further >)"},
      {"<", A::None, "[range] [N]  shift the lines left (once more for each further <)"},
      {"close", A::None, "close the window"},
      {"new", A::File, "[FILE]  a new window above on an empty buffer (or FILE)"},
      {"only", A::None, "close every other window"},
      {"read", A::File, "[FILE]  put FILE's lines below the cursor's line"},
      {"sort", A::None, "[range] [options]  sort lines"},
      {"split", A::File, "[FILE]  split the window (on FILE)"},
      {"vnew", A::File, "[FILE]  a new window beside on an empty buffer (or FILE)"},
      {"vsplit", A::File, "[FILE]  split the window side by side (on FILE)"},
      {"~", A::None, "[range]  the last substitution with the last search pattern"},
      {"later", A::None, "[N|Ns|Nm|Nh|Nd]  forward N states, or by time"},
  };
  // One call per row, so a name listed twice would be described twice; keep the names unique.
  for (const auto& row : rows) r.Describe(row.Name, row.Args, row.Doc);
}

}  // namespace vell::command
