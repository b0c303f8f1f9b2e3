#include "editor/invariants.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include <fmt/format.h>

#include "buffers/buffer_list.h"
#include "core/budget.h"
#include "core/character.h"
#include "core/register.h"
#include "editor/view.h"

namespace vell::editor {

namespace {

using core::SatAdd;

const core::Window* findActive(const Model& m) {
  const std::int64_t id = m.ActiveWindowId();
  for (const auto& w : m.WindowList())
    if (w && w->Id == id) return w.get();
  return nullptr;
}

// The bytes lines make in a file of the given format, as a write puts
// them.
std::string bytesOf(const std::vector<std::string>& lines, const file::Format& format) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || format.FinalNewline) out += format.Dos ? "\r\n" : "\n";
  }
  return out;
}

// The file on disk now, or none.
std::optional<file::FileIdentity> onDisk(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return file::IdentityOf(st);
}

// What the screen's rows are drawn from. Drawing is most of the check's
// cost, and the screen is the same when none of this changed since the
// last check, so its verdict then stands.
struct ScreenInputs {
  const Model* M = nullptr;
  const core::Buffer* Buffer = nullptr;
  std::uint64_t Changes = 0;
  std::int64_t Lines = 0;
  core::Window Window;
  std::int64_t Width = 0, Height = 0;
  core::Mode Mode = core::NormalMode;
  std::string Command;
  std::int64_t CommandCursor = 0;
  std::string Output;
  std::optional<std::string> Error;
  bool Area = false;
  std::int64_t MessageTop = 0;
  std::size_t MessageRows = 0;
  core::Settings Settings;
  char Prompt = 0;
  bool Menu = false;
  bool Incremental = false;
  std::string Note;
  char32_t Recording = 0;
  // The rows of text in view, by length and the start of each (another
  // model may since stand where the last one did, with other text).
  std::size_t Shown = 0;
  // Every window's place, size, view and text's version.
  std::size_t Windows = 0;

  static ScreenInputs Of(const Model& m, const core::Window& w) {
    ScreenInputs in;
    in.M = &m;
    in.Buffer = w.Buffer;
    in.Changes = w.Buffer->ChangeCount();
    in.Lines = w.Buffer->LineCount();
    in.Window = w;
    in.Width = m.ScreenWidth();
    in.Height = m.ScreenHeight();
    in.Mode = m.CurrentMode();
    in.Command = m.CommandText();
    in.CommandCursor = m.CommandCursorAt();
    in.Output = m.ShownOutput();
    if (m.ShownError()) in.Error = m.ShownError()->message;
    in.Area = m.MessageAreaOpen();
    in.MessageTop = m.MessageTop();
    in.MessageRows = m.MessageRows().size();
    in.Settings = m.CurrentSettings();
    in.Prompt = m.SearchView().Prompt;
    in.Menu = m.SearchView().Menu.Active;
    in.Incremental = m.SearchView().Incremental.has_value();
    in.Note = m.SearchView().IncrementalNote;
    in.Recording = m.MacroRecording();
    const std::int64_t last = std::min(w.Buffer->LineCount(), SatAdd(w.ScrollY, std::max<std::int64_t>(w.Height, 0)));
    for (std::int64_t i = std::max<std::int64_t>(w.ScrollY, 0); i < last; ++i) {
      const std::string_view line = w.Buffer->Line(i);
      in.Shown = in.Shown * 1000003 ^ std::hash<std::string_view>{}(line.substr(0, 1024)) ^ line.size();
    }
    for (const auto& other : m.WindowList()) {
      if (!other) continue;
      const std::uint64_t version = other->Buffer != nullptr ? other->Buffer->ChangeCount() : 0;
      for (const std::int64_t v : {other->Id, other->Top, other->Left, other->Width, other->Height, other->ScrollY,
                                   other->ScrollX, other->SkipRows, other->Cursor.Line, other->Cursor.Col,
                                   static_cast<std::int64_t>(version)})
        in.Windows = in.Windows * 1000003 ^ static_cast<std::size_t>(v);
      in.Windows ^= std::hash<const void*>{}(other->Buffer);
    }
    return in;
  }
  bool operator==(const ScreenInputs& o) const {
    const core::Window& a = Window;
    const core::Window& b = o.Window;
    return M == o.M && Buffer == o.Buffer && Changes == o.Changes && Lines == o.Lines && a.Id == b.Id &&
           a.Cursor == b.Cursor && a.Anchor == b.Anchor && a.ScrollY == b.ScrollY && a.ScrollX == b.ScrollX && a.SkipRows == b.SkipRows &&
           a.Width == b.Width && a.Height == b.Height && Width == o.Width && Height == o.Height && Mode == o.Mode &&
           Command == o.Command && CommandCursor == o.CommandCursor && Output == o.Output && Error == o.Error &&
           Area == o.Area && MessageTop == o.MessageTop && MessageRows == o.MessageRows && Settings == o.Settings &&
           Prompt == o.Prompt && Menu == o.Menu && Incremental == o.Incremental && Note == o.Note &&
           Recording == o.Recording && Shown == o.Shown && Windows == o.Windows;
  }
};

