// Writes the installed man page: doc/vell.1 with its synopsis and
// OPTIONS made from the table of the program's options (which --help
// prints), and a list of every colon command and every option made from
// their tables (the same rows :help lists) before its UNDO section. Run by
// the build.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "command/registry.h"
#include "command/usage.h"
#include "core/option_table.h"

namespace {

// Text as roff prints it: backslashes doubled, a leading dot or quote
// kept from being a request.
std::string roff(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string lists() {
  std::ostringstream o;
  o << ".SH COMMAND LIST\nEvery colon command, with its short form.\n";
  std::vector<const vell::command::Command*> cmds;
  for (const auto& c : vell::command::DefaultRegistry().Commands()) cmds.push_back(&c);
  std::sort(cmds.begin(), cmds.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
  for (const auto* c : cmds) {
    o << ".TP\n.B :" << roff(c->Name) << "\n";
    if (c->ShortForm != c->Name) o << "(:" << roff(c->ShortForm) << ") ";
    o << roff(c->Doc) << "\n";
  }
  o << ".SH OPTION LIST\nEvery option of\n.BR :set ,\nwith its short name, kind, scope and default.\n";
  std::vector<const vell::core::Option*> opts;
  for (const auto& op : vell::core::Options()) opts.push_back(&op);
  std::sort(opts.begin(), opts.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
  const vell::core::Settings d = vell::core::NewDefaultSettings();
  for (const auto* op : opts) {
    o << ".TP\n.B " << roff(std::string(op->Name)) << "\n";
    if (!op->Short.empty()) o << "(" << roff(std::string(op->Short)) << ") ";
    const char* kind = op->Kind == vell::core::OptionKind::Bool ? "on/off" : op->Kind == vell::core::OptionKind::Int ? "number" : "text";
    const char* scope = op->Scope == vell::core::OptionScope::Global ? "global" : op->Scope == vell::core::OptionScope::Buffer ? "buffer" : "window";
    o << kind << ", " << scope << ", default " << roff(vell::core::OptionText(*op, d)) << ": " << roff(std::string(op->Doc)) << "\n";
  }
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_manpage SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::ostringstream source;
  source << in.rdbuf();
  // The synopsis and the options from the table --help prints.
  std::istringstream expanded(vell::command::ExpandManual(source.str()));
  std::ostringstream page;
  std::string line;
  bool placed = false;
  while (std::getline(expanded, line)) {
    if (!placed && line.starts_with(".SH UNDO")) {
      page << lists();
      placed = true;
    }
    page << line << "\n";
  }
  if (!placed) page << lists();
  std::ofstream out(argv[2]);
  out << page.str();
  return out ? 0 : 1;
}
