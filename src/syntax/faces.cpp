/*
 * Two tables turn a capture name into a face, and a scheme gives each face its style from a pair
 * of colours, one rich and one basic. A lookup tries the table of dotted names before the table of
 * first parts, so the narrower meaning wins. The terminal's colour depth is worked out from two
 * environment strings and picks one of two schemes. Both schemes are built on the first request
 * and shared by reference from then on.
 */
#include "syntax/faces.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace vell::syntax {

namespace {

using Name = std::pair<std::string_view, Face>;

// Whole names first: those whose later parts change the face.
constexpr Name kWhole[] = {
    {"string.escape", Face::Escape},    {"string.special.key", Face::Property},
    {"string.regexp", Face::Escape},    {"constant.numeric", Face::Number},
    {"text.title", Face::Heading},      {"text.literal", Face::String},
    {"text.uri", Face::Link},           {"text.reference", Face::Link},
    {"text.emphasis", Face::Emphasis},  {"text.strong", Face::Emphasis},
    {"punctuation.special", Face::Operator},
};

// Looked up with the text before a name's first dot, so a key that has a dot in it would never
// match here.
constexpr Name kFirstPart[] = {
    {"keyword", Face::Keyword},       {"conditional", Face::Keyword},
    {"repeat", Face::Keyword},        {"include", Face::Keyword},
    {"exception", Face::Keyword},     {"storageclass", Face::Keyword},
    {"string", Face::String},         {"character", Face::String},
    {"comment", Face::Comment},
    {"function", Face::Function},     {"method", Face::Function},
    {"type", Face::Type},             {"constructor", Face::Type},
    {"module", Face::Type},           {"namespace", Face::Type},
    {"constant", Face::Constant},     {"boolean", Face::Constant},
    {"number", Face::Number},         {"float", Face::Number},
    {"variable", Face::Variable},     {"parameter", Face::Variable},
    {"operator", Face::Operator},
    {"punctuation", Face::Punctuation}, {"delimiter", Face::Punctuation},
    {"property", Face::Property},     {"field", Face::Property},
    {"tag", Face::Tag},
    {"attribute", Face::Attribute},
    {"label", Face::Label},
    {"escape", Face::Escape},
};

tui::Style fg(const char* color) {
  tui::Style s;
  s.Foreground(color);
  return s;
}

Scheme makeScheme(bool basic) {
  // Value-initialised, so a face given no colour below, such as None, keeps a default Style.
  Scheme s{};
  auto set = [&](Face f, const char* rich, const char* plain) {
    s[static_cast<std::size_t>(f)] = fg(basic ? plain : rich);
  };
  // Each rich colour sits on the 256-colour cube or its grey ramp.
  set(Face::Keyword, "#d787ff", "b13");
  set(Face::String, "#afd787", "b2");
  set(Face::Comment, "#8a8a8a", "b8");
  set(Face::Function, "#87afff", "b12");
  set(Face::Type, "#ffd787", "b3");
  set(Face::Constant, "#ffaf5f", "b11");
  set(Face::Number, "#ffaf87", "b11");
  set(Face::Operator, "#87d7d7", "b6");
  set(Face::Punctuation, "#a8a8a8", "b7");
  set(Face::Property, "#87d7af", "b14");
  set(Face::Tag, "#ff8787", "b9");
  set(Face::Attribute, "#d7af87", "b3");
  set(Face::Label, "#d7af5f", "b11");
  set(Face::Escape, "#ffd75f", "b11");
  set(Face::Heading, "#5fafff", "b12");
  set(Face::Emphasis, "#d7afd7", "b5");
  s[static_cast<std::size_t>(Face::Link)] = fg(basic ? "b14" : "#5fd7ff");
  // Underlined in place after the assignment above, which would otherwise overwrite it.
  s[static_cast<std::size_t>(Face::Link)].Underline();
  // Variables keep the text's own colour: most of a program is names.
  return s;
}

}  // namespace

std::optional<Face> FaceOf(std::string_view name) {
  for (const auto& [n, f] : kWhole) {
    // The dot test keeps the match on whole parts: "string.escape.x" is an Escape, while
    // "string.escaped" fails here and becomes a String by its first part. Testing the size first
    // keeps name[n.size()] in range.
    if (name == n || (name.size() > n.size() && name.substr(0, n.size()) == n && name[n.size()] == '.')) {
      return f;
    }
  }
  // Without a dot, find gives npos and substr takes the whole name.
  const std::string_view first = name.substr(0, name.find('.'));
  for (const auto& [n, f] : kFirstPart) {
    if (first == n) return f;
  }
  return std::nullopt;
}

ColorDepth DepthOf(std::string_view colorterm, std::string_view term) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColorDepth::TrueColor;
  if (term.find("256color") != std::string_view::npos || term.find("direct") != std::string_view::npos) {
    return ColorDepth::Palette256;
  }
  // Compared whole, as these names lack the substrings tested above: "tmux" needs its entry,
  // "tmux-256color" has already returned.
  if (term == "alacritty" || term == "xterm-kitty" || term == "foot" || term == "wezterm" ||
      term == "tmux") {
    return ColorDepth::Palette256;
  }
  return ColorDepth::Basic16;
}

ColorDepth DepthOfEnvironment() {
  const char* ct = std::getenv("COLORTERM");
  const char* t = std::getenv("TERM");
  // getenv gives null for an unset variable, and a string_view must not be built from null.
  return DepthOf(ct != nullptr ? ct : "", t != nullptr ? t : "");
}

const Scheme& DefaultScheme(ColorDepth depth) {
  static const Scheme rich = makeScheme(false);
  static const Scheme basic = makeScheme(true);
  // Palette256 and TrueColor share the rich scheme. The statics live until the program exits, so
  // callers may keep the reference.
  return depth == ColorDepth::Basic16 ? basic : rich;
}

}  // namespace vell::syntax
