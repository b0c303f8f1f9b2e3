// The predicates of a highlight query's patterns ("#match?", "#eq?",
// "#any-of?", their "#not-" forms, "#is-not? local"), which the parser's
// runtime leaves to its caller: read once from the query, then checked
// for each match with the text of the nodes it captured. Patterns are
// regular expressions in RE2's syntax, which the queries' patterns use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

namespace re2 {
class RE2;
}

namespace vell::syntax {

// The text of a node: a view of the text, or of scratch when the node
// spans lines.
using NodeText = std::function<std::string_view(TSNode node, std::string& scratch)>;

class Predicates {
 public:
  // Reads the predicates of every pattern of query. A pattern with a
  // predicate not known here, or a pattern RE2 cannot compile, is
  // disabled in the query, so it never matches (better no colour than a
  // wrong one).
  explicit Predicates(TSQuery* query);
  ~Predicates();
  Predicates(const Predicates&) = delete;
  Predicates& operator=(const Predicates&) = delete;

  // Whether the match satisfies every predicate of its pattern.
  bool Holds(const TSQueryMatch& match, const NodeText& text) const;
  // The patterns disabled.
  std::int64_t Disabled() const { return disabled_; }

 private:
  enum class Kind { Eq, Match, AnyOf };
  struct Predicate {
    Kind What = Kind::Eq;
    bool Negated = false;
    std::uint32_t Capture = 0;
    // For Eq: another capture (when OtherCapture) or the literal.
    bool OtherCapture = false;
    std::uint32_t Other = 0;
    std::vector<std::string> Literals;
    std::shared_ptr<re2::RE2> Pattern;
  };
  std::vector<std::vector<Predicate>> byPattern_;
  std::int64_t disabled_ = 0;

  bool holds(const Predicate& p, const TSQueryMatch& match, const NodeText& text) const;
};

}  // namespace vell::syntax
