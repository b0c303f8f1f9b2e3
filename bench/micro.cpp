// Micro-benchmarks of the editor model driven by keys, the way the terminal
// program drives it: Update with a key event, then View.
//
// Besides Google Benchmark's own output, the results go to the file named by
// --benchmark_out as lines "name<TAB>nanoseconds per iteration", which the
// report program reads.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

#include "editor/model.h"
#include "search/pattern.h"
#include "syntax/highlighter.h"
#include "syntax/language.h"
#include "tui/event.h"
#include "tui/notation.h"

namespace {

using vell::editor::Model;

constexpr const char* kLine = "the quick brown fox jumps over the lazy dog";

std::vector<std::string> manyLines(std::int64_t n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), kLine);
}

std::unique_ptr<Model> newModel(std::int64_t lines, vell::core::Position pos) {
  auto m = vell::editor::NewModel(manyLines(lines), pos);
  m->Update(vell::tui::WindowSizeEvent{80, 24});
  return m;
}

// The events of keys in the key notation (tui/notation.h).
std::vector<vell::tui::Event> keys(std::string_view notation) {
  const vell::tui::ParsedKeys parsed = vell::tui::ParseKeys(notation);
  std::vector<vell::tui::Event> out;
  for (const auto& st : parsed.Strokes) {
    if (auto ev = vell::tui::EventOf(st)) out.push_back(std::move(*ev));
  }
  if (!parsed.Error.empty() || out.size() != parsed.Strokes.size()) {
    std::fprintf(stderr, "bad keys in a benchmark: %s\n", std::string(notation).c_str());
    std::abort();
  }
  return out;
}

// Every event through Update, and a View after each, as the program would
// paint between keys typed slowly.
void press(Model& m, const std::vector<vell::tui::Event>& events) {
  for (const auto& ev : events) {
    m.Update(ev);
    auto screen = m.View();
    benchmark::DoNotOptimize(screen);
  }
}

// One motion key with the View that follows it. Before each key the cursor
// is put back in the middle of the buffer (on the middle row of the text
// area), so every iteration does the same work.
void keyWithView(benchmark::State& st, const std::string& key, std::int64_t lines) {
  const std::int64_t mid = lines / 2;
  auto m = newModel(lines, {mid, 0});
  // The benchmark's name holds the key's name.
  const auto k = vell::tui::ParseKeyName(key);
  if (!k) std::abort();
  const vell::tui::Event ev = vell::tui::KeyEvent{*k};
  for (auto _ : st) {
    m->SetCursorY(mid);
    m->SetCursorX(0);
    m->SetScrollY(mid - 11);
    m->Update(ev);
    auto screen = m->View();
    benchmark::DoNotOptimize(screen);
  }
  st.counters["cursor_line"] = static_cast<double>(m->CursorY());
}

// A key (j) and the repaint after it, with the screen split into `windows`
// windows (1 or 4: two rows of two side by side) on a buffer of 10,000
// lines; the cursor goes back to the middle before each key.
void keyInWindows(benchmark::State& st, int windows) {
  auto m = newModel(10000, {5000, 0});
  if (windows == 4) press(*m, keys(":vs<enter>:sp<enter><ctrl+w>l:sp<enter>"));
  const vell::tui::Event ev = vell::tui::KeyEvent{vell::tui::Key(U'j')};
  for (auto _ : st) {
    m->SetCursorY(5000);
    m->Update(ev);
    auto screen = m->View();
    benchmark::DoNotOptimize(screen);
  }
  st.counters["windows"] = static_cast<double>(m->WindowList().size());
}

// Soft wrap on and off over the same text, a key and the repaint after
// it each iteration. "page": ctrl+f from the middle of 10,000 lines of
// 2,000 characters; "G": G on 1,000,000 (or 100) short lines, as a long
// log; "end": $ on one line of 100 MB, from its start.
void wrapKey(benchmark::State& st, const std::string& what, bool wrap, std::int64_t lines) {
  std::unique_ptr<Model> m;
  std::string key;
  std::int64_t mid = 0;
  if (what == "page") {
    std::string line;
    while (line.size() < 2000) line += "lorem ipsum dolor sit amet, ";
    line.resize(2000);
    m = vell::editor::NewModel(std::vector<std::string>(static_cast<std::size_t>(lines), line), {0, 0});
    key = "ctrl+f";
    mid = lines / 2;
  } else if (what == "G") {
    m = vell::editor::NewModel(manyLines(lines), {0, 0});
    key = "G";
  } else {
    m = vell::editor::NewModel({std::string(static_cast<std::size_t>(100) << 20, 'x')}, {0, 0});
    key = "$";
  }
  m->Update(vell::tui::WindowSizeEvent{80, 24});
  if (wrap) press(*m, keys(":set wrap<enter>"));
  const auto k = vell::tui::ParseKeyName(key);
  if (!k) std::abort();
  const vell::tui::Event ev = vell::tui::KeyEvent{*k};
  for (auto _ : st) {
    m->SetCursorY(mid);
    m->SetCursorX(0);
    m->SetScrollY(mid);
    m->Update(ev);
    auto screen = m->View();
    benchmark::DoNotOptimize(screen);
  }
  st.counters["cursor_line"] = static_cast<double>(m->CursorY());
}

