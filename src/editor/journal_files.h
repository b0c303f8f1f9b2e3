// The editor's side of the journals of unsaved changes: the base each
// file buffer's journal applies to, and what happens to the journals when
// the run ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/model.h"
#include "file/identity.h"
#include "file/open.h"
#include "journal/keeper.h"

namespace vell::editor {

// The base of a file as loaded: its identity and a hash of its bytes,
// made on another thread when the file is large so the start is not
// delayed. A new file has no base.
journal::BaseFuture BaseOfLoad(const file::LoadResult& loaded);

// The base of a file just written, whose identity the write gave: the file
// is read back and hashed on another thread (it is in the page cache);
// when what is on disk is no longer what was written, the base is unknown
// and the next journal begins with a snapshot.
journal::BaseFuture BaseAfterWrite(const std::string& path, const std::optional<file::FileIdentity>& identity);

// At the end of the run. After a quit (nothing unsaved, or changes given
// up) every journal goes. Otherwise (a signal, the end of the keys) each
// journal of unsaved changes is made durable and stays for recovery; gives
// a line for standard error per such buffer, saying where its changes are
// (a recovery copy when no journal could be kept).
std::vector<std::string> FinishJournals(Model& m, bool quit);

}  // namespace vell::editor
