// End-to-end benchmarks: the real binary in an 80x24 pseudo-terminal, keys
// sent as fast as the terminal takes them, everything it writes drained and
// counted. Results go to standard output as "name<TAB>value<TAB>unit" lines
// (progress and failures to standard error).
//
//   vell_bench_e2e [--only=NAME] [binary]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <exception>
#include <string>
#include <fstream>
#include <vector>

#include "pty_driver.h"

namespace {

using vell::bench::ChildResult;
using vell::bench::Clock;
using vell::bench::PtyRun;
using vell::bench::Seconds;

constexpr int kCols = 80;
constexpr int kRows = 24;
// The status bar's mode text: present from the first paint on.
constexpr const char* kFirstPaint = " NORMAL";

std::string g_binary = VELL_BINARY;
std::string g_only;  // run only the measurements whose name contains this
int g_failures = 0;

bool wanted(const std::string& name) { return g_only.empty() || name.find(g_only) != std::string::npos; }

void result(const std::string& name, double value, const char* unit) {
  std::printf("%s\t%.6g\t%s\n", name.c_str(), value, unit);
  std::fflush(stdout);
}

void fail(const std::string& what) {
  std::fprintf(stderr, "e2e: FAILED: %s\n", what.c_str());
  ++g_failures;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mib(std::int64_t kib) { return static_cast<double>(kib) / 1024.0; }

bool cleanExit(const ChildResult& r, const std::string& what) {
  if (r.exited && r.code == 0) return true;
  fail(what + ": the editor did not exit with status 0");
  return false;
}

// Start-up to the first paint, then ":q" enter until the terminal closes.
void startup() {
  if (!wanted("startup")) return;
  std::fprintf(stderr, "e2e: start-up and quit\n");
  std::vector<double> paint, total;
  std::int64_t rss = 0;
  for (int i = 0; i < 30; ++i) {
    PtyRun run(g_binary, kCols, kRows, false);
    if (!run.WaitFor(kFirstPaint)) {
      fail("start-up: no first paint");
      return;
    }
    const auto painted = Clock::now();
    run.Send(":q\r");
    const ChildResult r = run.WaitExit();
    if (!cleanExit(r, "start-up")) return;
    paint.push_back(Seconds(run.Started(), painted) * 1e3);
    total.push_back(Seconds(run.Started(), run.Ended()) * 1e3);
    rss = std::max(rss, r.maxRssKiB);
  }
  result("startup/first_paint", median(paint), "ms");
  result("startup/total", median(total), "ms");
  result("startup/peak_rss", mib(rss), "MiB");
}

// 100,000 characters typed into lines of 80 (an enter after every 80).
void typing() {
  if (!wanted("typing")) return;
  std::fprintf(stderr, "e2e: typing\n");
  constexpr int kChars = 100000;
  constexpr int kWidth = 80;
  std::string keys = "i";
  for (int i = 0; i < kChars; ++i) {
    keys += static_cast<char>('a' + i % 26);
    if ((i + 1) % kWidth == 0) keys += '\r';
  }
  const auto lines = kChars / kWidth;
  const std::string done = std::to_string(lines) + ":0 ";  // the status bar at the end

  PtyRun run(g_binary, kCols, kRows, true);
  if (!run.WaitFor(kFirstPaint)) return fail("typing: no first paint");
  const std::int64_t beforeTyping = run.TerminalBytes();
  run.Mark();
  const auto t0 = Clock::now();
  run.Send(keys);
  if (!run.WaitFor(done, 60)) return fail("typing: the last key never showed");
  const auto t1 = Clock::now();
  run.WaitQuiet(0.05);
  const std::int64_t typed = run.BytesSinceMark();
  run.Send("\x1b:q\r");
  const ChildResult r = run.WaitExit();
  if (!cleanExit(r, "typing")) return;
  if (run.PipeBytes() < kChars) fail("typing: the dump misses the text");
  const double n = static_cast<double>(keys.size());
  result("typing/keys", n, "keys");
  result("typing/keys_per_s", n / Seconds(t0, t1), "keys/s");
  result("typing/bytes_while_typing", static_cast<double>(typed), "B");
  result("typing/bytes_total", static_cast<double>(run.TerminalBytes()), "B");
  result("typing/bytes_per_key", static_cast<double>(typed) / n, "B");
  (void)beforeTyping;
}

// Bytes the terminal receives for one key, once the screen is settled.
void bytesPerKey() {
  if (!wanted("key_bytes")) return;
  std::fprintf(stderr, "e2e: bytes for one key\n");
  {
    PtyRun run(g_binary, kCols, kRows, true);
    if (!run.WaitFor(kFirstPaint)) return fail("insert key: no first paint");
    run.Send("i");
    run.WaitFor(" INSERT");
    run.WaitQuiet(0.05);
    run.Mark();
    run.Send("x");
    if (!run.WaitFor("0:1 ")) return fail("insert key: no paint");
    run.WaitQuiet(0.05);
    result("key_bytes/insert_char", static_cast<double>(run.BytesSinceMark()), "B");
    run.Send("\x1b:q\r");
    cleanExit(run.WaitExit(), "insert key");
  }
  {
    // 10,000 different lines, the cursor on line 4999, on the last row the
    // scroll margin allows: j scrolls the view by one line, so every row
    // shows another line.
    PtyRun run(g_binary, kCols, kRows, true);
    if (!run.WaitFor(kFirstPaint)) return fail("j key: no first paint");
    std::string keys = "i";
    for (int n = 1; n <= 10000; ++n) keys += "line " + std::to_string(n) + "\r";
    run.Send(keys + "\x1bgg4999j");
    if (!run.WaitFor("4999:0 ")) return fail("j key: buffer not built");
    run.WaitQuiet(0.05);
    run.Mark();
    run.Send("j");
    if (!run.WaitFor("5000:0 ")) return fail("j key: no paint");
    run.WaitQuiet(0.05);
    result("key_bytes/j_mid_buffer", static_cast<double>(run.BytesSinceMark()), "B");
    run.Mark();
    run.Send("\x04");  // ctrl+d
    if (!run.WaitFor("5011:0 ")) return fail("ctrl+d key: no paint");
    run.WaitQuiet(0.05);
    result("key_bytes/ctrl_d", static_cast<double>(run.BytesSinceMark()), "B");
    run.Send(":q\r");
    cleanExit(run.WaitExit(), "j key");
  }
}

struct Op {
  const char* name;
  const char* keys;  // run on the 1,000,000-line buffer, timed
  const char* setup = "";  // run after the build, before the timing
};

// Builds 1,000,000 short lines with keys, runs the operation, quits. The
// command line marks the steps: ":a" on screen means the buffer is built,
// ":b" that the operation is done (both are typed after the keys they
// follow, so they show only once those have run).
void runMillionLineOps(const char* prefix, const std::string& build, const std::vector<Op>& ops);

void millionLineOps() {
  std::fprintf(stderr, "e2e: operations on 1,000,000 lines\n");
  const std::string build = "ihello, world\x1byy999999p";
  runMillionLineOps("million", build, {
      {"none", ""},
      {"dd", "gg1000000dd"},
      {"yy_p", "yy1000000p"},
      {"ggVGd", "ggVGd"},
      {"G_dgg", "Gdgg"},
      {"o_x_esc", "1000000ox\x1b"},
      {"yy_P", "yy1000000P"},
      // Undo and redo of the deletion of every line: the lines come back
      // from the step (shared with the register) and go again.
      {"dd_undo", "u", "gg1000000dd"},
      {"dd_redo", "\x12", "gg1000000ddu"},  // ctrl+r
  });
}

// Search, substitute and :g on 1,000,000 lines of 44 bytes, every other
// one holding "fox" (and so an x).
void millionLineSearch() {
  std::fprintf(stderr, "e2e: searching 1,000,000 lines\n");
  const std::string build =
      "ithe quick brown fox jumps over the lazy dog.\rthe quick brown cat jumps over the lazy dog.\x1b"
      "ggyj499999p";
  runMillionLineOps("search", build, {
      {"miss", "/zzz\r"},
      {"subst", ":%s/fox/cat/g\r"},
      {"global_d", ":g/x/d\r"},
      {"sort", ":sort\r"},
      {"filter_sort", ":%!sort\r"},
  });
  // `sort` itself on the same lines, from a file to /dev/null, for the
  // filter's figure to be read against.
  if (wanted("search/sort_tool")) {
    char dir[] = "/tmp/vell-bench-sort-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return fail("sort_tool: no temporary folder");
    const std::string file = std::string(dir) + "/lines";
    {
      std::FILE* f = std::fopen(file.c_str(), "w");
      if (f == nullptr) return fail("sort_tool: cannot write the file");
      for (int i = 0; i < 500000; ++i) {
        std::fputs("the quick brown fox jumps over the lazy dog.\nthe quick brown cat jumps over the lazy dog.\n", f);
      }
      std::fclose(f);
    }
    std::vector<double> times;
    const std::string cmd = "sort " + file + " > /dev/null";
    for (int rep = 0; rep < 3; ++rep) {
      const auto t0 = Clock::now();
      if (std::system(cmd.c_str()) != 0) return fail("sort_tool: sort failed");
      times.push_back(Seconds(t0, Clock::now()));
    }
    std::remove(file.c_str());
    ::rmdir(dir);
    result("search/sort_tool", median(times), "s");
  }
}

void runMillionLineOps(const char* prefix, const std::string& build, const std::vector<Op>& ops) {
  std::vector<double> allBuilds;  // the build is the same in every run
  for (const auto& op : ops) {
    if (!wanted(std::string(prefix) + "/" + op.name)) continue;
    std::vector<double> opTimes, totals, dumps, builds;
    std::int64_t rss = 0, dumpBytes = 0;
    for (int rep = 0; rep < 3; ++rep) {
      PtyRun run(g_binary, kCols, kRows, true);
      if (!run.WaitFor(kFirstPaint)) return fail(std::string(op.name) + ": no first paint");
      run.Mark();
      const auto b0 = Clock::now();
      run.Send(build + op.setup + ":a");
      if (!run.WaitFor("\x1b[24;1H:a", 60)) return fail(std::string(op.name) + ": buffer not built");
      const auto b1 = Clock::now();
      run.Mark();
      const auto t0 = Clock::now();
      run.Send(std::string("\x7f\r") + op.keys + ":b");
      if (!run.WaitFor("\x1b[24;1H:b", 60)) return fail(std::string(op.name) + ": operation not done");
      const auto t1 = Clock::now();
      const auto q = Clock::now();
      run.Send("\x7fq\r");
      const ChildResult r = run.WaitExit();
      if (!cleanExit(r, op.name)) return;
      if (run.PipeTail().find("Listed:true}\n") == std::string::npos) {
        return fail(std::string(op.name) + ": the dump is not complete");
      }
      builds.push_back(Seconds(b0, b1));
      allBuilds.push_back(builds.back());
      opTimes.push_back(Seconds(t0, t1));
      totals.push_back(Seconds(run.Started(), run.Ended()));
      dumps.push_back(Seconds(q, run.Ended()));
      rss = std::max(rss, r.maxRssKiB);
      dumpBytes = run.PipeBytes();
    }
    const std::string base = std::string(prefix) + "/" + op.name;
    if (std::string(op.name) != "none") result(base + "/op", median(opTimes), "s");
    result(base + "/total", median(totals), "s");
    result(base + "/dump", median(dumps), "s");
    result(base + "/dump_bytes", static_cast<double>(dumpBytes), "B");
    result(base + "/peak_rss", mib(rss), "MiB");
  }
  if (!allBuilds.empty()) result(std::string(prefix) + "/build", median(allBuilds), "s");
}

// A file of lines of 44 bytes ("0000000042, the quick brown fox jumps over.\n"),
// written and synced, then read once so that it sits in the page cache.
bool generateFile(const std::string& path, std::int64_t lines) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string block;
  constexpr std::int64_t kPerBlock = 100000;
  bool ok = true;
  for (std::int64_t i = 0; i < lines && ok; i += kPerBlock) {
    block.clear();
    for (std::int64_t k = i; k < std::min(lines, i + kPerBlock); ++k) {
      char line[64];
      std::snprintf(line, sizeof line, "%010lld, the quick brown fox jumps over.\n", static_cast<long long>(k));
      block += line;
    }
    ok = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  }
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  std::vector<char> buf(1 << 20);
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  while (::read(in, buf.data(), buf.size()) > 0) {
  }
  ::close(in);
  return ok;
}

// What an fsync of a freshly written file of size bytes costs here: the
// part of a write's time that is the disk's, not the editor's.
double fsyncSeconds(const std::string& path, std::int64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  std::vector<char> buf(1 << 20, 'x');
  for (std::int64_t done = 0; done < size;) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(size - done, static_cast<std::int64_t>(buf.size())));
    if (::write(fd, buf.data(), n) != static_cast<ssize_t>(n)) break;
    done += static_cast<std::int64_t>(n);
  }
  const auto t0 = Clock::now();
  ::fsync(fd);
  const auto t1 = Clock::now();
  ::close(fd);
  ::unlink(path.c_str());
  return Seconds(t0, t1);
}