struct CountedOp {
  std::string name;
  // Keys run before the timed part, and the timed keys, for n lines.
  std::string (*setup)(std::int64_t n);
  std::string (*timed)(std::int64_t n);
  // The line count the operation must leave.
  std::int64_t (*expectLines)(std::int64_t n);
};

std::string num(std::int64_t n) { return std::to_string(n); }

const std::vector<CountedOp>& countedOps() {
  static const std::vector<CountedOp> ops = {
      {"dd", [](std::int64_t) { return std::string(); },
       [](std::int64_t n) { return num(n) + "dd"; }, [](std::int64_t) { return std::int64_t{1}; }},
      {"yy_p", [](std::int64_t) { return std::string("yy"); },
       [](std::int64_t n) { return num(n) + "p"; }, [](std::int64_t n) { return 2 * n; }},
      {"ggVGd", [](std::int64_t) { return std::string(); },
       [](std::int64_t) { return std::string("ggVGd"); }, [](std::int64_t) { return std::int64_t{1}; }},
      {"G_dgg", [](std::int64_t) { return std::string(); },
       [](std::int64_t) { return std::string("Gdgg"); }, [](std::int64_t) { return std::int64_t{1}; }},
      {"o_x_esc", [](std::int64_t) { return std::string(); },
       [](std::int64_t n) { return num(n) + "ox<esc>"; }, [](std::int64_t n) { return 2 * n; }},
      {"yy_P", [](std::int64_t) { return std::string("yy"); },
       [](std::int64_t n) { return num(n) + "P"; }, [](std::int64_t n) { return 2 * n; }},
  };
  return ops;
}

// Hands the memory freed by earlier iterations back to the system, so the
// memory the timed operation takes is fresh from the system each time,
// whatever the buffer's size, as in an editor that makes its first big
// change. (Otherwise the allocator would keep a small run's memory for the
// next iteration, while a large run's goes back to the system on free:
// small runs would be timed warm and large ones cold.)
void coldMemory() { malloc_trim(0); }

// A counted operation on a fresh buffer of n lines, count n. Only the
// operation's keys are timed: building the buffer and freeing it are not.
void countedOp(benchmark::State& st, const CountedOp& op, std::int64_t n) {
  const auto setupKeys = keys(op.setup(n));
  const auto timedKeys = keys(op.timed(n));
  std::int64_t lines = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto m = newModel(n, {0, 0});
    press(*m, setupKeys);
    coldMemory();
    st.ResumeTiming();
    press(*m, timedKeys);
    st.PauseTiming();
    lines = m->LineCount();
    m.reset();
    st.ResumeTiming();
  }
  if (lines != op.expectLines(n)) {
    st.SkipWithError(("left " + num(lines) + " lines, expected " + num(op.expectLines(n))).c_str());
  }
  st.counters["lines"] = static_cast<double>(lines);
}

// A counted insert: n repetitions of a short text typed once.
void countedInsert(benchmark::State& st, std::int64_t n) {
  const auto ks = keys(num(n) + "ihello <esc>");
  std::int64_t bytes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto m = newModel(1, {0, 0});
    m->SetLine(0, "");
    st.ResumeTiming();
    press(*m, ks);
    st.PauseTiming();
    bytes = static_cast<std::int64_t>(m->Line(0).size());
    m.reset();
    st.ResumeTiming();
  }
  if (bytes != 6 * n) st.SkipWithError("the repeated text is not all there");
  st.counters["bytes"] = static_cast<double>(bytes);
}

