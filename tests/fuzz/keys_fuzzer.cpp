// Key sequences into a fresh editor model: whatever is typed, the
// invariants hold after every key, and nothing crashes, hangs or tries a
// huge allocation.
//
// Input: an 8-byte header, then the keys.
//   bytes 0-1  width  (little endian, modulo 301: 0 to 300)
//   byte  2    height (modulo 101: 0 to 100)
//   bytes 3-4  the key index at which the terminal is resized
//   bytes 5-6  the width after the resize, byte 7 the height after it
// A shorter input is padded with zero bytes (a 0x0 terminal).
//
// The keys are the key notation (tui/notation.h) read leniently, so the
// dictionary's words are keys and every input means something: a UTF-8
// character is one key (a line feed or carriage return is the enter key
// and a tab the tab key, as the terminal sends them; other control
// characters are keys of those characters), a byte that starts no valid
// character is a paste of that byte alone, "<name>" is the named key,
// "<[" ... "]>" a paste of the text between (or up to the end), and
// "<resize>" switches between the two terminal sizes. A "<" that does not
// start a known name of up to 32 bytes closed by ">" is the key "<".
//
// The editor has two file buffers open, on files of a temporary folder
// made afresh for each input ("one", empty, and "two", three lines), so
// :w, :e!, :bn, :b N and the rest work on real files; names given to :w
// and :e stay in that folder. After every key the buffers' files are
// checked too (editor::CheckBufferFiles).
//
// A buffer that is valid UTF-8 stays so after every key, unless the input
// itself pasted bytes that are not.
//
// After the keys (or the quit), esc (as often as it takes to get back to
// normal mode) ends what is under way, and then, in each buffer in turn,
// undoing everything must give the text its history starts from and
// redoing everything the text the keys left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "command/shell_filter.h"
#include "buffers/buffer_list.h"
#include "core/budget.h"
#include "core/buffer.h"
#include "core/files.h"
#include "editor/file_commands.h"
#include "editor/invariants.h"
#include "core/character.h"
#include "editor/model.h"
#include "editor/text_validity.h"
#include "file/identity.h"
#include "file/open.h"
#include "syntax/highlighter.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace {

// Bounds one execution: the invariants are checked after every key, and
// the view drawn every few keys, so a key costs about the bytes of the
// lines on screen.
constexpr std::size_t kMaxKeys = 1000;
// The screen is drawn to check its rows after every this many keys (and
// after a resize, the last key and each move through the history).
constexpr std::size_t kDrawEvery = 8;
// The growth budget during fuzzing: refusals come after 64 KiB instead of
// after building a gigabyte, and a screen full of the longest lines costs
// little enough per key.
constexpr std::int64_t kFuzzBudgetBytes = std::int64_t{64} << 10;
// Likewise the work of a key-by-key insert replay.
constexpr std::int64_t kFuzzReplayWorkBytes = std::int64_t{64} << 20;
// The undo history's budget: small enough that long runs drop old steps.
constexpr std::int64_t kFuzzHistoryBytes = std::int64_t{1} << 20;
// A macro that calls itself plays this many keys before it stops, so such
// an input costs milliseconds, not seconds.
constexpr std::int64_t kFuzzMacroKeys = 20'000;

struct Size {
  std::int64_t w = 0, h = 0;
};

// With VELL_FUZZ_TRACE set, every event is printed before it is sent (to
// reduce a finding by hand).
bool trace = false;