// The rows of the screen against the terminal's.
std::optional<std::string> checkScreen(const Model& m) {
  const std::string screen = m.View();
  const std::int64_t rows =
      screen.empty() ? 0 : static_cast<std::int64_t>(std::count(screen.begin(), screen.end(), '\n')) + 1;
  // The status bar and the command bar are always drawn, also on a
  // terminal of fewer than two rows (and before the first size event):
  // there the painter clips them. A command output shows its own line
  // breaks (a register that holds one), and the painter clips those rows
  // too. Only text rows can exceed the terminal.
  const std::string bar = DrawCommandBar(m);
  const auto barBreaks = static_cast<std::int64_t>(std::count(bar.begin(), bar.end(), '\n'));
  const std::int64_t height = std::max<std::int64_t>(m.ScreenHeight(), 2) + barBreaks;
  if (rows > height)
    return fmt::format("the screen has {} rows for a terminal of {} and a command bar of {} rows", rows,
                       m.ScreenHeight(), barBreaks + 1);
  return std::nullopt;
}

// The windows tile the rows above the command line: every cell is one
// window's or one separator's, none has two, and each window in the list
// is in the layout with the size the layout gives it. A window that gets
// no room (a terminal too small for all) has none and covers nothing.
// The places and sizes the tiling check reads: the layout's rectangles
// and separators, the windows' own, and the screen's size. The same
// places tile the same way, so the cells are counted again only when one
// of them changed.
std::vector<std::int64_t> tilingInputs(const Model& m) {
  const Layout& layout = m.WindowLayout();
  std::vector<std::int64_t> in{m.ScreenWidth(), m.ScreenHeight()};
  for (const std::int64_t id : layout.Windows()) in.push_back(id);
  in.push_back(-1);
  for (const auto& w : m.WindowList()) {
    in.insert(in.end(), {w->Id, w->Top, w->Left, w->Width, w->Height});
    if (const std::optional<Rect> r = layout.RectOf(w->Id)) {
      in.insert(in.end(), {r->Top, r->Left, r->Width, r->Height});
    } else {
      in.push_back(-2);
    }
  }
  in.push_back(-1);
  for (const auto& sep : layout.Separators()) in.insert(in.end(), {sep.Top, sep.Left, sep.Height});
  return in;
}