// Opening generated files: start to the first paint, G to the last line,
// an unchanged :w, and the peak memory, on 10,000,000 lines (445 MB), and
// start to the first paint on 1,000,000 lines (44 MB).
void files() {
  if (!wanted("file_1m") && !wanted("file_10m")) return;
  std::string dir = (std::filesystem::temp_directory_path() / "vell-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return fail("files: no temporary folder");
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};

  const struct {
    const char* name;
    std::int64_t lines;
    int reps;
    bool full;  // also G, :w and the memory
  } sizes[] = {{"file_1m", 1000000, 10, false}, {"file_10m", 10000000, 10, true}};
  for (const auto& sz : sizes) {
    if (!wanted(sz.name)) continue;
    std::fprintf(stderr, "e2e: a file of %lld lines\n", static_cast<long long>(sz.lines));
    const std::string path = dir + "/lines.txt";
    if (!generateFile(path, sz.lines)) return fail(std::string(sz.name) + ": cannot write the file");
    const std::int64_t size = sz.lines * 44;
    const std::string last = std::to_string(sz.lines - 1) + ":0 ";  // the status bar on the last line
    std::vector<double> paint, g, write, fsyncs;
    std::int64_t rss = 0;
    for (int rep = 0; rep < sz.reps; ++rep) {
      PtyRun run(g_binary, kCols, kRows, false, path);
      if (!run.WaitFor(kFirstPaint, 60)) return fail(std::string(sz.name) + ": no first paint");
      paint.push_back(Seconds(run.Started(), Clock::now()));
      if (sz.full) {
        run.WaitQuiet(0.05);
        run.Mark();
        const auto g0 = Clock::now();
        run.Send("G");
        if (!run.WaitFor(last, 60)) return fail(std::string(sz.name) + ": G never showed");
        g.push_back(Seconds(g0, Clock::now()));
        run.WaitQuiet(0.05);
        run.Mark();
        const auto w0 = Clock::now();
        run.Send(":w\r");
        if (!run.WaitFor("bytes written", 60)) return fail(std::string(sz.name) + ": :w never finished");
        write.push_back(Seconds(w0, Clock::now()));
        fsyncs.push_back(fsyncSeconds(dir + "/sync.txt", size));
      }
      run.Send(":q\r");
      const ChildResult r = run.WaitExit();
      if (!cleanExit(r, sz.name)) return;
      rss = std::max(rss, r.maxRssKiB);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size != size) fail(std::string(sz.name) + ": the file changed");
    // Each open's figure goes to the log, to tell a stall from a trend.
    std::fprintf(stderr, "e2e: %s first paints (s):", sz.name);
    for (const double t : paint) std::fprintf(stderr, " %.3f", t);
    std::fprintf(stderr, "\n");
    const std::string base = std::string("files/") + sz.name;
    result(base + "/first_paint", median(paint), "s");
    result(base + "/first_paint_worst", *std::max_element(paint.begin(), paint.end()), "s");
    result(base + "/size", static_cast<double>(size), "B");
    if (sz.full) {
      result(base + "/G", median(g), "s");
      result(base + "/G_worst", *std::max_element(g.begin(), g.end()), "s");
      result(base + "/write", median(write), "s");
      result(base + "/fsync", median(fsyncs), "s");
      result(base + "/peak_rss", static_cast<double>(rss) * 1024.0, "B");
    }
    ::unlink(path.c_str());
  }
}

