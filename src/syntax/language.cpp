/*
 * Turns a built-in grammar source into a ready Language and keeps it for later look-ups by file
 * type. A look-up tries the cache first and otherwise builds from the matching source; a failed
 * build is kept too, with its Error set, so the same query is not compiled again and again.
 * FindLanguage hides those failures behind null, while LanguageOrError hands them out.
 */
#include "syntax/language.h"

#include <fmt/format.h>

#include <cstring>
#include <map>

#include "syntax/grammar_table.h"

namespace vell::syntax {

// Members are destroyed after this body runs, so Checks is dropped by hand to keep it from
// outliving the query it was built from. Query is null when the build stopped early.
Language::~Language() {
  Checks.reset();
  if (Query != nullptr) ts_query_delete(Query);
}

namespace {

std::unique_ptr<Language> build(const GrammarSource& src) {
  auto lang = std::make_unique<Language>();
  lang->Name = src.Name;
  lang->Grammar = src.Language();
  const std::uint32_t abi = ts_language_abi_version(lang->Grammar);
  // A grammar outside the range the linked library reads is refused before any query is compiled
  // against it.
  if (abi < TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION || abi > TREE_SITTER_LANGUAGE_VERSION) {
    lang->Error = fmt::format("grammar ABI {} outside {}..{}", abi,
                              TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION, TREE_SITTER_LANGUAGE_VERSION);
    return lang;
  }
  std::uint32_t errorOffset = 0;
  TSQueryError error = TSQueryErrorNone;
  const auto len = static_cast<std::uint32_t>(std::strlen(src.Highlights));
  lang->Query = ts_query_new(lang->Grammar, src.Highlights, len, &errorOffset, &error);
  if (lang->Query == nullptr) {
    lang->Error = fmt::format("highlight query error {} at byte {}", static_cast<int>(error), errorOffset);
    return lang;
  }
  // Predicates may disable patterns in Query, so this comes before any cursor runs it.
  lang->Checks = std::make_unique<Predicates>(lang->Query);
  const std::uint32_t captures = ts_query_capture_count(lang->Query);
  lang->CaptureFaces.resize(captures);
  for (std::uint32_t i = 0; i < captures; ++i) {
    std::uint32_t n = 0;
    const char* name = ts_query_capture_name_for_id(lang->Query, i, &n);
    lang->CaptureFaces[i] = FaceOf(std::string_view(name, n));
  }
  return lang;
}

// The transparent less<> lets find take a string_view without building a string.
std::map<std::string, std::unique_ptr<Language>, std::less<>>& cache() {
  static std::map<std::string, std::unique_ptr<Language>, std::less<>> languages;
  return languages;
}

}  // namespace

const Language* LanguageOrError(std::string_view filetype) {
  auto& languages = cache();
  if (auto it = languages.find(filetype); it != languages.end()) return it->second.get();
  for (const GrammarSource& src : GrammarSources()) {
    if (filetype == src.Name) {
      auto [it, added] = languages.emplace(std::string(filetype), build(src));
      return it->second.get();
    }
  }
  return nullptr;
}

const Language* FindLanguage(std::string_view filetype) {
  const Language* l = LanguageOrError(filetype);
  return l != nullptr && l->Error.empty() ? l : nullptr;
}

std::vector<std::string> GrammarNames() {
  std::vector<std::string> names;
  for (const GrammarSource& src : GrammarSources()) names.emplace_back(src.Name);
  return names;
}

}  // namespace vell::syntax
