// The record form of a value: "{Name:value Other:value}", lists as
// "[a b c]", texts unquoted, booleans as true/false, integers in decimal,
// references inside a value as distinct "0x..." addresses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vell::format {

class Record {
 public:
  Record& Field(std::string_view name, bool v);
  Record& Field(std::string_view name, std::int64_t v);
  Record& Field(std::string_view name, int v) { return Field(name, static_cast<std::int64_t>(v)); }
  Record& Field(std::string_view name, std::string_view text);
  Record& Field(std::string_view name, const char* text) { return Field(name, std::string_view(text)); }
  // A value already in record form (a nested record, a list, an address).
  Record& Raw(std::string_view name, std::string_view formatted);
  std::string Str() const { return out_ + "}"; }

 private:
  std::string out_ = "{";
  bool first_ = true;
  void Name(std::string_view name);
};

// Builds "[e1 e2 ...]" from elements added one at a time, so a list of
// millions of lines is written once, without intermediate copies.
class List {
 public:
  List& Add(std::string_view element);
  std::string Str() const { return out_ + "]"; }

 private:
  std::string out_ = "[";
  bool first_ = true;
};

std::string Bool(bool v);
// A stable identity printed as a pointer: "0x" and hexadecimal digits.
std::string Address(const void* p);

// Control characters (C0, DEL, C1) written as escapes such as \x1b, and
// every byte that is not part of a valid UTF-8 character as \xNN, so text
// headed for a terminal cannot drive it. Everything else passes unchanged.
std::string EscapeControls(std::string_view s);

}  // namespace vell::format
