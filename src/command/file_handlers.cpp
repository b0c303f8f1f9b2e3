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
  // Eighteen digits always fit in 64 bits, so the loop cannot overflow. "42" builds 4, then 4 * 10
  // + 2 = 42. Leading zeros count towards the limit.
  if (s.empty() || s.size() > 18) return false;
  out = 0;
  for (char c : s) {
    // out may already hold a part, 12 for "12x", so callers have to test the result before using
    // it.
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

MaybeError ExpandFileName(Model& m, const std::string& arg, std::string& out) {
  out.clear();
  core::Files* f = m.FileCommands();
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const char c = arg[i];
    const bool blank = i + 1 < arg.size() && (arg[i + 1] == ' ' || arg[i + 1] == '\t');
    if (c == '\\' && i + 1 < arg.size() && (arg[i + 1] == '%' || arg[i + 1] == '#' || arg[i + 1] == '\\' || blank)) {
      out += arg[++i];
    } else if (c == '%' || c == '#') {
      const std::string name = f == nullptr ? "" : c == '%' ? f->CurrentName() : f->AlternateName();
      if (name.empty()) return Error{c == '%' ? "No file name for %" : "No alternate file name for #"};
      out += name;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

namespace {

// The one file name a command takes, or none; % and # stand for the
// current and the alternate file.
MaybeError oneName(Model& m, const FileArgs& args, std::string& name) {
  if (args.size() > 1) return Error{"Only one file name is allowed"};
  name.clear();
  if (args.empty()) return std::nullopt;
  return ExpandFileName(m, args.front(), name);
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
  if (auto err = oneName(m, args, name)) return err;
  return f->Write(name, bang);
}

MaybeError cmdWriteAll(Model& m, const FileArgs&, bool bang) {
  core::Files* f = m.FileCommands();
  return f == nullptr ? std::nullopt : f->WriteAll(bang);
}

// Quits only once the write succeeded, and (without !) only when no other
// buffer holds unsaved changes.
MaybeError cmdWriteQuit(Model& m, const FileArgs& args, bool bang) {
  // The same bang serves both steps: it is passed to the write and also skips the MayQuit check.
  // With no files the write succeeds at once and only the quit is left.
  if (auto err = cmdWrite(m, args, bang)) return err;
  return quitUnlessRefused(m, false, bang);
}

// :x and ZZ: as :wq, writing only when there is something to write.
MaybeError cmdExit(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f != nullptr) {
    std::string name;
    if (auto err = oneName(m, args, name)) return err;
    MaybeError err = name.empty() ? f->WriteIfModified(bang) : f->Write(name, bang);
    if (err) return err;
  }
  return quitUnlessRefused(m, false, bang);
}

MaybeError cmdEdit(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  if (args.size() == 1 && args.front() == "#") return cmdAlternate(m, bang);
  std::string name;
  if (auto err = oneName(m, args, name)) return err;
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
  // No argument keeps the count of 1. An explicit 0 parses and is passed on as it is. With several
  // arguments the message quotes just the first.
  if (!args.empty() && (args.size() > 1 || !parseNumber(args.front(), count))) {
    return Error{"Invalid count: " + args.front()};
  }
  return forward ? f->NextBuffer(count) : f->PreviousBuffer(count);
}

// The buffer number of :b N and :bd N; 0 when none is given.
MaybeError bufferNumber(const FileArgs& args, std::int64_t& id) {
  id = 0;
  if (args.empty()) return std::nullopt;
  // Since 0 stands for no number given, a typed 0 has to be refused here, or :bd 0 would act like
  // a bare :bd.
  if (args.size() > 1 || !parseNumber(args.front(), id) || id == 0) {
    return Error{"Invalid buffer number: " + args.front()};
  }
  return std::nullopt;
}

}  // namespace

MaybeError cmdNextBuffer(Model& m, const FileArgs& args, bool) { return walk(m, args, true); }
MaybeError cmdPreviousBuffer(Model& m, const FileArgs& args, bool) { return walk(m, args, false); }

// :b N, :b name (a part of one buffer's file name, the whole name
// winning over parts), :b alone stays.
MaybeError cmdBuffer(Model& m, const FileArgs& args, bool) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  if (args.size() > 1) return Error{"Only one buffer name is allowed"};
  if (args.empty()) return std::nullopt;
  std::int64_t id = 0;
  if (parseNumber(args.front(), id)) {
    if (id == 0) return Error{"Invalid buffer number: 0"};
    return f->ShowBuffer(id);
  }
  if (args.front() == "#" || args.front() == "%") {
    if (args.front() == "%") return std::nullopt;
    return cmdAlternate(m, false);
  }
  std::string name;
  if (auto err = ExpandFileName(m, args.front(), name)) return err;
  std::vector<std::int64_t> parts;
  for (const auto& b : f->Buffers()) {
    if (b.Name == name) return f->ShowBuffer(b.Id);
    if (b.Name.find(name) != std::string::npos) parts.push_back(b.Id);
  }
  if (parts.empty()) return Error{"No matching buffer for " + name};
  if (parts.size() > 1) return Error{"More than one match for " + name};
  return f->ShowBuffer(parts.front());
}

MaybeError cmdFirstBuffer(Model& m, const FileArgs& args, bool) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  if (!args.empty()) return Error{"Too many arguments"};
  return f->ShowBuffer(f->Buffers().front().Id);
}

MaybeError cmdLastBuffer(Model& m, const FileArgs& args, bool) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  if (!args.empty()) return Error{"Too many arguments"};
  return f->ShowBuffer(f->Buffers().back().Id);
}

MaybeError cmdAlternate(Model& m, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  const std::int64_t id = f->AlternateBuffer();
  if (id == 0) return Error{"No alternate file"};
  // Leaving unsaved changes behind is refused as :e refuses it.
  if (!bang) {
    if (auto err = f->MayLeave()) return err;
  }
  return f->ShowBuffer(id);
}

MaybeError cmdSaveAs(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::string name;
  if (auto err = oneName(m, args, name)) return err;
  return f->SaveAs(name, bang);
}

MaybeError cmdUpdate(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return std::nullopt;
  std::string name;
  if (auto err = oneName(m, args, name)) return err;
  return name.empty() ? f->WriteIfModified(bang) : f->Write(name, bang);
}

// :wqa and :xa: every modified buffer written, then the run ends; a
// refused write keeps it going.
MaybeError cmdWriteQuitAll(Model& m, const FileArgs& args, bool bang) {
  if (!args.empty()) return Error{"Too many arguments"};
  if (core::Files* f = m.FileCommands()) {
    if (auto err = f->WriteAll(bang)) return err;
  }
  return quitUnlessRefused(m, true, bang);
}

// :cq: the run ends at once, changes given up, with a status that tells
// the program that started it that the edit was abandoned.
MaybeError cmdQuitFailing(Model& m, const FileArgs&, bool) {
  m.SetExitStatus(1);
  m.RequestQuit();
  return std::nullopt;
}

MaybeError cmdDeleteBuffer(Model& m, const FileArgs& args, bool bang) {
  core::Files* f = m.FileCommands();
  if (f == nullptr) return Error{kNoFiles};
  std::int64_t id = 0;
  if (auto err = bufferNumber(args, id)) return err;
  // Unlike cmdBuffer, an id of 0 is passed on, so the bare command's meaning is settled by
  // DeleteBuffer.
  return f->DeleteBuffer(id, bang);
}

}  // namespace vell::command
