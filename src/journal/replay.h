// Applying journal changes to a plain list of lines: how recovery rebuilds
// the text, and the reference an editor's own replay must agree with.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "journal/format.h"
#include "journal/reader.h"
#include "journal/result.h"

namespace vell::journal {

// Removes lines [FirstLine, FirstLine + Removed) and puts Inserted,
// repeated Count times, at FirstLine. Fails, leaving `lines` as it was,
// when the change does not fit them (it was made to another text).
Status ApplyChange(std::vector<std::string>& lines, const Change& change);

// Applies the changes in order; stops at the first that does not fit,
// saying which, with the ones before it applied.
Status Replay(std::vector<std::string>& lines, std::span<const Change> changes);

// The text a journal rebuilds: its snapshot, or `base` (the lines of the
// file it began from) when it has none, with its changes applied.
Result<std::vector<std::string>> Recover(const Journal& journal, std::vector<std::string> base);

}  // namespace vell::journal