// Opening 1,000,000 lines of mixed scripts (Latin with accents, CJK, emoji
// with a skin tone, a flag) against as many lines of as many ASCII
// characters: start to the first paint, ten times each, the median and
// the worst.
bool writeLines(const std::string& path, const std::string& line, std::int64_t count);

void scriptFiles() {
  if (!wanted("scripts")) return;
  std::string dir = (std::filesystem::temp_directory_path() / "vell-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return fail("scripts: no temporary folder");
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};
  const struct {
    const char* name;
    const char* line;
  } kinds[] = {
      {"ascii", "the quick brown fox jumps over the lazy dog\n"},
      {"mixed",
       "the qu\xc3\xaf" "ck br\xc3\xb6wn fox \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e "
       "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd caf\xc3\xa9 \xf0\x9f\x87\xab\xf0\x9f\x87\xb7 na\xc3\xafve dog\n"},
  };
  for (const auto& kind : kinds) {
    std::fprintf(stderr, "e2e: 1,000,000 lines of %s\n", kind.name);
    const std::string path = dir + "/" + kind.name + ".txt";
    if (!writeLines(path, kind.line, 1000000)) return fail(std::string("scripts: cannot write ") + kind.name);
    std::vector<double> paint;
    for (int rep = 0; rep < 10; ++rep) {
      PtyRun run(g_binary, kCols, kRows, false, path);
      if (!run.WaitFor(kFirstPaint, 60)) return fail(std::string("scripts: no first paint of ") + kind.name);
      paint.push_back(Seconds(run.Started(), Clock::now()));
      run.Send(":q\r");
      if (!cleanExit(run.WaitExit(), kind.name)) return;
    }
    const std::string base = std::string("scripts/open/") + kind.name;
    result(base, median(paint), "s");
    result(base + "_worst", *std::max_element(paint.begin(), paint.end()), "s");
    ::unlink(path.c_str());
  }
}

