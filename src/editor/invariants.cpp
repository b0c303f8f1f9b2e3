#include "editor/invariants.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "buffers/buffer_list.h"
#include "core/character.h"
#include "core/register.h"
#include "editor/view.h"

namespace vell::editor {

namespace {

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

// The bytes of the file as this editor last read or wrote it (for a new
// file not on disk yet, what its one empty line would write), or none when
// the file on disk is not that one (another write changed it).
std::optional<std::string> fileBytes(const buffers::Entry& e) {
  const file::LoadResult loaded = buffers::LoadFile(e.Buffer->Filename);
  if (loaded.Status == file::LoadStatus::New) {
    if (e.Identity) return std::nullopt;
    return bytesOf({""}, e.Format);
  }
  if (loaded.Status != file::LoadStatus::Loaded || !loaded.Text || !e.Identity || loaded.Identity != *e.Identity)
    return std::nullopt;
  return std::string(loaded.Text->Bytes());
}

// The windows tile the rows above the command line: every cell is one
// window's or one separator's, none has two, and each window in the list
// is in the layout with the size the layout gives it. A window that gets
// no room (a terminal too small for all) has none and covers nothing.
std::optional<std::string> windowTilingFault(const Model& m) {
  const Layout& layout = m.WindowLayout();
  const std::vector<std::int64_t> ids = layout.Windows();
  if (ids.size() != m.WindowList().size())
    return fmt::format("the layout has {} windows, the list {}", ids.size(), m.WindowList().size());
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
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckBufferFiles(const Model& m) {
  const buffers::BufferList& list = m.BufferList();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const buffers::Entry& e = list.At(i);
    const core::Buffer& b = *e.Buffer;
    if (b.Filename.empty() || e.History == nullptr) continue;
    const auto file = fileBytes(e);
    if (!file) continue;
    const std::string name = fmt::format("buffer {} ({})", b.Id, b.Filename);
    if (!b.Modified && bytesOf(b.ToVector(), e.Format) != *file)
      return name + " is not modified but its text is not its file's";
    const history::TextHistory& h = *e.History;
    if (h.StepOpen(b)) continue;
    if (b.Modified == h.AtSaved())
      return fmt::format("{} is {}", name,
                         b.Modified ? "modified at the state last written" : "not modified away from the state last written");
    const std::int64_t saved = h.States().Saved();
    if (saved == history::kNoSeq) continue;
    const auto atSaved = h.TextAt(saved, b);
    if (!atSaved) return fmt::format("{}: the steps to the state last written (#{}) cannot be replayed", name, saved);
    if (bytesOf(*atSaved, e.Format) != *file)
      return fmt::format("{}: its history replayed to the state last written (#{}) is not its file's text", name,
                         saved);
  }
  return std::nullopt;
}

std::optional<std::string> CheckInvariants(const Model& m) {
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

  const auto names = core::DefaultRegisters();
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

}  // namespace vell::editor
