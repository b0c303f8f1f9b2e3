/*
 * Compiles the text predicates of a highlight query once, pattern by pattern, and then tests
 * matches against them. The constructor reads each pattern's flat list of steps into Predicate
 * records; a pattern with a predicate it cannot evaluate is disabled in the query itself, so it
 * colours nothing instead of colouring too much. Holds looks up a match's pattern and requires
 * each of its predicates to be true, reading node text through the caller's function.
 */
#include "syntax/predicates.h"

#include <re2/re2.h>

#include <algorithm>

namespace vell::syntax {

namespace {

struct Step {
  bool IsCapture = false;
  std::uint32_t Id = 0;
  std::string_view Text;
};

}  // namespace

Predicates::Predicates(TSQuery* query) {
  const std::uint32_t patterns = ts_query_pattern_count(query);
  byPattern_.resize(patterns);
  for (std::uint32_t pat = 0; pat < patterns; ++pat) {
    std::uint32_t count = 0;
    const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(query, pat, &count);
    bool ok = true;
    std::vector<Step> args;
    for (std::uint32_t k = 0; k < count && ok; ++k) {
      const TSQueryPredicateStep& s = steps[k];
      // Steps pile up in args until a Done step closes one predicate: (#not-eq? @a "self") arrives
      // as the string "not-eq?", the capture a, the string "self", then Done.
      if (s.type != TSQueryPredicateStepTypeDone) {
        Step st;
        st.IsCapture = s.type == TSQueryPredicateStepTypeCapture;
        st.Id = s.value_id;
        std::uint32_t len = 0;
        const char* text = st.IsCapture ? ts_query_capture_name_for_id(query, s.value_id, &len)
                                        : ts_query_string_value_for_id(query, s.value_id, &len);
        st.Text = std::string_view(text, len);
        args.push_back(st);
        continue;
      }
      if (args.empty() || args[0].IsCapture) {
        ok = false;
        break;
      }
      const std::string_view name = args[0].Text;
      std::vector<Step> rest(args.begin() + 1, args.end());
      args.clear();
      // "#set!" and the other directives attach properties: colours need
      // none of them, and they never stop a match.
      if (!name.empty() && name.back() == '!') continue;
      if (name == "is-not?" && rest.size() == 1 && !rest[0].IsCapture && rest[0].Text == "local") {
        // vell keeps no table of local names, so no name is a local one.
        continue;
      }
      Predicate p;
      std::string_view base = name;
      // "not-eq?" becomes "eq?" with Negated set, so the kinds below serve both forms.
      if (base.substr(0, 4) == "not-") {
        p.Negated = true;
        base.remove_prefix(4);
      }
      if (rest.empty() || !rest[0].IsCapture) {
        ok = false;
        break;
      }
      p.Capture = rest[0].Id;
      if (base == "eq?" && rest.size() == 2) {
        p.What = Kind::Eq;
        p.OtherCapture = rest[1].IsCapture;
        if (p.OtherCapture) {
          p.Other = rest[1].Id;
        } else {
          p.Literals.emplace_back(rest[1].Text);
        }
      } else if (base == "match?" && rest.size() == 2 && !rest[1].IsCapture) {
        p.What = Kind::Match;
        RE2::Options opts;
        // A bad pattern is handled through ok() below, so RE2 need not log it as well.
        opts.set_log_errors(false);
        p.Pattern = std::make_shared<re2::RE2>(re2::StringPiece(rest[1].Text.data(), rest[1].Text.size()), opts);
        if (!p.Pattern->ok()) ok = false;
      } else if (base == "any-of?" && rest.size() >= 2) {
        p.What = Kind::AnyOf;
        // rest[0] is the capture under test, so the literals start at 1.
        for (std::size_t k = 1; k < rest.size() && ok; ++k) {
          if (rest[k].IsCapture) ok = false;
          p.Literals.emplace_back(rest[k].Text);
        }
      } else {
        ok = false;
      }
      if (ok) byPattern_[pat].push_back(std::move(p));
    }
    // One unusable predicate drops the whole pattern, including those already gathered for it. The
    // slot in byPattern_ stays, since pattern indexes do not shift when one is disabled.
    if (!ok) {
      ts_query_disable_pattern(query, pat);
      byPattern_[pat].clear();
      ++disabled_;
    }
  }
}

Predicates::~Predicates() = default;

bool Predicates::holds(const Predicate& p, const TSQueryMatch& match, const NodeText& text) const {
  // Two buffers, because t may point into scratch while the other capture's text is fetched for
  // the comparison.
  std::string scratch, otherScratch;
  for (std::uint16_t k = 0; k < match.capture_count; ++k) {
    if (match.captures[k].index != p.Capture) continue;
    const std::string_view t = text(match.captures[k].node, scratch);
    bool yes = false;
    switch (p.What) {
      case Kind::Eq:
        if (p.OtherCapture) {
          // Only the first node of the other capture is compared. If it took none, yes stays
          // false, so "eq?" fails and "not-eq?" holds.
          for (std::uint16_t j = 0; j < match.capture_count; ++j) {
            if (match.captures[j].index != p.Other) continue;
            yes = text(match.captures[j].node, otherScratch) == t;
            break;
          }
        } else {
          yes = t == p.Literals.front();
        }
        break;
      case Kind::Match:
        // The expression may match anywhere in the text unless it carries its own anchors: "[A-Z]"
        // accepts "fooBar", "^[A-Z]" does not.
        yes = RE2::PartialMatch(re2::StringPiece(t.data(), t.size()), *p.Pattern);
        break;
      case Kind::AnyOf:
        yes = std::find(p.Literals.begin(), p.Literals.end(), t) != p.Literals.end();
        break;
    }
    // Every node of the capture must satisfy it.
    if (yes == p.Negated) return false;
  }
  // A capture that took no node (an optional one) has nothing to refute.
  return true;
}

// Predicates are joined by "and", and a pattern without any holds for each match.
bool Predicates::Holds(const TSQueryMatch& match, const NodeText& text) const {
  if (match.pattern_index >= byPattern_.size()) return true;
  for (const Predicate& p : byPattern_[match.pattern_index]) {
    if (!holds(p, match, text)) return false;
  }
  return true;
}

}  // namespace vell::syntax