// 1000@a of a five-key macro (A!, esc, j, 0) recorded beforehand, on a
// fresh buffer of n lines; only the play is timed. Played keys are not
// painted one by one: the View after each typed key is all there is.
// With typed set, the macro's 5,000 keys go through Update one by one
// instead, with no View between them: the cost of the keys themselves.
void macroPlay(benchmark::State& st, std::int64_t n, bool typed) {
  const auto record = keys("qaA!<esc>j0q");
  std::string body;
  for (int i = 0; i < 1000; ++i) body += "A!<esc>j0";
  const auto timed = keys(typed ? body : "1000@a");
  std::int64_t line = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto m = newModel(n, {0, 0});
    press(*m, record);
    coldMemory();
    st.ResumeTiming();
    if (typed) {
      for (const auto& ev : timed) m->Update(ev);
    } else {
      press(*m, timed);
    }
    st.PauseTiming();
    line = m->CursorY();
    m.reset();
    st.ResumeTiming();
  }
  // Recorded on line 0, played from line 1: 1,000 lines further down.
  if (line != std::min<std::int64_t>(1001, n - 1)) st.SkipWithError("the macro did not run through");
  st.counters["cursor_line"] = static_cast<double>(line);
}

// The search operations of the end-to-end run on n lines of 44 bytes, every
// other one holding "fox": a fresh buffer each time, only the keys timed
// (with the incremental search and the View after each key).
struct SearchOp {
  std::string name;
  std::string keys;
  std::int64_t (*expectLines)(std::int64_t n);
};

const std::vector<SearchOp>& searchOps() {
  static const std::vector<SearchOp> ops = {
      {"miss", "/zzz<enter>", [](std::int64_t n) { return n; }},
      {"subst", ":%s/fox/cat/g<enter>", [](std::int64_t n) { return n; }},
      {"global_d", ":g/x/d<enter>", [](std::int64_t n) { return n / 2; }},
  };
  return ops;
}

void searchOp(benchmark::State& st, const SearchOp& op, std::int64_t n) {
  const auto timedKeys = keys(op.keys);
  std::vector<std::string> text(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    text[static_cast<std::size_t>(i)] = i % 2 == 0 ? "the quick brown fox jumps over the lazy dog."
                                                   : "the quick brown cat jumps over the lazy dog.";
  }
  std::int64_t lines = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto m = vell::editor::NewModel(text, {0, 0});
    m->Update(vell::tui::WindowSizeEvent{80, 24});
    coldMemory();
    st.ResumeTiming();
    press(*m, timedKeys);
    st.PauseTiming();
    lines = m->LineCount();
    m.reset();
    st.ResumeTiming();
  }
  if (lines != op.expectLines(n)) {
    st.SkipWithError(("left " + num(lines) + " lines, expected " + num(op.expectLines(n))).c_str());
  }
}

// A pattern as users of modal editors write it, translated once to RE2,
// against the same pattern written for RE2 and matched by RE2 alone, on
// 1,000,000 lines (half of which match): the translation must cost
// nothing measurable where the lines are matched.
constexpr const char* kModalPattern = "\\(fox\\|cat\\)\\s\\+jumps [a-z]\\+ the";
constexpr const char* kRe2Pattern = "(fox|cat)\\s+jumps [a-z]+ the";

std::vector<std::string> patternLines(std::int64_t n) {
  std::vector<std::string> text(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    text[static_cast<std::size_t>(i)] = i % 2 == 0 ? "the quick brown fox jumps over the lazy dog."
                                                   : "the quick brown cow walks under the lazy dog.";
  }
  return text;
}

void patternMatch(benchmark::State& st, bool translated) {
  const std::vector<std::string> text = patternLines(1000000);
  std::string error;
  const auto pattern = vell::search::Pattern::Compile(kModalPattern, {}, error);
  const RE2 re(kRe2Pattern);
  if (!pattern || !re.ok()) {
    st.SkipWithError("the patterns do not compile");
    return;
  }
  std::int64_t found = 0;
  for (auto _ : st) {
    found = 0;
    for (const std::string& line : text) {
      found += translated ? pattern->MatchesLine(line) : RE2::PartialMatch(line, re);
    }
    benchmark::DoNotOptimize(found);
  }
  if (found != 500000) st.SkipWithError(("matched " + num(found) + " lines, expected 500000").c_str());
}

// The same operations on a file of plain ASCII lines and on one of mixed
// scripts (Latin with accents, CJK, emoji with a skin tone, a flag): the
// second must cost no more than twice the first. Every line holds "fox",
// and the mixed line is as many characters as the ASCII one.
constexpr const char* kMixedLine =
    "the qu\xc3\xaf" "ck br\xc3\xb6wn fox \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
    "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd caf\xc3\xa9 \xf0\x9f\x87\xab\xf0\x9f\x87\xb7 na\xc3\xafve dog";

