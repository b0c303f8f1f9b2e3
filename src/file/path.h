// Path text helpers for the file layer: no disk access here.
#pragma once

#include <string>
#include <string_view>

namespace vell::file {

// The folder holding path: "a/b" -> "a", "b" -> ".", "/b" -> "/",
// "a//b" -> "a".
std::string FolderOf(std::string_view path);

// The last component of path: "a/b" -> "b", "b" -> "b".
std::string BaseName(std::string_view path);

// path inside folder: JoinPath("a", "b") -> "a/b", JoinPath("/", "b") -> "/b".
std::string JoinPath(std::string_view folder, std::string_view name);

// The name in double quotes, as messages show it: "notes.txt".
std::string Quoted(std::string_view name);

}  // namespace vell::file