// ---- memory of large edits ---------------------------------------------------

// Writes count lines of `line` (with its line break) to path, and reads the
// file once so it sits in the page cache.
bool writeLines(const std::string& path, const std::string& line, std::int64_t count) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string block;
  bool ok = true;
  for (std::int64_t i = 0; i < count && ok;) {
    block.clear();
    for (; i < count && block.size() < (std::size_t{1} << 22); ++i) block += line;
    ok = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  }
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool sameBytes(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(1 << 20), q(1 << 20);
  for (;;) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount()) return false;
    if (x.gcount() == 0) return true;
    if (!std::equal(p.begin(), p.begin() + x.gcount(), q.begin())) return false;
  }
}

// The peak memory of large edits, against the text they edit: :%s over
// every line of a 10,000,000-line file (180 MB) and its undo, which must
// give the file back; a with a few characters and esc at the end of one
// line of 100 MB; and 10 MB typed in one stay in insert mode, against the
// same text typed in short inserts.
void memory() {
  if (!wanted("memory")) return;
  std::string dir = (std::filesystem::temp_directory_path() / "vell-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return fail("memory: no temporary folder");
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};

  if (wanted("memory/subst")) {
    std::fprintf(stderr, "e2e: :%%s and u on a file of 10,000,000 lines\n");
    const std::string path = dir + "/subst.txt";
    const std::string back = dir + "/back.txt";
    if (!writeLines(path, "e0123456 eeeeeeee\n", 10000000)) return fail("memory/subst: cannot write the file");
    PtyRun run(g_binary, kCols, kRows, false, path);
    if (!run.WaitFor(kFirstPaint, 60)) return fail("memory/subst: no first paint");
    run.Mark();
    run.Send(":%s/e/E/g\r");
    if (!run.WaitFor("substitutions on", 300)) return fail("memory/subst: :%s never finished");
    run.Mark();
    run.Send("u");
    if (!run.WaitFor("before #1", 300)) return fail("memory/subst: u said something else: " + run.SinceMark());
    run.Mark();
    run.Send(":w " + back + "\r");
    if (!run.WaitFor("bytes written", 300)) return fail("memory/subst: the undone text was not written");
    run.Send(":q!\r");
    const ChildResult r = run.WaitExit(300);
    if (!cleanExit(r, "memory/subst")) return;
    result("memory/subst/size", static_cast<double>(std::filesystem::file_size(path)), "B");
    result("memory/subst/peak_rss", static_cast<double>(r.maxRssKiB) * 1024.0, "B");
    result("memory/subst/undone", sameBytes(path, back) ? 1 : 0, "");
    ::unlink(path.c_str());
    ::unlink(back.c_str());
  }

  if (wanted("memory/long_line")) {
    std::fprintf(stderr, "e2e: a…esc on a line of 100 MB\n");
    const std::string path = dir + "/line.txt";
    const std::int64_t bytes = 100 << 20;
    if (!writeLines(path, std::string(static_cast<std::size_t>(bytes), 'x') + "\n", 1))
      return fail("memory/long_line: cannot write the file");
    PtyRun run(g_binary, kCols, kRows, false, path);
    if (!run.WaitFor(kFirstPaint, 60)) return fail("memory/long_line: no first paint");
    run.Mark();
    run.Send("$atail\x1b:b");
    if (!run.WaitFor(":b", 120)) return fail("memory/long_line: the edit never showed");
    run.Send("\x1b:q!\r");
    const ChildResult r = run.WaitExit(120);
    if (!cleanExit(r, "memory/long_line")) return;
    result("memory/long_line/size", static_cast<double>(bytes), "B");
    result("memory/long_line/peak_rss", static_cast<double>(r.maxRssKiB) * 1024.0, "B");
    ::unlink(path.c_str());
  }

  if (wanted("memory/insert")) {
    std::fprintf(stderr, "e2e: 10 MB typed in one insert, and in short ones\n");
    // Lines of 1,000 characters: typed as one insert (enter between them),
    // and as one o…esc per line.
    const std::string line(1000, 'a');
    constexpr int kLines = 10000;
    std::int64_t peak[2] = {0, 0};
    for (int shortOnes = 0; shortOnes < 2; ++shortOnes) {
      PtyRun run(g_binary, kCols, kRows, true);
      if (!run.WaitFor(kFirstPaint, 60)) return fail("memory/insert: no first paint");
      std::string keys = shortOnes ? "" : "i";
      for (int i = 0; i < kLines; ++i) keys += shortOnes ? "o" + line + "\x1b" : line + "\r";
      if (!shortOnes) keys += "\x1b";
      run.Send(keys);
      run.Mark();
      run.Send(":b");
      if (!run.WaitFor(":b", 300)) return fail("memory/insert: the typing never ended");
      run.Send("\x1b:q!\r");
      const ChildResult r = run.WaitExit(120);
      if (!cleanExit(r, "memory/insert")) return;
      peak[shortOnes] = r.maxRssKiB;
    }
    result("memory/insert/typed", static_cast<double>(kLines) * 1001, "B");
    result("memory/insert/one_peak_rss", static_cast<double>(peak[0]) * 1024.0, "B");
    result("memory/insert/short_peak_rss", static_cast<double>(peak[1]) * 1024.0, "B");
  }
}

