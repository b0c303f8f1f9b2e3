#include "format/record.h"

#include <fmt/format.h>

namespace vell::format {

void Record::Name(std::string_view name) {
  if (!first_) out_ += ' ';
  first_ = false;
  out_ += name;
  out_ += ':';
}

Record& Record::Field(std::string_view name, bool v) {
  Name(name);
  out_ += Bool(v);
  return *this;
}

Record& Record::Field(std::string_view name, std::int64_t v) {
  Name(name);
  out_ += fmt::format("{}", v);
  return *this;
}

Record& Record::Field(std::string_view name, std::string_view text) {
  Name(name);
  out_ += text;
  return *this;
}

Record& Record::Raw(std::string_view name, std::string_view formatted) {
  Name(name);
  out_ += formatted;
  return *this;
}

List& List::Add(std::string_view element) {
  if (!first_) out_ += ' ';
  first_ = false;
  out_ += element;
  return *this;
}

std::string Bool(bool v) { return v ? "true" : "false"; }

std::string Address(const void* p) {
  return fmt::format("{:#x}", reinterpret_cast<std::uintptr_t>(p));
}

std::string EscapeControls(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    // C1 controls arrive in UTF-8 as 0xC2 0x80..0x9F.
    if (c == 0xC2 && i + 1 < s.size()) {
      auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0x9F) {
        out += fmt::format("\\u{:04x}", d);
        ++i;
        continue;
      }
    }
    if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace vell::format