struct ScriptOp {
  std::string name;
  std::string setup;  // keys before the timed part
  std::string timed;
};

const std::vector<ScriptOp>& scriptOps() {
  static const std::vector<ScriptOp> ops = {
      {"w_count", "", "99999999w"},
      {"b_count", "G$", "99999999b"},
      {"x_repeat", "", [] {
         std::string k;
         for (int i = 0; i < 2000; ++i) k += "xj";
         return k;
       }()},
      {"subst", "", ":%s/fox/cat/g<enter>"},
  };
  return ops;
}

std::vector<std::string> scriptLines(bool mixed, std::int64_t n) {
  return std::vector<std::string>(static_cast<std::size_t>(n), mixed ? kMixedLine : kLine);
}

// Opening: the buffer made from the lines and the first screen drawn.
void scriptOpen(benchmark::State& st, bool mixed, std::int64_t n) {
  const std::vector<std::string> text = scriptLines(mixed, n);
  for (auto _ : st) {
    st.PauseTiming();
    std::vector<std::string> copy = text;
    coldMemory();
    st.ResumeTiming();
    auto m = vell::editor::NewModel(std::move(copy), {0, 0});
    m->Update(vell::tui::WindowSizeEvent{80, 24});
    auto screen = m->View();
    benchmark::DoNotOptimize(screen);
    st.PauseTiming();
    m.reset();
    st.ResumeTiming();
  }
}

void scriptOp(benchmark::State& st, const ScriptOp& op, bool mixed, std::int64_t n) {
  const std::vector<std::string> text = scriptLines(mixed, n);
  const auto setupKeys = keys(op.setup);
  const auto timedKeys = keys(op.timed);
  for (auto _ : st) {
    st.PauseTiming();
    auto m = vell::editor::NewModel(text, {0, 0});
    m->Update(vell::tui::WindowSizeEvent{80, 24});
    press(*m, setupKeys);
    coldMemory();
    st.ResumeTiming();
    press(*m, timedKeys);
    st.PauseTiming();
    m.reset();
    st.ResumeTiming();
  }
}

// Writes "name<TAB>ns per iteration" for every benchmark, for the report:
// the median of its repetitions (the runs are repeated to keep one
// disturbed run from deciding the result).
class TsvReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      const std::string& name = r.run_name.function_name;
      if (r.error_occurred) {
        GetOutputStream() << name << "\terror\t" << r.error_message << "\n";
        continue;
      }
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const double perIter = r.GetAdjustedRealTime() * multiplierToNs(r.time_unit);
      GetOutputStream() << name << "\t" << perIter << "\n";
    }
  }

 private:
  static double multiplierToNs(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
};