std::string printable(const std::string& k) {
  std::string out;
  for (unsigned char c : k) {
    if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The folder of the files, made once.
std::string folder;

// The file commands of the real editor with every name given to :w or :e
// taken as a name in the folder; a name that would leave it is refused.
class FolderFiles final : public vell::core::Files {
 public:
  explicit FolderFiles(vell::editor::Model& m) : real_(m) {}
  vell::core::MaybeError Write(const std::string& name, bool force) override {
    if (name.empty()) return real_.Write(name, force);
    auto path = inFolder(name);
    return path ? real_.Write(*path, force) : refused();
  }
  vell::core::MaybeError WriteIfModified(bool force) override { return real_.WriteIfModified(force); }
  vell::core::MaybeError WriteAll(bool force) override { return real_.WriteAll(force); }
  vell::core::MaybeError Edit(const std::string& name, bool force) override {
    if (name.empty()) return real_.Edit(name, force);
    auto path = inFolder(name);
    return path ? real_.Edit(*path, force) : refused();
  }
  std::string Listing() override { return real_.Listing(); }
  vell::core::MaybeError NextBuffer(std::int64_t count) override { return real_.NextBuffer(count); }
  vell::core::MaybeError PreviousBuffer(std::int64_t count) override { return real_.PreviousBuffer(count); }
  vell::core::MaybeError ShowBuffer(std::int64_t id) override { return real_.ShowBuffer(id); }
  vell::core::MaybeError DeleteBuffer(std::int64_t id, bool force) override { return real_.DeleteBuffer(id, force); }
  std::vector<Named> Buffers() override { return real_.Buffers(); }
  std::int64_t AlternateBuffer() override { return real_.AlternateBuffer(); }
  std::string CurrentName() override { return real_.CurrentName(); }
  std::string AlternateName() override { return real_.AlternateName(); }
  vell::core::MaybeError SaveAs(const std::string& name, bool force) override {
    auto path = inFolder(name);
    return path ? real_.SaveAs(*path, force) : refused();
  }
  std::string FileInfo() override { return real_.FileInfo(); }
  vell::core::MaybeError ShowHelp(const std::vector<std::string>& lines, std::int64_t line) override {
    return real_.ShowHelp(lines, line);
  }
  vell::core::MaybeError MayLeave() override { return real_.MayLeave(); }
  vell::core::MaybeError MayQuit(bool all) override { return real_.MayQuit(all); }

 private:
  vell::editor::FileCommands real_;

  static std::optional<std::string> inFolder(std::string name) {
    // A file of the folder named by its path (the alternate file of :e #).
    if (name.starts_with(folder + "/")) name.erase(0, folder.size() + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > 64 || name.find('/') != std::string::npos)
      return std::nullopt;
    if (name.find('\0') != std::string::npos) return std::nullopt;
    return folder + "/" + name;
  }
  static vell::core::MaybeError refused() { return vell::core::Error{"only names in the fuzzer's folder"}; }
};

// The folder emptied and the two files written again.
void writeFolder() {
  if (DIR* d = ::opendir(folder.c_str())) {
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const auto& n : names) (void)::unlink((folder + "/" + n).c_str());
  }
  std::ofstream(folder + "/one", std::ios::binary).flush();
  // A line wider than any terminal the target makes, with tabs and wide
  // characters, for soft wrap.
  std::ofstream(folder + "/two", std::ios::binary)
      << "alpha beta\n\tgamma\ndelta (epsilon)\n"
      << "  wrap me: one two\tthree 中文字中文字中文字 four five six seven eight nine ten eleven 😃😃 twelve\n";
}

// The folder and its files as the last writeFolder left them, and the
// files as read then: while nothing of them changed (a run that wrote no
// file, made none and removed none), the next run starts from them as
// they are, without writing or reading them again.
struct FolderState {
  std::vector<vell::file::FileIdentity> Identities;
  std::vector<std::pair<std::string, vell::file::LoadResult>> Loaded;
};
FolderState fresh;

std::vector<vell::file::FileIdentity> folderIdentities() {
  std::vector<vell::file::FileIdentity> ids;
  for (const std::string& path : {folder, folder + "/one", folder + "/two"}) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    ids.push_back(vell::file::IdentityOf(st));
    // The change time too: a write in place moves it, whatever the
    // modification time says.
    ids.push_back({0, 0, 0, static_cast<std::int64_t>(st.st_ctim.tv_sec), static_cast<std::int64_t>(st.st_ctim.tv_nsec)});
  }
  return ids;
}

// The two files' load results, as for a fresh start.
std::vector<std::pair<std::string, vell::file::LoadResult>> resetFolder() {
  if (fresh.Identities.empty() || folderIdentities() != fresh.Identities) {
    writeFolder();
    fresh.Loaded.clear();
    for (const char* name : {"one", "two"}) {
      const std::string path = folder + "/" + name;
      fresh.Loaded.emplace_back(path, vell::buffers::LoadFile(path));
    }
    fresh.Identities = folderIdentities();
  }
  return fresh.Loaded;
}

class Run {
 public:
  Run(Size first, Size second, std::size_t resizeAt)
      : sizes_{first, second}, resizeAt_(resizeAt) {
    // A fresh start, as the case runner makes it.
    vell::core::CurrentBufferId = 1;
    vell::core::CurrentWindowId = 1000;
    std::vector<std::pair<std::string, vell::file::LoadResult>> files = resetFolder();
    m_ = vell::editor::NewModel({""}, vell::core::Position{0, 0});
    m_->EnableFiles(std::make_unique<FolderFiles>(*m_));
    vell::editor::OpenFiles(*m_, std::move(files));
    m_->Init();
    for (std::size_t i = 0; i < m_->BufferList().Size(); ++i) {
      m_->BufferList().At(i).History->SetBudgetBytes(kFuzzHistoryBytes);
    }
    // Highlighted as C: every key edits the parse tree too. Half the runs
    // with sizes so small that the text past a few lines is parsed in a
    // region around the rows shown, as a large file is.
    if (resizeAt_ % 2 == 1) {
      limits_.WholeBytes = 64;
      limits_.RegionBytes = 96;
      m_->SetSyntaxLimits(limits_);
    }
    (void)m_->SetFiletype("c");
    resize(0);
    (void)validity_.Check(*m_);
  }