// ---- the journal of unsaved changes ----------------------------------------

// Where the editors started here keep their journals (XDG_STATE_HOME).
std::string g_stateHome;

// The size of the one journal in the state folder (0 when there is none).
std::int64_t journalBytes() {
  std::error_code ec;
  std::int64_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(g_stateHome + "/vell", ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".journal") continue;
    total += static_cast<std::int64_t>(e.file_size(ec));
  }
  return total;
}

// Typing into a file buffer with the journal on; the large operations on a
// 1,000,000-line file and the records they cost; and how long keys wait
// while the 10,000,000-line file's snapshot is written.
void journal() {
  if (!wanted("journal/typing") && !wanted("journal/dd") && !wanted("journal/yy_p") && !wanted("journal/subst") &&
      !wanted("journal/snapshot")) {
    return;
  }
  std::string dir = (std::filesystem::temp_directory_path() / "vell-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return fail("journal: no temporary folder");
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};

  if (wanted("journal/typing")) {
    std::fprintf(stderr, "e2e: typing into a file with the journal on\n");
    constexpr int kChars = 100000;
    constexpr int kWidth = 80;
    std::string keys = "i";
    for (int i = 0; i < kChars; ++i) {
      keys += static_cast<char>('a' + i % 26);
      if ((i + 1) % kWidth == 0) keys += '\r';
    }
    const std::string done = std::to_string(kChars / kWidth) + ":0 ";
    PtyRun run(g_binary, kCols, kRows, false, dir + "/typed.txt");
    if (!run.WaitFor(kFirstPaint)) return fail("journal typing: no first paint");
    run.Mark();
    const auto t0 = Clock::now();
    run.Send(keys);
    if (!run.WaitFor(done, 60)) return fail("journal typing: the last key never showed");
    const auto t1 = Clock::now();
    run.WaitQuiet(0.3);
    const std::int64_t bytes = journalBytes();
    run.Send("\x1b:q!\r");
    if (!cleanExit(run.WaitExit(), "journal typing")) return;
    result("journal/typing/keys_per_s", static_cast<double>(keys.size()) / Seconds(t0, t1), "keys/s");
    result("journal/typing/journal_bytes", static_cast<double>(bytes), "B");
    result("journal/typing/typed", static_cast<double>(keys.size()), "B");
    if (journalBytes() != 0) fail("journal typing: :q! left the journal");
  }

  const std::string path = dir + "/lines.txt";
  const struct {
    const char* name;
    const char* setup;
    const char* keys;
  } ops[] = {
      {"dd", "", "1000000dd"},
      {"yy_p", "", "yy1000000p"},
      // After another change, so the undo does not come back to the file's
      // text (which has no journal).
      {"dd_undo", "x1000000dd", "u"},
      {"yy_p_undo", "xyy1000000p", "u"},
      // Every line of the file edited in place: the journal's record is
      // the text itself.
      {"subst", "", ":%s/fox/cat/g\r"},
  };
  bool generated = false;
  for (const auto& op : ops) {
    if (!wanted(std::string("journal/") + op.name)) continue;
    if (!generated && !generateFile(path, 1000000)) return fail("journal: cannot write the file");
    generated = true;
    std::fprintf(stderr, "e2e: %s on a 1,000,000-line file with the journal on\n", op.name);
    std::vector<double> times, records;
    for (int rep = 0; rep < 3; ++rep) {
      PtyRun run(g_binary, kCols, kRows, false, path);
      if (!run.WaitFor(kFirstPaint, 60)) return fail(std::string("journal ") + op.name + ": no first paint");
      run.Mark();
      run.Send(std::string(op.setup) + ":a");
      if (!run.WaitFor("\x1b[24;1H:a", 60)) return fail(std::string("journal ") + op.name + ": no setup");
      run.WaitQuiet(0.3);
      const std::int64_t before = journalBytes();
      run.Mark();
      const auto t0 = Clock::now();
      run.Send(std::string("\x7f\r") + op.keys + ":b");
      if (!run.WaitFor("\x1b[24;1H:b", 60)) return fail(std::string("journal ") + op.name + ": not done");
      times.push_back(Seconds(t0, Clock::now()));
      run.WaitQuiet(0.3);
      records.push_back(static_cast<double>(journalBytes() - before));
      run.Send("\x7fq!\r");
      if (!cleanExit(run.WaitExit(), std::string("journal ") + op.name)) return;
    }
    result(std::string("journal/") + op.name + "/op", median(times), "s");
    result(std::string("journal/") + op.name + "/record_bytes", *std::max_element(records.begin(), records.end()),
           "B");
  }
  if (generated) ::unlink(path.c_str());

  if (wanted("journal/snapshot")) {
    std::fprintf(stderr, "e2e: keys while the 10,000,000-line file's snapshot is written\n");
    if (!generateFile(path, 10000000)) return fail("journal snapshot: cannot write the file");
    PtyRun run(g_binary, kCols, kRows, false, path);
    if (!run.WaitFor(kFirstPaint, 60)) return fail("journal snapshot: no first paint");
    run.WaitQuiet(0.1);
    run.Mark();
    run.Send("x");  // the first unsaved change: the snapshot follows in a few seconds
    if (!run.WaitFor("[+]")) return fail("journal snapshot: no change");
    // For eight seconds, every 20 ms: j, then : and a number of its own (so
    // the command line's row always changes), timed from the keys to that
    // row on screen; backspaces and enter close the command line again.
    double worst = 0;
    int keys = 0;
    const auto end = Clock::now() + std::chrono::seconds(8);
    for (int i = 0; Clock::now() < end; ++i) {
      const std::string n = std::to_string(i);
      run.Mark();
      const auto k0 = Clock::now();
      run.Send("j:" + n);
      if (!run.WaitFor("\x1b[24;1H:" + n)) {
        std::string seen;
        for (char c : run.SinceMark()) seen += c == '\x1b' ? std::string("<esc>") : std::string(1, c);
        return fail("journal snapshot: a key never showed (after " + std::to_string(keys) + " keys): " + seen);
      }
      worst = std::max(worst, Seconds(k0, Clock::now()));
      keys += 2 + static_cast<int>(n.size());
      run.Send(std::string(n.size(), '\x7f') + "\r");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.WaitQuiet(0.5);
    const std::int64_t bytes = journalBytes();
    run.Send(":q!\r");
    if (!cleanExit(run.WaitExit(), "journal snapshot")) return;
    ::unlink(path.c_str());
    result("journal/snapshot/worst_key", worst, "s");
    result("journal/snapshot/keys", keys, "keys");
    result("journal/snapshot/journal_bytes", static_cast<double>(bytes), "B");
    result("journal/snapshot/file_bytes", 10000000.0 * 44, "B");
  }
}

}  // namespace