void registerAll() {
  for (const char* key : {"j", "k", "w", "G", "ctrl+d"}) {
    for (std::int64_t lines : {std::int64_t{100}, std::int64_t{1000000}}) {
      benchmark::RegisterBenchmark(("key/" + std::string(key) + "/" + num(lines)).c_str(),
                                   [key, lines](benchmark::State& st) { keyWithView(st, key, lines); })
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.1)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  for (int windows : {1, 4}) {
    benchmark::RegisterBenchmark(("windows/" + std::to_string(windows)).c_str(),
                                 [windows](benchmark::State& st) { keyInWindows(st, windows); })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  const struct {
    const char* what;
    std::int64_t lines;
  } wrapRuns[] = {{"page", 10000}, {"G", 100}, {"G", 1000000}, {"end", 1}};
  for (const auto& run : wrapRuns) {
    for (const bool wrap : {false, true}) {
      const std::string name = std::string("wrap/") + run.what + "/" + num(run.lines) + (wrap ? "/on" : "/off");
      benchmark::RegisterBenchmark(name.c_str(), [run, wrap](benchmark::State& st) { wrapKey(st, run.what, wrap, run.lines); })
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.1)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  for (const auto& op : countedOps()) {
    for (std::int64_t n : {std::int64_t{100000}, std::int64_t{1000000}}) {
      benchmark::RegisterBenchmark(("op/" + op.name + "/" + num(n)).c_str(),
                                   [&op, n](benchmark::State& st) { countedOp(st, op, n); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(n >= 1000000 ? 5 : 20)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  }
  const struct {
    const char* name;
    std::int64_t lines;
    bool typed;
  } macroRuns[] = {{"macro/played/100000", 100000, false},
                   {"macro/played/1000000", 1000000, false},
                   {"macro/typed/1000000", 1000000, true}};
  for (const auto& run : macroRuns) {
    benchmark::RegisterBenchmark(run.name, [run](benchmark::State& st) { macroPlay(st, run.lines, run.typed); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  for (const auto& op : searchOps()) {
    constexpr std::int64_t n = 1000000;
    benchmark::RegisterBenchmark(("search/" + op.name + "/" + num(n)).c_str(),
                                 [&op](benchmark::State& st) { searchOp(st, op, n); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  for (const bool translated : {true, false}) {
    benchmark::RegisterBenchmark(translated ? "pattern/translated" : "pattern/re2",
                                 [translated](benchmark::State& st) { patternMatch(st, translated); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  for (const bool mixed : {false, true}) {
    constexpr std::int64_t n = 1000000;
    const std::string kind = mixed ? "mixed" : "ascii";
    benchmark::RegisterBenchmark(("script/open/" + kind).c_str(),
                                 [mixed](benchmark::State& st) { scriptOpen(st, mixed, n); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    for (const auto& op : scriptOps()) {
      benchmark::RegisterBenchmark(("script/" + op.name + "/" + kind).c_str(),
                                   [&op, mixed](benchmark::State& st) { scriptOp(st, op, mixed, n); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(3)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  for (std::int64_t n : {std::int64_t{10000}, std::int64_t{100000}}) {
    benchmark::RegisterBenchmark(("insert_repeat/" + num(n)).c_str(),
                                 [n](benchmark::State& st) { countedInsert(st, n); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(n >= 100000 ? 10 : 50)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
}

// The reparse after one character typed in a C file of 100,000 lines
// (3.7 MB): the time of the whole parse over its slices (which run
// between keys, never holding one up for more than a slice), the
// character typed in a line in the middle. Whole: the tree of the whole
// text kept (the runtime's own cost, given the exact edit); region: the
// file past the whole-parse size, so only the region around the rows
// shown is parsed.
void syntaxReparse(benchmark::State& st, bool whole) {
  std::vector<std::string> lines;
  for (int i = 0; lines.size() < 100000; ++i) {
    lines.push_back("/* item " + std::to_string(i) + " */");
    lines.push_back("static int item_" + std::to_string(i) + "(const char *name, int count) {");
    lines.push_back("  for (int k = 0; k < count; ++k) printf(\"%s %d\\n\", name, k);");
    lines.push_back("  return count > 10 ? MAX_ITEMS : 0;  // the limit");
    lines.push_back("}");
  }
  vell::core::Buffer b(std::move(lines));
  vell::syntax::Limits limits;
  if (whole) limits.WholeBytes = limits.Bytes;
  vell::syntax::Highlighter h(b, *vell::syntax::FindLanguage("c"), limits);
  const std::int64_t line = 50003;
  h.Rows(line - 10, 24);
  h.Finish();
  if (h.ParsesWhole() != whole) {
    st.SkipWithError("the highlighter does not parse as asked");
    return;
  }
  std::int64_t slices = 0, parses = 0;
  for (auto _ : st) {
    st.PauseTiming();
    // A digit more in a number: the text stays valid C.
    std::string text(b.Line(line));
    text.insert(text.find("10"), "1");
    vell::core::NewLines nl;
    nl.Moved.push_back(std::move(text));
    b.Replace(line, 1, std::move(nl));
    h.CatchUp();
    st.ResumeTiming();
    while (!h.Work(vell::syntax::kParseSlice)) ++slices;
    ++slices;
    ++parses;
  }
  st.counters["slices_per_parse"] = static_cast<double>(slices) / static_cast<double>(std::max<std::int64_t>(parses, 1));
}

void registerSyntax() {
  for (const bool whole : {true, false}) {
    benchmark::RegisterBenchmark(whole ? "syntax/reparse_one_char/100000" : "syntax/reparse_one_char_region/100000",
                                 [whole](benchmark::State& st) { syntaxReparse(st, whole); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(20)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes the flags it knows out of argv: look first.
  bool toFile = false;
  for (int i = 1; i < argc; ++i) toFile = toFile || std::string_view(argv[i]).starts_with("--benchmark_out=");
  registerAll();
  registerSyntax();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::ConsoleReporter console;
  TsvReporter tsv;
  benchmark::RunSpecifiedBenchmarks(&console, toFile ? &tsv : nullptr);
  benchmark::Shutdown();
  return 0;
}
