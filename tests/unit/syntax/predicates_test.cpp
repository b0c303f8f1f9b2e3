/*
 * Runs tree-sitter queries over small C sources and checks which captures survive their
 * predicates. Nearly everything goes through captured(), which compiles a query, parses the
 * source, drops each match that Predicates rejects and returns the texts captured as @x in match
 * order. Two tables feed it: one for what each predicate accepts, one for patterns that must be
 * switched off while their neighbours go on working. The last test needs no source text and
 * instead loads each built-in language and looks at its error and its count of disabled patterns.
 */
#include "syntax/predicates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "syntax/grammar_table.h"
#include "syntax/language.h"

namespace vell::syntax {
namespace {

// The texts of the nodes captured as @x by query over source (C), with
// the query's predicates checked as the highlighter checks them.
std::vector<std::string> captured(const std::string& query, const std::string& source,
                                  std::int64_t* disabled = nullptr) {
  const TSLanguage* c = nullptr;
  for (const auto& g : GrammarSources()) {
    if (std::string(g.Name) == "c") c = g.Language();
  }
  std::uint32_t offset = 0;
  TSQueryError error = TSQueryErrorNone;
  TSQuery* q = ts_query_new(c, query.data(), static_cast<std::uint32_t>(query.size()), &offset, &error);
  EXPECT_NE(q, nullptr) << query;
  // A query that does not compile fails the expectation above but not the whole test, so the
  // remaining table rows still run.
  if (q == nullptr) return {};
  std::vector<std::string> out;
  {
    // The enclosing block ends the life of preds before ts_query_delete frees the query it was
    // built from.
    Predicates preds(q);
    if (disabled != nullptr) *disabled = preds.Disabled();
    TSParser* p = ts_parser_new();
    ts_parser_set_language(p, c);
    TSTree* t = ts_parser_parse_string(p, nullptr, source.data(), static_cast<std::uint32_t>(source.size()));
    TSQueryCursor* cur = ts_query_cursor_new();
    ts_query_cursor_exec(cur, q, ts_tree_root_node(t));
    // The source is one contiguous string, so the view points straight into it and the scratch
    // string stays unused.
    const NodeText text = [&](TSNode n, std::string&) {
      return std::string_view(source).substr(ts_node_start_byte(n), ts_node_end_byte(n) - ts_node_start_byte(n));
    };
    TSQueryMatch m;
    while (ts_query_cursor_next_match(cur, &m)) {
      // Predicates judge a match as a whole, so one failure drops all of its captures.
      if (!preds.Holds(m, text)) continue;
      for (std::uint16_t k = 0; k < m.capture_count; ++k) {
        std::uint32_t len = 0;
        const char* name = ts_query_capture_name_for_id(q, m.captures[k].index, &len);
        std::string scratch;
        // Other captures, such as @y in the two-capture rows, serve only as predicate arguments
        // and are not reported.
        if (std::string(name, len) == "x") out.emplace_back(text(m.captures[k].node, scratch));
      }
    }
    ts_query_cursor_delete(cur);
    ts_tree_delete(t);
    ts_parser_delete(p);
  }
  ts_query_delete(q);
  return out;
}

using Texts = std::vector<std::string>;

TEST(Predicates, EachKindAndItsNegation) {
  // Five identifiers in order, with count appearing twice. Only the last declarator has an
  // identifier as its value, so the two-capture pattern matches once, with other and count: #eq?
  // leaves nothing and #not-eq? leaves other.
  const std::string src = "int MAX_LEN = 1; int count = 2; int Mixed = 3; int other = count;";
  struct {
    const char* name;
    std::string query;
    Texts want;
  } cases[] = {
      {"no predicate", "(identifier) @x", {"MAX_LEN", "count", "Mixed", "other", "count"}},
      {"match: all capitals", R"(((identifier) @x (#match? @x "^[A-Z][A-Z\\d_]*$")))", {"MAX_LEN"}},
      {"match is a search, not a whole match", R"(((identifier) @x (#match? @x "ix")))", {"Mixed"}},
      {"not-match", R"(((identifier) @x (#not-match? @x "^[A-Z]")))", {"count", "other", "count"}},
      {"eq with a text", R"(((identifier) @x (#eq? @x "count")))", {"count", "count"}},
      {"not-eq with a text", R"(((identifier) @x (#not-eq? @x "count")))", {"MAX_LEN", "Mixed", "other"}},
      {"eq of two captures",
       R"(((init_declarator declarator: (identifier) @x value: (identifier) @y) (#eq? @x @y)))", {}},
      {"not-eq of two captures",
       R"(((init_declarator declarator: (identifier) @x value: (identifier) @y) (#not-eq? @x @y)))",
       {"other"}},
      {"any-of", R"(((identifier) @x (#any-of? @x "Mixed" "other" "nothing")))", {"Mixed", "other"}},
      {"not-any-of", R"(((identifier) @x (#not-any-of? @x "Mixed" "other")))", {"MAX_LEN", "count", "count"}},
      {"is-not local holds: no name is a local one", R"(((identifier) @x (#is-not? local)))",
       {"MAX_LEN", "count", "Mixed", "other", "count"}},
      {"a directive stops nothing", R"(((identifier) @x (#set! priority 10) (#eq? @x "other")))", {"other"}},
  };
  for (const auto& c : cases) EXPECT_EQ(captured(c.query, src), c.want) << c.name;
}

TEST(Predicates, UnknownOrBrokenOnesDisableTheirPatternOnly) {
  // One identifier and one number: a result of just "1" shows that the first pattern is off and
  // the second still runs.
  const std::string src = "int a = 1;";
  struct {
    const char* name;
    std::string query;
    Texts want;
    std::int64_t disabled;
  } cases[] = {
      {"unknown predicate", R"(((identifier) @x (#lua-match? @x "a")) (number_literal) @x)", {"1"}, 1},
      {"pattern RE2 cannot compile", R"(((identifier) @x (#match? @x "(")) (number_literal) @x)", {"1"}, 1},
      {"match without a capture", R"(((identifier) @x (#match? "a" "a")) (number_literal) @x)", {"1"}, 1},
      {"eq with too many arguments", R"(((identifier) @x (#eq? @x "a" "b")) (number_literal) @x)", {"1"}, 1},
      {"all known", R"(((identifier) @x (#eq? @x "a")) (number_literal) @x)", {"a", "1"}, 0},
  };
  for (const auto& c : cases) {
    // Stays -1 if the query fails to compile, which matches no row's count.
    std::int64_t disabled = -1;
    EXPECT_EQ(captured(c.query, src, &disabled), c.want) << c.name;
    EXPECT_EQ(disabled, c.disabled) << c.name;
  }
}

// Every built-in grammar's highlight query compiles against its grammar,
// whose ABI the runtime takes, and no pattern of it is disabled.
TEST(Languages, EveryBuiltInQueryCompiles) {
  for (const std::string& name : GrammarNames()) {
    const Language* l = LanguageOrError(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->Error, "") << name;
    // Checks can be unset, so it is tested before use.
    if (l->Checks) {
      EXPECT_EQ(l->Checks->Disabled(), 0) << name;
    }
  }
}

}  // namespace
}  // namespace vell::syntax
