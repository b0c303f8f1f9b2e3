#include "file/text_writer.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "file/disk.h"

namespace vell::file {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

bool hasBreak(std::int64_t i, std::int64_t count, const Format& format) {
  return i + 1 < count || format.FinalNewline;
}

}  // namespace

TextSize MeasureText(const core::LineSource& lines, const Format& format) {
  TextSize size;
  const std::int64_t count = lines.LineCount();
  const std::int64_t breakBytes = format.Dos ? 2 : 1;
  for (std::int64_t i = 0; i < count; ++i) {
    std::int64_t len = static_cast<std::int64_t>(lines.Line(i).size());
    size.Bytes += len;
    if (hasBreak(i, count, format)) {
      size.Bytes += breakBytes;
      ++size.Lines;
    } else if (len > 0) {
      ++size.Lines;
    }
  }
  return size;
}

int WriteText(int fd, const core::LineSource& lines, const Format& format) {
  std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
  char* buf = buffer.get();
  std::size_t used = 0;
  auto flush = [&]() -> int {
    int err = WriteAll(fd, buf, used);
    used = 0;
    return err;
  };
  const std::int64_t count = lines.LineCount();
  for (std::int64_t i = 0; i < count; ++i) {
    std::string_view line = lines.Line(i);
    if (used + line.size() + 2 > kBufferBytes) {
      if (int err = flush()) return err;
      if (line.size() + 2 > kBufferBytes) {
        if (int err = WriteAll(fd, line.data(), line.size())) return err;
        line = {};
      }
    }
    if (!line.empty()) std::memcpy(buf + used, line.data(), line.size());
    used += line.size();
    if (hasBreak(i, count, format)) {
      if (format.Dos) buf[used++] = '\r';
      buf[used++] = '\n';
    }
  }
  return flush();
}

}  // namespace vell::file
