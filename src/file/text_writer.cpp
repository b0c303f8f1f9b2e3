#include "file/text_writer.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "file/disk.h"

namespace vell::file {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// Lines 0 .. broken-1 are followed by a line break: all of them, or all
// but the last when the format has no final break.
std::int64_t brokenLines(std::int64_t count, const Format& format) {
  if (count == 0) return 0;
  return format.FinalNewline ? count : count - 1;
}

// Walks the lines in order, handing each run kept as a file holds it
// (with the breaks of format) to run and each other line to line. A
// source that keeps no line so costs one question per stretch it names.
template <class Run, class Line>
int eachPart(const core::LineSource& lines, const Format& format, Run run, Line line) {
  const std::int64_t count = lines.LineCount();
  const std::int64_t broken = brokenLines(count, format);
  std::int64_t others = 0;  // lines from i on known not to be kept so
  for (std::int64_t i = 0; i < count;) {
    if (others == 0 && i < broken) {
      const core::StoredLines s = lines.Stored(i, broken - i);
      if (s.Count > 0 && s.CrLf == format.Dos) {
        if (int err = run(s.Bytes, s.Count)) return err;
        i += s.Count;
        continue;
      }
      // Kept with other line breaks than the file gets: line by line.
      others = s.Count > 0 ? s.Count : s.Other;
    }
    if (int err = line(lines.Line(i), i < broken)) return err;
    ++i;
    if (others > 0) --others;
  }
  return 0;
}

}  // namespace

TextSize MeasureText(const core::LineSource& lines, const Format& format) {
  TextSize size;
  const std::int64_t breakBytes = format.Dos ? 2 : 1;
  eachPart(
      lines, format,
      [&](std::string_view bytes, std::int64_t n) {
        size.Bytes += static_cast<std::int64_t>(bytes.size());
        size.Lines += n;
        return 0;
      },
      [&](std::string_view line, bool broken) {
        size.Bytes += static_cast<std::int64_t>(line.size());
        if (broken) {
          size.Bytes += breakBytes;
          ++size.Lines;
        } else if (!line.empty()) {
          ++size.Lines;
        }
        return 0;
      });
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
  // Bytes through the buffer, or straight from where they are when they
  // would fill it anyway.
  auto put = [&](const char* data, std::size_t size) -> int {
    if (used + size > kBufferBytes) {
      if (int err = flush()) return err;
      if (size >= kBufferBytes) return WriteAll(fd, data, size);
    }
    if (size > 0) std::memcpy(buf + used, data, size);
    used += size;
    return 0;
  };
  const char* lineBreak = format.Dos ? "\r\n" : "\n";
  const std::size_t breakBytes = format.Dos ? 2 : 1;
  if (int err = eachPart(
          lines, format, [&](std::string_view bytes, std::int64_t) { return put(bytes.data(), bytes.size()); },
          [&](std::string_view line, bool broken) {
            if (int err = put(line.data(), line.size())) return err;
            return broken ? put(lineBreak, breakBytes) : 0;
          })) {
    return err;
  }
  return flush();
}

}  // namespace vell::file
