/*
 * Three constant tables map whole file names, extensions and interpreter names to a file type.
 * Detection strips the directories from a path, then tries the name, the extension and the first
 * line in that order, and stops at the first table that answers. An empty string means no answer
 * at each stage, which is what lets the next one run. The list of known types is gathered from the
 * same tables, so a row added to one of them shows up there too.
 */
#include "syntax/filetype.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vell::syntax {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Extensions, compared exactly (".C" is C++, ".c" is C).
constexpr std::array kExtensions = {
    Row{"c", "c"},          Row{"h", "c"},
    Row{"cc", "cpp"},       Row{"cpp", "cpp"},       Row{"cxx", "cpp"},   Row{"c++", "cpp"},
    Row{"C", "cpp"},        Row{"hh", "cpp"},        Row{"hpp", "cpp"},   Row{"hxx", "cpp"},
    Row{"h++", "cpp"},      Row{"H", "cpp"},         Row{"ipp", "cpp"},   Row{"tcc", "cpp"},
    Row{"inl", "cpp"},
    Row{"py", "python"},    Row{"pyi", "python"},    Row{"pyw", "python"},
    Row{"js", "javascript"}, Row{"mjs", "javascript"}, Row{"cjs", "javascript"},
    Row{"jsx", "javascript"},
    Row{"json", "json"},
    Row{"rs", "rust"},
    Row{"go", "go"},
    Row{"sh", "bash"},      Row{"bash", "bash"},
    Row{"md", "markdown"},  Row{"markdown", "markdown"}, Row{"mkd", "markdown"},
    Row{"mdown", "markdown"},
    Row{"mk", "make"},
    Row{"cmake", "cmake"},
};

// Whole names.
constexpr std::array kNames = {
    Row{"Makefile", "make"},   Row{"makefile", "make"},    Row{"GNUmakefile", "make"},
    Row{"CMakeLists.txt", "cmake"},
    Row{"Dockerfile", "dockerfile"},
    Row{".bashrc", "bash"},    Row{".bash_profile", "bash"}, Row{".bash_logout", "bash"},
    Row{".profile", "bash"},   Row{"PKGBUILD", "bash"},
};

// Interpreters, by their name without a version ("python3.11" is python).
constexpr std::array kInterpreters = {
    Row{"sh", "bash"},   Row{"bash", "bash"},    Row{"dash", "bash"}, Row{"ash", "bash"},
    Row{"ksh", "bash"},  Row{"mksh", "bash"},
    Row{"python", "python"}, Row{"pypy", "python"},
    Row{"node", "javascript"}, Row{"nodejs", "javascript"},
    Row{"make", "make"},
};

// Scans in order and returns the first row whose key is equal, case included.
template <std::size_t N>
std::string lookup(const std::array<Row, N>& rows, std::string_view key) {
  for (const auto& [k, v] : rows) {
    if (k == key) return std::string(v);
  }
  return "";
}

// A path that ends in a slash gives an empty name.
std::string_view baseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The next word of s from pos (blanks before it skipped).
std::string_view nextWord(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && isSpace(s[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < s.size() && !isSpace(s[pos])) ++pos;
  // Empty once only blanks are left. pos stays just past the word, so repeated calls walk along
  // the line.
  return s.substr(start, pos - start);
}

// "python3.11" -> "python", "bash" -> "bash".
std::string_view withoutVersion(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && ((name[end - 1] >= '0' && name[end - 1] <= '9') || name[end - 1] == '.')) --end;
  // For "python3.11" end drops from 10 to 6, which leaves "python". A name of digits and dots
  // alone is kept whole instead of becoming empty.
  return end == 0 ? name : name.substr(0, end);
}

}  // namespace

std::string FiletypeOfShebang(std::string_view line) {
  // substr cuts a line shorter than two characters to what it has, so an empty line is simply
  // unequal.
  if (line.substr(0, 2) != "#!") return "";
  std::size_t pos = 2;
  // The directory is dropped, so "/bin/sh" and "/usr/bin/sh" look up the same key. Blanks after
  // "#!" are skipped by nextWord.
  std::string_view word = baseName(nextWord(line, pos));
  if (word == "env") {
    // env's options and variable settings come before the command.
    for (;;) {
      word = nextWord(line, pos);
      if (word.empty()) return "";
      // In "#!/usr/bin/env -S LANG=C python3 -u" this passes over "-S" and "LANG=C" and stops at
      // "python3", which gives python. Words after the command are not read.
      if (word.front() == '-' || word.find('=') != std::string_view::npos) continue;
      break;
    }
    word = baseName(word);
  }
  return lookup(kInterpreters, withoutVersion(word));
}

std::string DetectFiletype(std::string_view path, std::string_view firstLine) {
  const std::string_view name = baseName(path);
  if (std::string byName = lookup(kNames, name); !byName.empty()) return byName;
  // The last dot counts: "a.test.js" has the extension "js".
  const auto dot = name.find_last_of('.');
  // A leading dot alone (".profile") is a name, not an extension.
  if (dot != std::string_view::npos && dot > 0) {
    if (std::string byExt = lookup(kExtensions, name.substr(dot + 1)); !byExt.empty()) return byExt;
  }
  // Also reached with an extension that has no row: "run.xyz" starting with "#!/bin/sh" is bash.
  return FiletypeOfShebang(firstLine);
}

std::vector<std::string> KnownFiletypes() {
  std::vector<std::string> out;
  for (const auto& [k, v] : kExtensions) out.emplace_back(v);
  for (const auto& [k, v] : kNames) out.emplace_back(v);
  for (const auto& [k, v] : kInterpreters) out.emplace_back(v);
  std::sort(out.begin(), out.end());
  // unique removes only neighbouring duplicates, so the sort has to come first. Several rows share
  // a type, as "cc" and "hpp" do.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace vell::syntax