// ---- syntax highlighting ------------------------------------------------------

// A C text of n lines: functions with declarations, loops, strings and
// comments, as a header or a source file has them.
std::string cText(std::int64_t lines) {
  std::string t;
  for (std::int64_t i = 0; static_cast<std::int64_t>(std::count(t.begin(), t.end(), '\n')) < lines; ++i) {
    t += "/* item " + std::to_string(i) + ": the quick brown fox */\n";
    t += "static int item_" + std::to_string(i) + "(const char *name, int count) {\n";
    t += "  for (int k = 0; k < count; ++k) printf(\"%s %d\\n\", name, k);\n";
    t += "  return count > 10 ? MAX_ITEMS : 0;  // the limit\n";
    t += "}\n";
  }
  return t;
}

bool writeText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// The keyword colour as a terminal of 256 colours gets it: the first
// coloured paint has it.
constexpr const char* kKeywordColor = "38;5;177m";

void syntax() {
  if (!wanted("syntax") && !g_only.starts_with("syntax")) return;
  std::string dir = (std::filesystem::temp_directory_path() / "vell-bench-syntax-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return fail("syntax: no temporary folder");
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};

  // First paint of a 12,000-line header, as C and as plain text.
  if (wanted("syntax/first_paint")) {
    std::fprintf(stderr, "e2e: syntax: first paint of a 12,000-line header\n");
    const std::string text = cText(12000);
    const std::string c = dir + "/big.h", plain = dir + "/big.txt";
    if (!writeText(c, text) || !writeText(plain, text)) return fail("syntax: cannot write the header");
    std::vector<double> withSyntax, without, coloured;
    for (int rep = 0; rep < 10; ++rep) {
      for (const bool on : {true, false}) {
        PtyRun run(g_binary, kCols, kRows, false, on ? c : plain);
        if (!run.WaitFor(kFirstPaint, 20)) return fail("syntax: no first paint");
        (on ? withSyntax : without).push_back(Seconds(run.Started(), Clock::now()));
        if (on) {
          if (!run.WaitFor(kKeywordColor, 20)) return fail("syntax: the header never got its colours");
          coloured.push_back(Seconds(run.Started(), Clock::now()));
        }
        run.Send(":q\r");
        if (!cleanExit(run.WaitExit(), "syntax first paint")) return;
      }
    }
    result("syntax/header_first_paint", median(withSyntax), "s");
    result("syntax/header_first_paint_plain", median(without), "s");
    result("syntax/header_coloured", median(coloured), "s");
  }

  // Typing at full speed into a 10,000-line C file: each key sent once the
  // one before it shows; the longest wait.
  if (wanted("syntax/key_wait")) {
    std::fprintf(stderr, "e2e: syntax: key waits in a 10,000-line C file\n");
    // The same keys into the same text as plain text: what the machine
    // and the rest of the editor cost a key, without the parser.
    for (const bool on : {true, false}) {
      const std::string path = dir + (on ? "/typing.c" : "/typing.txt");
      if (!writeText(path, cText(10000))) return fail("syntax: cannot write the C file");
      PtyRun run(g_binary, kCols, kRows, false, path);
      if (!run.WaitFor(kFirstPaint, 20)) return fail("syntax: no first paint");
      run.Send("5000Gi");
      if (!run.WaitFor("INSERT", 20)) return fail("syntax: no insert mode");
      run.WaitQuiet(0.3);
      double longest = 0;
      std::vector<double> waits;
      const std::string typed = "if (x) { y = \"z\"; } /* w */ ";
      for (int k = 0; k < 600; ++k) {
        const char ch = typed[static_cast<std::size_t>(k) % typed.size()];
        run.Mark();
        const auto t0 = Clock::now();
        run.Send(std::string(1, ch));
        const std::string col = "4999:" + std::to_string(k + 1) + " ";
        if (!run.WaitFor(col, 10)) return fail("syntax: a key never showed");
        const double w = Seconds(t0, Clock::now());
        waits.push_back(w);
        longest = std::max(longest, w);
      }
      run.Send("\x1b:q!\r");
      if (!cleanExit(run.WaitExit(), "syntax typing")) return;
      std::sort(waits.begin(), waits.end());
      const std::string suffix = on ? "" : "_plain";
      result("syntax/key_wait_max" + suffix, longest, "s");
      result("syntax/key_wait_median" + suffix, median(waits), "s");
      result("syntax/key_wait_p99" + suffix, waits[waits.size() * 99 / 100], "s");
    }
  }

  // Throughput: 100,000 characters typed into a new C file and a new text
  // file.
  if (wanted("syntax/typing")) {
    std::fprintf(stderr, "e2e: syntax: typing throughput\n");
    constexpr int kChars = 100000;
    std::string keys = "i";
    for (int i = 0; i < kChars; ++i) {
      keys += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
      if ((i + 1) % 80 == 0) keys += '\r';
    }
    const std::string done = std::to_string(kChars / 80) + ":0 ";
    for (const bool on : {true, false}) {
      PtyRun run(g_binary, kCols, kRows, false, dir + (on ? "/new.c" : "/new.txt"));
      if (!run.WaitFor(kFirstPaint, 20)) return fail("syntax: no first paint");
      run.Mark();
      const auto t0 = Clock::now();
      run.Send(keys);
      if (!run.WaitFor(done, 60)) return fail("syntax: the last key never showed");
      const auto t1 = Clock::now();
      run.Send("\x1b:q!\r");
      if (!cleanExit(run.WaitExit(), "syntax throughput")) return;
      result(on ? "syntax/typing_keys_per_s" : "syntax/typing_keys_per_s_plain",
             static_cast<double>(keys.size()) / Seconds(t0, t1), "keys/s");
    }
  }

  // A generated 4 MB C file with one initializer of 50,000 lines, scrolled
  // page by page once its colours are there; and the peak memory of a
  // 10 MB C file, with highlighting and as plain text.
  if (wanted("syntax/table")) {
    std::fprintf(stderr, "e2e: syntax: a 50,000-line initializer\n");
    std::string t = "/* a table */\nstatic const int table[] = {\n";
    for (int i = 0; i < 50000; ++i) {
      t += "  " + std::to_string(i) + ", " + std::to_string(i * 7) + ", 0x" + std::to_string(i % 100) +
           ", /* entry */ " + std::to_string(i % 13) + ", \"s\",\n";
    }
    while (t.size() < 4000000) t += "  1, 2, 3, 4, 5, 6, 7, 8, 9,\n";
    t += "};\nint main(void) { return table[0]; }\n";
    const std::string path = dir + "/table.c";
    if (!writeText(path, t)) return fail("syntax: cannot write the table");
    PtyRun run(g_binary, kCols, kRows, false, path);
    if (!run.WaitFor(kFirstPaint, 20)) return fail("syntax: no first paint");
    if (!run.WaitFor("38;5;", 30)) return fail("syntax: the table never got its colours");
    run.WaitQuiet(0.5, 60);
    double longest = 0;
    int pages = 0;
    for (; pages < 200; ++pages) {
      run.Mark();
      const auto t0 = Clock::now();
      run.Send("\x06");  // ctrl+f
      if (!run.WaitQuiet(0.02, 10)) break;
      longest = std::max(longest, Seconds(t0, Clock::now()) - 0.02);
    }
    run.Send(":q\r");
    if (!cleanExit(run.WaitExit(), "syntax table")) return;
    result("syntax/table_page_max", longest, "s");
    result("syntax/table_pages", pages, "pages");
  }
  if (wanted("syntax/ten_mb")) {
    std::fprintf(stderr, "e2e: syntax: the memory of a 10 MB C file\n");
    std::string t = cText(1);
    const std::string unit = cText(1000);
    while (t.size() < 10 * 1000 * 1000) t += unit;
    const std::string c = dir + "/ten.c", plain = dir + "/ten.txt";
    if (!writeText(c, t) || !writeText(plain, t)) return fail("syntax: cannot write the 10 MB file");
    for (const bool on : {true, false}) {
      PtyRun run(g_binary, kCols, kRows, false, on ? c : plain);
      if (!run.WaitFor(kFirstPaint, 20)) return fail("syntax: no first paint");
      if (on && !run.WaitFor(kKeywordColor, 30)) return fail("syntax: the 10 MB file never got its colours");
      run.WaitQuiet(1.0, 60);
      run.Send("G");
      run.WaitQuiet(0.5, 60);
      run.Send(":q\r");
      const ChildResult r = run.WaitExit();
      if (!cleanExit(r, "syntax memory")) return;
      result(on ? "syntax/ten_mb_rss" : "syntax/ten_mb_rss_plain", static_cast<double>(r.maxRssKiB) * 1024, "B");
    }
    result("syntax/ten_mb_size", static_cast<double>(t.size()), "B");
  }
}

int main(int argc, char** argv) {
  // The editors' journals go to a folder of the benchmark's own, never
  // into the home of whoever runs it (the launcher passes the environment
  // on). Made before anything else is allocated: see StartLauncher.
  char stateHome[] = "/tmp/vell-bench-state-XXXXXX";
  if (::mkdtemp(stateHome) == nullptr) return 1;
  ::setenv("XDG_STATE_HOME", stateHome, 1);
  // Nor do they run that user's config file: this folder holds none.
  ::setenv("XDG_CONFIG_HOME", (std::string(stateHome) + "/no-config").c_str(), 1);
  vell::bench::StartLauncher();
  g_stateHome = stateHome;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.starts_with("--only=")) {
      g_only = a.substr(7);
    } else {
      g_binary = a;
    }
  }
  try {
    startup();
    typing();
    bytesPerKey();
    millionLineOps();
    millionLineSearch();
    files();
    scriptFiles();
    memory();
    journal();
    syntax();
  } catch (const std::exception& e) {
    fail(e.what());
  }
  vell::bench::StopLauncher();
  std::error_code ec;
  std::filesystem::remove_all(g_stateHome, ec);
  return g_failures == 0 ? 0 : 1;
}
