// How a file's lines were separated on disk, so that writing the text
// back unchanged gives the same bytes.
#pragma once

namespace vell::file {

struct Format {
  // Every line break was "\r\n": lines are held without the '\r' and
  // written back with "\r\n". False for a mixed file, where each '\r' is
  // text like any other byte.
  bool Dos = false;
  // The last line ended with a line break. False for an empty file, and
  // for a file whose last byte is not '\n'.
  bool FinalNewline = true;

  bool operator==(const Format&) const = default;
};

}  // namespace vell::file
