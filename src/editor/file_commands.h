// The editor's side of the file commands: the buffer list shown in the
// window, files opened, written and read again, and what the entry point
// needs at the start and the end of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "editor/model.h"
#include "file/open.h"

namespace vell::editor {

class FileCommands final : public core::Files {
 public:
  explicit FileCommands(Model& m) : m_(m) {}

  core::MaybeError Write(const std::string& name, bool force) override;
  core::MaybeError WriteIfModified(bool force) override;
  core::MaybeError WriteAll(bool force) override;
  core::MaybeError Edit(const std::string& name, bool force) override;
  std::string Listing() override;
  core::MaybeError NextBuffer(std::int64_t count) override;
  core::MaybeError PreviousBuffer(std::int64_t count) override;
  core::MaybeError ShowBuffer(std::int64_t id) override;
  core::MaybeError DeleteBuffer(std::int64_t id, bool force) override;
  core::MaybeError MayQuit(bool all) override;
  std::vector<Named> Buffers() override;
  std::int64_t AlternateBuffer() override;
  std::string CurrentName() override;
  std::string AlternateName() override;
  core::MaybeError SaveAs(const std::string& name, bool force) override;
  std::string FileInfo() override;
  core::MaybeError MayLeave() override;
  core::MaybeError ShowHelp(const std::vector<std::string>& lines, std::int64_t line) override;

 private:
  Model& m_;
  std::int64_t alternate_ = 0;  // the buffer shown before, by id
  std::int64_t help_ = 0;       // the help buffer, once made

  buffers::Entry& current();
  std::function<std::string()> beforeInPlace(buffers::Entry& e);
  // Shows the list's i-th buffer in the window, keeping where the window
  // was in the buffer it leaves.
  void show(std::size_t i);
  // Reads the current buffer's file again, dropping its changes.
  core::MaybeError reload();
};

// Opens the files given on the command line, already loaded (none
// refused), the first in the window in place of the empty buffer; each
// file that is given twice is opened once. Enables the file commands.
void OpenFiles(Model& m, std::vector<std::pair<std::string, file::LoadResult>> files);

// Whether any buffer with a file has unsaved changes.
bool HasUnsavedChanges(const Model& m);

// Writes a recovery copy of every modified buffer with a file; gives one
// line for standard error per buffer (where its text went, or why it
// could not be saved).
std::vector<std::string> WriteRecoveryCopies(Model& m);

}  // namespace vell::editor
