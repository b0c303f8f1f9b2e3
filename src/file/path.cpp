/*
 * Splits, joins and quotes path names purely as text, so a path need not exist and parts such as
 * ".." stay as they are.
 */
#include "file/path.h"

namespace vell::file {

namespace {

// The path without trailing slashes (but "/" stays "/").
std::string_view trimSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string FolderOf(std::string_view path) {
  path = trimSlashes(path);
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // For "/b" the slash is at 0, so this is empty and "/" is returned below; for "a//b" it is "a/"
  // until the loop trims it.
  std::string_view folder = path.substr(0, slash);
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return folder.empty() ? "/" : std::string(folder);
}

// Trailing slashes go first, so "a/b/" gives "b", while "/" alone gives an empty name.
std::string BaseName(std::string_view path) {
  path = trimSlashes(path);
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string Quoted(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '"';
  out += name;
  out += '"';
  return out;
}

}  // namespace vell::file
