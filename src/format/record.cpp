#include "format/record.h"

#include <fmt/format.h>

#include "tui/utf8.h"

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
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) {
        out += fmt::format("\\x{:02x}", c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 1;
    if (tui::utf8::Decode(s.substr(i), cp, len) != tui::utf8::Status::Ok) {
      // A byte that is no character: to a terminal that reads bytes as
      // Latin-1 one in 0x80..0x9F is a control, so every such byte is
      // written as its escape (and the bytes after it are looked at anew).
      out += fmt::format("\\x{:02x}", c);
      ++i;
      continue;
    }
    if (cp >= 0x80 && cp <= 0x9F) {
      out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
    } else {
      out.append(s.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace vell::format