  // Esc, then in each buffer the whole history back and forth: redo to
  // the end of the branch, undo to the start (the text its history starts
  // from, worked out from the steps), redo to the end again (the same
  // text), and back to the state the keys left.
  void checkUndo() {
    using Kind = vell::core::HistoryMove::Kind;
    constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
    // An esc may end only the innermost thing under way (a ctrl+r waiting
    // in insert mode): esc until the editor is back in normal mode.
    for (int i = 0; i < 4 && (i == 0 || m_->Mode() != vell::core::NormalMode); ++i) {
      m_->Update(vell::tui::KeyEvent{vell::tui::Key(vell::tui::NamedKey::Esc)});
    }
    // The command bar may be waiting for an answer (a journal prompt never
    // comes here: no journals are kept).
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < m_->BufferList().Size(); ++i) ids.push_back(m_->BufferList().At(i).Buffer->Id);
    for (std::int64_t id : ids) {
      if (vell::core::Files* files = m_->FileCommands(); files != nullptr && files->ShowBuffer(id)) {
        fail("a buffer of the list cannot be shown");
      }
      const vell::history::TextHistory& h = m_->History();
      const std::vector<std::string> last = m_->Text().ToVector();
      const std::int64_t lastState = h.States().Current();
      move({Kind::Redo, kAll});
      const std::vector<std::string> end = m_->Text().ToVector();
      const auto start = m_->History().TextAt(m_->History().States().Root(), m_->Text());
      if (!start) fail("the steps back to the oldest state cannot be replayed");
      move({Kind::Undo, kAll});
      if (m_->Text().ToVector() != *start) fail("undoing everything did not give the text the history starts from");
      move({Kind::Redo, kAll});
      if (m_->Text().ToVector() != end) fail("redoing everything did not give the text at the end of the branch");
      move({Kind::ToChange, lastState});
      if (m_->Text().ToVector() != last) fail("going back to the last state did not give the last text");
    }
  }

  // Sends one key or paste; false once the editor has quit or the key
  // budget is spent.
  bool send(const vell::tui::Stroke& st) {
    if (done_) return false;
    if (typed_ == resizeAt_) resize(1);
    if (++typed_ > kMaxKeys) return !(done_ = true);
    const auto ev = vell::tui::EventOf(st);
    if (!ev) return true;
    if (trace) std::fprintf(stderr, "key %zu: %s\n", typed_, printable(shown(st)).c_str());
    if (const auto* paste = std::get_if<vell::tui::PasteEvent>(&*ev)) {
      if (!vell::core::IsValidUtf8(paste->Text)) pastedInvalid_ = true;
    }
    const bool quit = m_->Update(*ev) == vell::tui::Cmd::Quit;
    // The screen is drawn (its rows counted) every few keys and after the
    // last: drawing is most of what a key costs here, and a fault of the
    // drawing shows on the screens that follow too.
    check(st, typed_ % kDrawEvery == 0 || quit || typed_ == kMaxKeys);
    // Over bytes that are no UTF-8 the parser's reading may differ with
    // where a parse starts: the colours are compared on valid text only
    // (two depth-run inputs of pasted invalid bytes differ, left open).
    if (typed_ % 16 == 0 && !pastedInvalid_) checkColours(st);
    if (quit) done_ = true;
    return !done_;
  }

  void toggleSize() {
    resize(1 - current_);
    check(vell::tui::Resize{}, true);
  }

  // The screen of the state the keys left, drawn whatever key came last.
  void checkLast() { check(vell::tui::Resize{}, true); }

 private:
  void resize(int which) {
    current_ = which;
    m_->Update(vell::tui::WindowSizeEvent{sizes_[which].w, sizes_[which].h});
  }

  void move(vell::core::HistoryMove mv) {
    (void)m_->MoveInHistory(mv);
    m_->AdjustScroll();
    check(vell::tui::Resize{}, true);
  }

  [[noreturn]] static void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }

  static std::string shown(const vell::tui::Stroke& st) { return vell::tui::PrintKeys(std::vector{st}); }

  void check(const vell::tui::Stroke& st, bool draw) {
    auto broken = vell::editor::CheckInvariants(
        *m_, draw ? vell::editor::ScreenCheck::IfChanged : vell::editor::ScreenCheck::Skip);
    if (!broken) broken = files_.Run(*m_);
    if (broken) {
      std::fprintf(stderr, "broken invariant after key %zu (%s): %s\n", typed_, printable(shown(st)).c_str(),
                   broken->c_str());
      if (trace) {
        std::fprintf(stderr, "screen:\n%s\n", printable(m_->View()).c_str());
        for (std::size_t i = 0; i < m_->BufferList().Size(); ++i) {
          const vell::core::Buffer& b = *m_->BufferList().At(i).Buffer;
          std::string text;
          for (std::int64_t l = 0; l < b.LineCount(); ++l) text += std::string(b.Line(l)) + "\n";
          std::string bytes;
          if (std::ifstream in{b.Filename, std::ios::binary}) bytes.assign(std::istreambuf_iterator<char>(in), {});
          std::fprintf(stderr, "buffer %lld (%s)%s: %s\nits file: %s\n", static_cast<long long>(b.Id),
                       b.Filename.c_str(), b.Modified ? " modified" : "", printable(text).c_str(),
                       printable(bytes).c_str());
        }
      }
      std::abort();
    }
    if (pastedInvalid_) return;
    if (const auto split = validity_.Check(*m_)) {
      std::fprintf(stderr, "after key %zu (%s): %s\n", typed_, printable(shown(st)).c_str(), split->c_str());
      std::abort();
    }
  }

  // The colours the edited tree gives, once parsed again, are those of a
  // parse of the text from scratch.
  void checkColours(const vell::tui::Stroke& st) {
    m_->FinishSyntax();
    vell::syntax::Highlighter* h = m_->ActiveHighlighter();
    if (h == nullptr) return;
    const auto& w = m_->ActiveWindowView();
    const std::int64_t top = std::max<std::int64_t>(0, w.ScrollY);
    const std::int64_t rows = std::clamp<std::int64_t>(w.Height, 1, 64);
    // The same rows of the same text were found right last time: a parse
    // from scratch would give what it gave then.
    const ColourInputs now{&m_->Text(), m_->Text().Version(), h, top, rows};
    if (now == coloured_) return;
    // A region moved to the rows first, then parsed; the fresh parse is
    // of the same lines.
    h->Rows(top, rows);
    h->Finish();
    const std::vector<vell::syntax::RowFaces> mine = h->Rows(top, rows);
    vell::syntax::Highlighter fresh(m_->Text(), h->Lang(), limits_);
    if (!h->ParsesWhole()) fresh.PlaceRegionLike(*h);
    fresh.Finish();
    if (mine != fresh.Rows(top, rows)) {
      std::fprintf(stderr, "colours after key %zu (%s) differ from a fresh parse's\n", typed_,
                   printable(shown(st)).c_str());
      std::abort();
    }
    coloured_ = now;
  }

  struct ColourInputs {
    const vell::core::Buffer* Text = nullptr;
    std::uint64_t Version = 0;
    const vell::syntax::Highlighter* Highlighter = nullptr;
    std::int64_t Top = 0, Rows = 0;
    bool operator==(const ColourInputs&) const = default;
  };
  ColourInputs coloured_;

  std::unique_ptr<vell::editor::Model> m_;
  vell::syntax::Limits limits_;
  vell::editor::BufferFilesCheck files_;
  vell::editor::TextValidity validity_;
  bool pastedInvalid_ = false;
  Size sizes_[2];
  std::size_t resizeAt_;
  int current_ = 0;
  std::size_t typed_ = 0;
  bool done_ = false;
};

