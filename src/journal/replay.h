// Applying journal changes to a text: how recovery rebuilds it. The
// changes go through the buffer's own edit point, so a journal of many
// small records over millions of lines replays in time proportional to
// the records, and a restore shares the lines it puts back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/buffer.h"
#include "journal/format.h"
#include "journal/reader.h"
#include "journal/result.h"

namespace vell::journal {

// Applies the changes in order to text. A Change removes lines
// [FirstLine, FirstLine + Removed) and puts Inserted, repeated Count
// times, at FirstLine; a Restore puts the lines an earlier one of these
// changes removed. Stops at the first change that does not fit the text
// (it was made to another text) or would take the text over the buffer
// budget, saying which, with the ones before it applied.
Status Replay(core::Buffer& text, std::span<const Change> changes);

// The same over a plain list of lines (for tests and small texts).
Status Replay(std::vector<std::string>& lines, std::span<const Change> changes);
// One change; a Restore never fits alone. Fails leaving lines as they were.
Status ApplyChange(std::vector<std::string>& lines, const Change& change);

// The snapshot's text as a source of lines for a buffer.
std::shared_ptr<const core::LineSource> SnapshotSource(const SnapshotText& snapshot);

// The text a journal rebuilds into text: its snapshot when it has one
// (text is then replaced), else text itself (the lines of the file it
// began from), with its changes applied.
Status RecoverInto(const Journal& journal, core::Buffer& text);
// The same over plain lines.
Result<std::vector<std::string>> Recover(const Journal& journal, std::vector<std::string> base);

}  // namespace vell::journal
