// A language vell can highlight: its grammar, its highlight query
// compiled once, the query's predicates, and the face of each capture.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

#include "syntax/faces.h"
#include "syntax/predicates.h"

namespace vell::syntax {

struct Language {
  std::string Name;
  const TSLanguage* Grammar = nullptr;
  TSQuery* Query = nullptr;
  std::unique_ptr<Predicates> Checks;
  std::vector<std::optional<Face>> CaptureFaces;  // by capture id
  // Why the query could not be compiled, when it could not ("" if it was).
  std::string Error;

  Language() = default;
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;
  ~Language();
};

// The language of a file type, made on first use and kept for the run;
// null when no grammar is built in for it, or its query did not compile.
// Not thread-safe: the editor's thread only.
const Language* FindLanguage(std::string_view filetype);

// The language of a file type with its error when its query fails, for
// tests of the built-in grammars; null only without a grammar.
const Language* LanguageOrError(std::string_view filetype);

// The names of the built-in grammars.
std::vector<std::string> GrammarNames();

}  // namespace vell::syntax