void typeKeys(Run& run, std::string_view s) {
  const vell::tui::ParsedKeys parsed = vell::tui::ParseKeys(s, vell::tui::Reading::Lenient);
  for (const auto& st : parsed.Strokes) {
    if (std::holds_alternative<vell::tui::Resize>(st)) {
      run.toggleSize();
      continue;
    }
    if (!run.send(st)) return;
  }
}

std::uint32_t le(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string tmpl = "/tmp/vell-keys-fuzz-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  folder = tmpl;
  std::atexit([] {
    writeFolder();
    (void)::unlink((folder + "/one").c_str());
    (void)::unlink((folder + "/two").c_str());
    (void)::rmdir(folder.c_str());
  });
  vell::core::SetBufferBudgetBytes(kFuzzBudgetBytes);
  vell::core::SetReplayWorkBytes(kFuzzReplayWorkBytes);
  vell::core::SetMacroKeys(kFuzzMacroKeys);
  trace = std::getenv("VELL_FUZZ_TRACE") != nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vell::command::AllowShell(false);  // random keys must not reach the shell
  std::uint8_t header[8] = {};
  const std::size_t headerLen = std::min<std::size_t>(size, sizeof header);
  std::copy(data, data + headerLen, header);
  const Size first{le(header, 2) % 301, header[2] % 101};
  const Size second{le(header + 5, 2) % 301, header[7] % 101};
  Run run(first, second, le(header + 3, 2));
  typeKeys(run, std::string_view(reinterpret_cast<const char*>(data) + headerLen, size - headerLen));
  run.checkLast();
  run.checkUndo();
  return 0;
}
