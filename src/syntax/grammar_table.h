// The grammars built into the program: for each, its name (the file type
// that selects it), the parser, and its highlight query as text. The
// table is made at configure time from the installed grammars.
#pragma once

#include <span>

extern "C" {
typedef struct TSLanguage TSLanguage;
}

namespace vell::syntax {

struct GrammarSource {
  const char* Name;
  const TSLanguage* (*Language)();
  const char* Highlights;
};

std::span<const GrammarSource> GrammarSources();

}  // namespace vell::syntax
