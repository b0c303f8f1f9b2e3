// Which kind of text a file holds, from its name and its first line: the
// name's extension or the whole name first (".c", "Makefile"), then an
// interpreter named on a "#!" line. "" when nothing says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vell::syntax {

std::string DetectFiletype(std::string_view path, std::string_view firstLine);

// The file type an interpreter's "#!" line names ("" for none known).
std::string FiletypeOfShebang(std::string_view firstLine);

// Every file type a name or a "#!" line can give, sorted: those with a
// grammar and those without (which stay plain).
std::vector<std::string> KnownFiletypes();

}  // namespace vell::syntax
