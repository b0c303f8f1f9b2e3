#include "command/file_handlers.h"

#include "core/windows.h"

#include <cstdint>

#include "core/files.h"

namespace vell::command {

using core::Error;
using core::MaybeError;
using core::Model;

namespace {

constexpr const char* kNoFiles = "no files can be opened here";

// A buffer number or count: digits only, at most 18 of them.
bool parseNumber(const std::string& s, std::int64_t& out) {
  if (s.empty() || s.size() > 18) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// The one file name a command takes, or none.
MaybeError oneName(const FileArgs& args, std::string& name) {
  if (args.size() > 1) return Error{"Only one file name is allowed"};
  name = args.empty() ? "" : args.front();
  return std::nullopt;
}

MaybeError quitUnlessRefused(Model& m, bool all, bool bang) {
  // With more than one window, :q, :wq, :x, ZZ and ZQ close the current
  // one: its buffer stays in the list, so nothing is lost.
  if (core::Windows* w = m.WindowCommands(); !all && w != nullptr && w->Count() > 1) return w->Close();
  core::Files* f = m.FileCommands();
  if (!bang && f != nullptr) {
    if (auto err = f->MayQuit(all)) return err;
  }
  m.RequestQuit();
  return std::nullopt;
}

}  // namespace

MaybeError cmdQuit(Model& m, const FileArgs&, bool bang) { return quitUnlessRefused(m, false, bang); }
MaybeError cmdQuitAll(Model& m, const FileArgs&, bool bang) { return quitUnlessRefused(m, true, bang); }

MaybeError cmdWrite(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return std::nullopt;  // no files: accepted, and nothing changes
  std::string name;
  if (auto err = oneName(args, name)) return err;
  return f->Write(name, bang);
}

MaybeError cmdWriteAll(Model& m, const FileArgs&, bool bang) {
  core::Files* f = m.FileCommands();
  return f == nullptr ? std::nullopt : f->WriteAll(bang);
}

// Quits only once the write succeeded, and (without !) only when no other
// buffer holds unsaved changes.
MaybeError cmdWriteQuit(Model& m, const FileArgs& args, bool bang) {
  if (auto err = cmdWrite(m, args, bang)) return err;
  return quitUnlessRefused(m, false, bang);
}

// :x and ZZ: as :wq, writing only when there is something to write.
MaybeError cmdExit(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f != nullptr) {
    std::string name;
    if (auto err = oneName(args, name)) return err;
    MaybeError err = name.empty() ? f->WriteIfModified(bang) : f->Write(name, bang);
    if (err) return err;
  }
  return quitUnlessRefused(m, false, bang);
}

MaybeError cmdEdit(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::string name;
  if (auto err = oneName(args, name)) return err;
  return f->Edit(name, bang);
}

MaybeError cmdListBuffers(Model& m, const FileArgs&, bool) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  m.SetCommandOutput(f->Listing());
  return std::nullopt;
}

namespace {

MaybeError walk(Model& m, const FileArgs& args, bool forward) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::int64_t count = 1;
  if (!args.empty() && (args.size() > 1 || !parseNumber(args.front(), count))) {
    return Error{"Invalid count: " + args.front()};
  }
  return forward ? f->NextBuffer(count) : f->PreviousBuffer(count);
}

// The buffer number of :b N and :bd N; 0 when none is given.
MaybeError bufferNumber(const FileArgs& args, std::int64_t& id) {
  id = 0;
  if (args.empty()) return std::nullopt;
  if (args.size() > 1 || !parseNumber(args.front(), id) || id == 0) {
    return Error{"Invalid buffer number: " + args.front()};
  }
  return std::nullopt;
}

}  // namespace

MaybeError cmdNextBuffer(Model& m, const FileArgs& args, bool) { return walk(m, args, true); }
MaybeError cmdPreviousBuffer(Model& m, const FileArgs& args, bool) { return walk(m, args, false); }

MaybeError cmdBuffer(Model& m, const FileArgs& args, bool) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::int64_t id = 0;
  if (auto err = bufferNumber(args, id)) return err;
  return id == 0 ? std::nullopt : f->ShowBuffer(id);
}

MaybeError cmdDeleteBuffer(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::int64_t id = 0;
  if (auto err = bufferNumber(args, id)) return err;
  return f->DeleteBuffer(id, bang);
}

}  // namespace vell::command