std::optional<std::string> windowTilingFault(const Model& m) {
  const Layout& layout = m.WindowLayout();
  const std::vector<std::int64_t> ids = layout.Windows();
  if (ids.size() != m.WindowList().size())
    return fmt::format("the layout has {} windows, the list {}", ids.size(), m.WindowList().size());
  static std::vector<std::int64_t> lastHeld;  // the inputs of the last check that found no fault
  std::vector<std::int64_t> inputs = tilingInputs(m);
  if (inputs == lastHeld) return std::nullopt;
  lastHeld.clear();
  const std::int64_t width = std::max<std::int64_t>(0, m.ScreenWidth());
  const std::int64_t height = std::max<std::int64_t>(0, m.ScreenHeight() - 1);
  // Terminals larger than this are checked no further: the cells would
  // cost more than the check is worth.
  if (width * height > (1 << 22)) return std::nullopt;
  std::vector<int> owner(static_cast<std::size_t>(width * height), 0);
  bool roomForAll = true;
  auto cover = [&](std::int64_t top, std::int64_t left, std::int64_t w, std::int64_t h,
                   const std::string& what) -> std::optional<std::string> {
    if (top < 0 || left < 0 || top + h > height || left + w > width)
      return fmt::format("{} at {},{} size {}x{} leaves the {}x{} screen", what, top, left, w, h, width, height);
    for (std::int64_t r = top; r < top + h; ++r)
      for (std::int64_t c = left; c < left + w; ++c)
        if (++owner[static_cast<std::size_t>(r * width + c)] > 1)
          return fmt::format("{} overlaps another at row {} column {}", what, r, c);
    return std::nullopt;
  };
  for (const auto& w : m.WindowList()) {
    const std::optional<Rect> r = layout.RectOf(w->Id);
    if (!r) return fmt::format("window {} is not in the layout", w->Id);
    if (r->Width != w->Width || r->Top != w->Top || r->Left != w->Left)
      return fmt::format("window {} is not where the layout puts it", w->Id);
    if (r->Width == 0 || r->Height == 0) {
      roomForAll = false;
      continue;
    }
    // One window takes what the terminal has, however little.
    if (ids.size() > 1 && r->Height < kMinWindowHeight) return fmt::format("window {} has no text row", w->Id);
    if (auto f = cover(r->Top, r->Left, r->Width, r->Height, fmt::format("window {}", w->Id))) return f;
  }
  for (const auto& sep : layout.Separators()) {
    if (auto f = cover(sep.Top, sep.Left, 1, sep.Height, "a separator")) return f;
  }
  if (roomForAll && height > 0 && width > 0) {
    for (std::size_t k = 0; k < owner.size(); ++k)
      if (owner[k] == 0)
        return fmt::format("no window covers row {} column {}", static_cast<std::int64_t>(k) / width,
                           static_cast<std::int64_t>(k) % width);
  }
  lastHeld = std::move(inputs);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BufferFilesCheck::Run(const Model& m) {
  const buffers::BufferList& list = m.BufferList();
  std::map<const core::Buffer*, Seen> seen;
  std::optional<std::string> fault;
  for (std::size_t i = 0; i < list.Size() && !fault; ++i) {
    const buffers::Entry& e = list.At(i);
    const core::Buffer& b = *e.Buffer;
    if (b.Filename.empty() || e.History == nullptr) continue;
    const history::TextHistory& h = *e.History;
    Seen now{b.Id, b.Version(), h.States().Current(), h.States().Saved(), b.Modified, e.Identity, std::nullopt};
    // Nothing the check reads has changed since it last held. The file
    // is not looked at then either: only this editor writes it, and a
    // write it did not record leaves the file other than the identity it
    // keeps, which the check passes over anyway.
    if (auto it = seen_.find(&b); it != seen_.end()) {
      Seen before = it->second;
      before.Disk = std::nullopt;
      if (before == now) {
        seen[&b] = it->second;
        continue;
      }
    }
    now.Disk = onDisk(b.Filename);
    seen[&b] = now;
    // The file is not as this editor last read or wrote it: nothing to
    // compare with (a new file not on disk yet would write its one empty
    // line).
    std::string file;
    if (!now.Disk) {
      if (e.Identity) continue;
      file = bytesOf({""}, e.Format);
    } else {
      if (!e.Identity || *now.Disk != *e.Identity) continue;
      // The file as last read here, while it is the same file in the same
      // state (the identity this check and the editor both go by).
      auto cached = files_.find(b.Filename);
      if (cached != files_.end() && cached->second.first == *e.Identity) {
        file = cached->second.second;
      } else {
        const file::LoadResult loaded = buffers::LoadFile(b.Filename);
        if (loaded.Status != file::LoadStatus::Loaded || !loaded.Text || loaded.Identity != *e.Identity) continue;
        file = std::string(loaded.Text->Bytes());
        files_[b.Filename] = {*e.Identity, file};
      }
    }
    const std::string name = fmt::format("buffer {} ({})", b.Id, b.Filename);
    if (!b.Modified && bytesOf(b.ToVector(), e.Format) != file) {
      fault = name + " is not modified but its text is not its file's";
      break;
    }
    if (h.StepOpen(b)) continue;
    if (b.Modified == h.AtSaved()) {
      fault = fmt::format("{} is {}", name,
                          b.Modified ? "modified at the state last written"
                                     : "not modified away from the state last written");
      break;
    }
    if (now.Saved == history::kNoSeq) continue;
    const auto atSaved = h.TextAt(now.Saved, b);
    if (!atSaved) {
      fault = fmt::format("{}: the steps to the state last written (#{}) cannot be replayed", name, now.Saved);
    } else if (bytesOf(*atSaved, e.Format) != file) {
      fault = fmt::format("{}: its history replayed to the state last written (#{}) is not its file's text", name,
                          now.Saved);
    }
  }
  // A fault is found again next time; what held is not checked again
  // until something it depends on changes.
  if (fault) seen.clear();
  seen_ = std::move(seen);
  return fault;
}

std::optional<std::string> CheckBufferFiles(const Model& m) { return BufferFilesCheck().Run(m); }

std::optional<std::string> CheckInvariants(const Model& m, ScreenCheck screen) {
  if (auto f = windowTilingFault(m)) return f;
  const core::Window* w = findActive(m);
  if (w == nullptr) return "the active window does not exist";
  if (w->Buffer == nullptr) return "the active window shows no buffer";
  const std::int64_t lines = w->Buffer->LineCount();
  if (lines < 1) return "the active buffer has no lines";
  if (w->Cursor.Line < 0 || w->Cursor.Line >= lines)
    return fmt::format("cursor line {} outside the buffer's {} lines", w->Cursor.Line, lines);
  if (const std::string_view line = w->Buffer->Line(w->Cursor.Line);
      w->Cursor.Col > 0 && w->Cursor.Col < static_cast<std::int64_t>(line.size()) &&
      core::CharStartAt(line, w->Cursor.Col) != w->Cursor.Col)
    return fmt::format("cursor column {} inside the character at {}", w->Cursor.Col,
                       core::CharStartAt(line, w->Cursor.Col));

  // With soft wrap the view starts inside a line only where that line is
  // the cursor's, and the cursor's row is one of the text rows.
  if (w->SkipRows != 0 && !(m.CurrentSettings().Wrap && w->SkipRows > 0 && w->ScrollY == w->Cursor.Line))
    return fmt::format("the view starts at row {} of line {} (the cursor is on line {})", w->SkipRows, w->ScrollY,
                       w->Cursor.Line);
  if (m.CurrentSettings().Wrap && w->Height > 2 && w->Width > 0 && lines <= 100000) {
    const std::int64_t row = WrappedCursorRow(m);
    if (row < 0 || row >= w->Height - 2)
      return fmt::format("with wrap the cursor is on text row {} of {}", row, w->Height - 2);
  }

  const std::int64_t cmdLen = static_cast<std::int64_t>(m.CommandText().size());
  if (m.CommandCursorAt() < 0 || m.CommandCursorAt() > cmdLen)
    return fmt::format("command cursor {} outside the command's {} bytes", m.CommandCursorAt(),
                       cmdLen);

  switch (m.CurrentMode()) {
    case core::NormalMode:
    case core::InsertMode:
    case core::CommandMode:
    case core::VisualMode:
    case core::VisualLineMode:
    case core::VisualBlockMode:
      break;
    default:
      return fmt::format("mode {} is none of the six", static_cast<std::int64_t>(m.CurrentMode()));
  }

  // The last f/t: none yet, or one of the four with one character.
  const core::LastFindChar& find = m.LastFindView();
  if (find.Key != 0) {
    if (find.Key != U'f' && find.Key != U'F' && find.Key != U't' && find.Key != U'T')
      return fmt::format("the last find is U+{:04X}, none of f F t T", static_cast<std::uint32_t>(find.Key));
    if (find.Target.empty() || find.Target.size() > 4)
      return fmt::format("the last find looks for {} bytes, not one character", find.Target.size());
  }
  // The last visual area: a visual mode, positions that are places (the
  // text may since have shrunk under them; gv brings them back).
  if (const auto& area = m.LastVisualView()) {
    if (!core::IsVisualMode(area->Mode))
      return fmt::format("the last visual area has mode {}", static_cast<std::int64_t>(area->Mode));
    if (area->Anchor.Line < 0 || area->Anchor.Col < 0 || area->Cursor.Line < 0 || area->Cursor.Col < 0)
      return "the last visual area has a negative position";
  }
  // ctrl+o waits for a command outside insert mode, never in it.
  if (m.InsertAfterCommandView() && m.CurrentMode() == core::InsertMode)
    return "insert mode while still waiting to come back to it after ctrl+o";

  static const core::RegisterTable names = core::DefaultRegisters();  // made once: the same every time
  if (m.RegisterCount() != names.size())
    return fmt::format("{} registers instead of {}", m.RegisterCount(), names.size());
  for (const auto& [name, reg] : names)
    if (!m.HasRegister(name))
      return fmt::format("register U+{:04X} is missing", static_cast<std::uint32_t>(name));

  std::optional<std::string> markFault;
  m.ForEachBufferMarks([&](const core::Buffer& b, const core::MarkTable& marks) {
    marks.ForEach([&](char32_t name, core::Position at) {
      if (!markFault && (at.Line < 0 || at.Line >= b.LineCount() || at.Col < 0))
        markFault = fmt::format("mark {} at {}:{} outside buffer {}'s {} lines", core::NameText(name),
                                at.Line, at.Col, b.Id, b.LineCount());
    });
  });
  if (markFault) return markFault;
  const char32_t rec = m.MacroRecording();
  if (rec != 0 && !((rec >= U'a' && rec <= U'z') || (rec >= U'A' && rec <= U'Z') || (rec >= U'0' && rec <= U'9') || rec == U'"'))
    return fmt::format("recording into U+{:04X}, which is no register a macro goes to",
                       static_cast<std::uint32_t>(rec));
  if (!m.HandlerIdle()) return "the key handler is still playing keys between events";

  if (screen == ScreenCheck::Skip) return std::nullopt;
  static ScreenInputs lastInputs;
  static std::optional<std::string> lastVerdict;
  ScreenInputs now = ScreenInputs::Of(m, *w);
  if (lastInputs.M == nullptr || !(now == lastInputs)) {
    lastVerdict = checkScreen(m);
    lastInputs = std::move(now);
  }
  if (lastVerdict) return lastVerdict;
  return std::nullopt;
}

}  // namespace vell::editor
