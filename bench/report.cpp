// Prints the one benchmark table: the micro-benchmarks' results (lines
// "name<TAB>ns per iteration") and the end-to-end results (lines
// "name<TAB>value<TAB>unit"), each measurement with its target and whether
// this run met it.
//
//   vell_bench_report MICRO.tsv E2E.tsv
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Turns two files of results into a Markdown table and a closing tally of targets met. `main`
// loads both files into the two maps, prints the machine line and the table head, then lets
// `microRows` and `e2eRows` print the body, the latter calling the four remaining groups of rows
// at its end. Each group looks its values up with `get`, which notes absent names in `g_missing`,
// and prints through `row` or `missingRow`, which keep `g_checks` and `g_unmet`. The maps must
// therefore be filled before the first row, and the tally comes last.
std::map<std::string, double> g_micro;  // ns per iteration
std::map<std::string, double> g_e2e;
// Names that `get` looked up in vain, in the order of the lookups. A name asked for by two rows,
// such as `macro/played/1000000`, is listed twice.
std::vector<std::string> g_missing;
// Counts the rows that have a verdict. Rows printed for information only leave it alone, so it can
// be smaller than the number of rows in the table.
int g_checks = 0;
int g_unmet = 0;

// False only when the file can't be opened: an empty file loads as no results, and its
// measurements then show up as missing. When a name occurs twice, the later number replaces the
// earlier one.
bool load(const char* path, std::map<std::string, double>& into) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, value;
    // A line without a second field, such as a blank one, is skipped. Fields after the second,
    // such as the unit, are never read.
    if (!std::getline(fields, name, '\t') || !std::getline(fields, value, '\t')) continue;
    try {
      // `std::stod` runs before `into[name]` makes an entry, so a value that is no number leaves
      // no entry behind. Otherwise a failed measurement would be found by `get` as 0 and could
      // pass a "less than" target.
      into[name] = std::stod(value);
    } catch (...) {
      // "error" in place of a value: the measurement failed; left missing.
    }
  }
  return true;
}

// Looking a value up has a side effect: an absent name goes into `g_missing` and so into the
// closing line, even when the caller treats the value as optional and still prints its row.
std::optional<double> get(const std::map<std::string, double>& from, const std::string& name) {
  auto it = from.find(name);
  if (it == from.end()) {
    g_missing.push_back(name);
    return std::nullopt;
  }
  return it->second;
}

// `format` must take exactly one double. The result is cut at 63 bytes, and signs such as × or ≤
// take more than one byte each, so this is for single numbers, not for labels.
std::string printf1(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// A duration given in nanoseconds, in the unit that suits it.
std::string duration(double ns) {
  // The unit is chosen before rounding: 1500 gives "1.5 µs", while 999.7 gives "1000 ns". A
  // negative duration, possible where a caller passes a difference, also ends here and prints as
  // whole nanoseconds whatever its size.
  if (ns < 1e3) return printf1("%.0f ns", ns);
  if (ns < 1e6) return printf1("%.1f µs", ns / 1e3);
  if (ns < 1e9) return printf1("%.2f ms", ns / 1e6);
  return printf1("%.3f s", ns / 1e9);
}

// An integer with thousands separators.
std::string count(double v) {
  std::string digits = printf1("%.0f", v);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<std::size_t>(i)];
    // A comma follows a digit when the number of digits still to come is a multiple of three, but
    // not the last digit. For 1234567 that is after the 1 (six left) and the 4 (three left),
    // giving 1,234,567. The test for the minus sign keeps -123456 from becoming -,123,456.
    if ((n - i - 1) % 3 == 0 && i != n - 1 && digits[static_cast<std::size_t>(i)] != '-') out += ',';
  }
  return out;
}

// `met` decides whether the row counts: true or false adds to the tally, while `nullopt` prints a
// dash and leaves the counters alone. The texts go into the table unescaped, so a bare | in one of
// them would split its cell.
void row(const std::string& what, const std::string& value, const std::string& target,
         std::optional<bool> met) {
  std::string status = "—";
  if (met.has_value()) {
    ++g_checks;
    if (!*met) ++g_unmet;
    status = *met ? "met" : "**not met**";
  }
  std::printf("| %s | %s | %s | %s |\n", what.c_str(), value.c_str(), target.c_str(), status.c_str());
}

// A result that is absent counts as a target not met, so a benchmark that failed or did not run
// can't improve the tally by dropping out of it.
void missingRow(const std::string& what, const std::string& target) {
  ++g_checks;
  ++g_unmet;
  std::printf("| %s | missing | %s | **not met** |\n", what.c_str(), target.c_str());
}

// Large against small, from the micro-benchmarks.
void ratioRow(const std::string& what, const std::string& large, const std::string& small,
              double limit) {
  // Both lookups are made before either is tested, so that when both results are absent both names
  // reach `g_missing`.
  const auto l = get(g_micro, large);
  const auto s = get(g_micro, small);
  const std::string target = "≤ " + printf1("%g", limit) + "×";
  // A time of zero for the small case can't be divided by, so it is reported like an absent
  // result, though its name does not appear in the list of missing ones.
  if (!l || !s || *s <= 0) return missingRow(what, target);
  const double r = *l / *s;
  // The verdict uses the unrounded ratio: with a limit of 2, 300 ns against 200 ns shows "1.50×"
  // and is met, while a ratio of 2.004 shows "2.00×" and is not.
  row(what, printf1("%.2f×", r) + " (" + duration(*l) + " vs " + duration(*s) + ")", target, r <= limit);
}

std::string machine() {
  std::string cpu = "unknown CPU";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    // The file repeats this line for each logical processor, so the first one is enough. The name
    // starts two characters after the colon, past the colon itself and a space.
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  std::string mem = "unknown memory";
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    if (line.rfind("MemTotal:", 0) == 0) {
      // "MemTotal:" is nine characters long. `std::stod` skips the blanks after it and stops at
      // the unit, and the number is in KiB, so 16777216 becomes 16.0 GiB.
      const double kib = std::stod(line.substr(9));
      mem = printf1("%.1f GiB", kib / (1024.0 * 1024.0));
      break;
    }
  }
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return std::to_string(cores) + " cores (nproc), " + cpu + ", " + mem + " of memory";
}

// An operation measured in both files or in one. `id` is a part of the result names, such as
// `op/dd/1000000` or `million/dd/op`, and has to match them exactly; `label` is only the text of
// the row.
struct Op {
  const char* id;
  const char* label;
};

// Shared by `microRows` and `e2eRows`: an entry added here asks for results in both files, and
// each table part prints a missing row until it has them. `e2eRows` also picks a tighter limit by
// the id `yy_p`.
const std::vector<Op> kOps = {
    {"dd", "1000000dd"},
    {"yy_p", "yy then 1000000p"},
    {"ggVGd", "ggVGd (visual line d of everything)"},
    {"G_dgg", "G then dgg"},
    {"o_x_esc", "1000000o x esc (insert repeat)"},
    {"yy_P", "yy then 1000000P"},
};

// End-to-end only: undo and redo of 1000000dd.
const std::vector<Op> kUndoOps = {
    {"dd_undo", "u after 1000000dd"},
    {"dd_redo", "ctrl+r after 1000000dd u"},
};

// Syntax highlighting: the first paint, typing, a reparse, a large
// initializer, the memory of a 10 MB file.
void syntaxRows() {
  // The row needs all three values, although `on` is only shown and takes no part in the verdict.
  const auto on = get(g_e2e, "syntax/header_first_paint");
  const auto off = get(g_e2e, "syntax/header_first_paint_plain");
  const auto coloured = get(g_e2e, "syntax/header_coloured");
  if (on && off && coloured) {
    // The paint that shows the colours counts, not an earlier plain one.
    const double extra = *coloured - *off;
    row("a C header of 12,000 lines: first paint with its colours, more than the first paint as plain text",
        duration(extra * 1e9) + " (" + duration(*coloured * 1e9) + " vs " + duration(*off * 1e9) +
            "; its first paint at " + duration(*on * 1e9) + ")",
        "≤ 30 ms", extra <= 0.03);
  } else {
    missingRow("a C header of 12,000 lines: first paint with highlighting", "≤ 30 ms");
  }
  // Only the longest wait is judged and required. The median, the percentile and the plain-text
  // figures are added to the text when they exist; when they don't, the row is still printed and
  // their names go to the list of missing results.
  if (const auto w = get(g_e2e, "syntax/key_wait_max")) {
    const auto med = get(g_e2e, "syntax/key_wait_median");
    const auto p99 = get(g_e2e, "syntax/key_wait_p99");
    const auto plain = get(g_e2e, "syntax/key_wait_max_plain");
    const auto plainP99 = get(g_e2e, "syntax/key_wait_p99_plain");
    std::string more;
    if (med) more += "median " + duration(*med * 1e9);
    if (p99) more += ", 99th percentile " + duration(*p99 * 1e9);
    if (plain) {
      more += "; the same text as plain text: longest " + duration(*plain * 1e9) +
              (plainP99 ? ", 99th percentile " + duration(*plainP99 * 1e9) : std::string());
    }
    row("typing at full speed into a 10,000-line C file: the longest wait of a key (600 keys)",
        duration(*w * 1e9) + (more.empty() ? std::string() : " (" + more + ")"), "≤ 5 ms", *w <= 0.005);
  } else {
    missingRow("typing into a 10,000-line C file: the longest wait of a key", "≤ 5 ms");
  }
  const auto typedOn = get(g_e2e, "syntax/typing_keys_per_s");
  const auto typedOff = get(g_e2e, "syntax/typing_keys_per_s_plain");
  // Here a larger value is better, so the test is the other way round from the ratios of times:
  // 300,000 keys/s against 500,000 is 0.60× and meets the target of at least 0.5×.
  if (typedOn && typedOff && *typedOff > 0) {
    const double r = *typedOn / *typedOff;
    row("typing 100,000 characters into a new C file against a new text file",
        printf1("%.2f×", r) + " (" + count(*typedOn) + " vs " + count(*typedOff) + " keys/s)", "≥ 0.5×", r >= 0.5);
  } else {
    missingRow("typing throughput with highlighting", "≥ 0.5×");
  }
  // The fixed `true` counts this row as met whatever the time, as its target is where the work
  // happens and not how long it takes. Without a result there is no row at all, only the name in
  // the closing line; the next row works the same way.
  if (const auto t = get(g_micro, "syntax/reparse_one_char/100000")) {
    row("the reparse after one character in a C file of 100,000 lines (3.7 MB) with its whole tree kept, in "
        "slices of at most 1 ms between keys",
        duration(*t), "off the key path", true);
  }
  if (const auto t = get(g_micro, "syntax/reparse_one_char_region/100000")) {
    row("the same reparse as vell does it (past 1 MB only a region around the rows shown is parsed)", duration(*t),
        "off the key path", true);
  }
  if (const auto p = get(g_e2e, "syntax/table_page_max")) {
    const auto pages = get(g_e2e, "syntax/table_pages");
    row("a 4 MB C file with one 50,000-line initializer: the slowest page of ctrl+f",
        duration(*p * 1e9) + (pages ? " (over " + count(*pages) + " pages)" : std::string()), "≤ 10 ms",
        *p <= 0.01);
  } else {
    missingRow("a 4 MB C file with a 50,000-line initializer: pages", "≤ 10 ms");
  }
  const auto rss = get(g_e2e, "syntax/ten_mb_rss");
  const auto plain = get(g_e2e, "syntax/ten_mb_rss_plain");
  const auto size = get(g_e2e, "syntax/ten_mb_size");
  // Sizes are in bytes, and 1048576 turns them into MiB. The tree's share is the difference
  // between the two runs over the file's size: 45 MB against 15 MB for a file of 10 MB is 3.0×,
  // and the 45 MB are within the limit of 50 MB.
  if (rss && plain && size && *size > 0) {
    row("a 10 MB C file: peak resident memory with highlighting (as plain text)",
        printf1("%.1f MiB", *rss / 1048576) + " (" + printf1("%.1f MiB", *plain / 1048576) + "; the parse tree " +
            printf1("%.1f", (*rss - *plain) / *size) + "× the file)",
        "≤ 5× the file", *rss <= 5 * *size);
  } else {
    missingRow("a 10 MB C file: peak memory with highlighting", "≤ 5× the file");
  }
}

void microRows() {
  // The limit of 2 for 10,000 times as many lines is there to show that the cost of a key does not
  // grow with the buffer. The names are made from the key, as in `key/ctrl+d/1000000`.
  for (const char* key : {"j", "k", "w", "G", "ctrl+d"}) {
    const std::string k = key;
    ratioRow("`Handle` + `View` for " + k + ": 1,000,000 vs 100 lines", "key/" + k + "/1000000",
             "key/" + k + "/100", 2);
  }
  ratioRow("j and its repaint: four windows vs one (10,000 lines, 80x24)", "windows/4", "windows/1", 2);
  ratioRow("ctrl+f and its repaint over 10,000 lines of 2,000 characters: wrap on vs off", "wrap/page/10000/on",
           "wrap/page/10000/off", 2);
  ratioRow("G and its repaint with wrap: 1,000,000 vs 100 lines", "wrap/G/1000000/on", "wrap/G/100/on", 2);
  ratioRow("G and its repaint on 1,000,000 lines: wrap on vs off", "wrap/G/1000000/on", "wrap/G/1000000/off", 2);
  ratioRow("$ and its repaint on a line of 100 MB: wrap on vs off", "wrap/end/1/on", "wrap/end/1/off", 2);
  // These operations touch each line they count, so time may grow with the lines: ten times as
  // many lines may take up to 12 times as long, which is linear growth with a fifth to spare.
  for (const auto& op : kOps) {
    const std::string id = op.id;
    ratioRow(std::string(op.label) + ": 1,000,000 vs 100,000 lines (count = lines)",
             "op/" + id + "/1000000", "op/" + id + "/100000", 12);
  }
  ratioRow("counted insert of \"hello \": 100,000 vs 10,000 repetitions", "insert_repeat/100000",
           "insert_repeat/10000", 12);
  ratioRow("1000@a of a five-key macro (A! esc j 0): 1,000,000 vs 100,000 lines",
           "macro/played/1000000", "macro/played/100000", 2);
  // Uses the same replay time as the row above, now against typed keys at the same number of
  // lines.
  ratioRow("1000@a vs its 5,000 keys through `Update` with no `View`: 1,000,000 lines",
           "macro/played/1000000", "macro/typed/1000000", 2);
  // The search operations of the end-to-end table, in the model alone
  // (no terminal), for finding where their time goes.
  const std::pair<const char*, const char*> searches[] = {
      {"search/miss/1000000", "/zzz enter (no match) in the model, 1,000,000 lines of 44 bytes"},
      {"search/subst/1000000", ":%s/fox/cat/g in the model, 1,000,000 lines of 44 bytes"},
      {"search/global_d/1000000", ":g/x/d in the model, 1,000,000 lines of 44 bytes"},
  };
  // No target and no verdict, so these rows stay out of the tally; an absent result drops the row
  // and is only named at the end.
  for (const auto& [name, label] : searches) {
    if (const auto t = get(g_micro, name)) row(label, duration(*t), "", std::nullopt);
  }
  ratioRow("a pattern as users of modal editors write it (\\(fox\\|cat\\)\\s\\+...), translated, vs the same "
           "for RE2 alone: matching 1,000,000 lines",
           "pattern/translated", "pattern/re2", 1.1);
  // Characters of many scripts against plain ASCII, 1,000,000 lines each.
  const std::pair<const char*, const char*> scripts[] = {
      {"open", "building the buffer and the first screen"},
      {"w_count", "99999999w over the whole buffer"},
      {"b_count", "99999999b over the whole buffer"},
      {"x_repeat", "x then j, 2,000 times, a screen after each key"},
      {"subst", ":%s/fox/cat/g"},
  };
  for (const auto& [id, label] : scripts) {
    ratioRow(std::string(label) + ": 1,000,000 lines of mixed scripts vs of ASCII",
             std::string("script/") + id + "/mixed", std::string("script/") + id + "/ascii", 2);
  }
}

// Files of 44-byte lines, generated and in the page cache.
void fileRows() {
  const std::string big = "a file of 10,000,000 lines (445 MB)";
  // Ten opens each: the median, and the worst, which must meet the target
  // too (a stall in one open of ten is what a user meets).
  const std::pair<const char*, const char*> kinds[] = {{"", "median of 10"}, {"_worst", "worst of 10"}};
  for (const auto& [suffix, which] : kinds) {
    const std::string label = big + ": start to first paint, " + which;
    if (const auto t = get(g_e2e, std::string("files/file_10m/first_paint") + suffix)) {
      row(label, duration(*t * 1e9), "≤ 0.3 s", *t <= 0.3);
    } else {
      missingRow(label, "≤ 0.3 s");
    }
  }
  for (const auto& [suffix, which] : kinds) {
    const std::string label = big + ": G, to the last line painted, " + which;
    if (const auto t = get(g_e2e, std::string("files/file_10m/G") + suffix)) {
      row(label, duration(*t * 1e9), "≤ 10 ms", *t <= 0.01);
    } else {
      missingRow(label, "≤ 10 ms");
    }
  }
  const auto rss = get(g_e2e, "files/file_10m/peak_rss");
  const auto size = get(g_e2e, "files/file_10m/size");
  if (rss && size) {
    row(big + ": peak resident memory", printf1("%.1f MiB", *rss / 1048576) + " (" +
        printf1("%.3f", *rss / *size) + "× the file)", "≤ 1.15× the file", *rss <= 1.15 * *size);
  } else {
    missingRow(big + ": peak resident memory", "≤ 1.15× the file");
  }
  const auto w = get(g_e2e, "files/file_10m/write");
  const auto sync = get(g_e2e, "files/file_10m/fsync");
  if (w && sync) {
    // The limit moves with the disk of the machine: with an fsync measured at 0.4 s, the write may
    // take up to 1.0 s. That is why the row can't be judged without the fsync result.
    row(big + ": `:w` unchanged, to the message", duration(*w * 1e9) + " (an fsync of that size here: " +
        duration(*sync * 1e9) + ")", "≤ 0.6 s + the fsync", *w <= 0.6 + *sync);
  } else {
    missingRow(big + ": `:w`", "≤ 0.6 s + the fsync");
  }
  // The same open of 1,000,000 lines of mixed scripts and of ASCII.
  for (const char* which : {"", "_worst"}) {
    // `*which` is the first character of the suffix, and is 0 only for the empty one, the median.
    const std::string label = std::string("a file of 1,000,000 lines of mixed scripts vs of ASCII: start to first "
                                          "paint, ") + (*which != 0 ? "worst of 10" : "median of 10");
    const auto mixed = get(g_e2e, std::string("scripts/open/mixed") + which);
    const auto ascii = get(g_e2e, std::string("scripts/open/ascii") + which);
    if (mixed && ascii && *ascii > 0) {
      const double r = *mixed / *ascii;
      row(label, printf1("%.2f×", r) + " (" + duration(*mixed * 1e9) + " vs " + duration(*ascii * 1e9) + ")", "≤ 2×",
          r <= 2);
    } else {
      missingRow(label, "≤ 2×");
    }
  }
  if (const auto t = get(g_e2e, "files/file_1m/first_paint")) {
    row("a file of 1,000,000 lines (44 MB): start to first paint", duration(*t * 1e9), "≤ 40 ms",
        *t <= 0.04);
  } else {
    missingRow("a file of 1,000,000 lines: start to first paint", "≤ 40 ms");
  }
}

// The peak memory of large edits, against the text they edit.
void memoryRows() {
  const auto rss = get(g_e2e, "memory/subst/peak_rss");
  const auto size = get(g_e2e, "memory/subst/size");
  const std::string subst = ":%s/e/E/g on every line of a file of 10,000,000 lines";
  // The limit is strict, as its text says: exactly three times the file is not met, unlike the "≤"
  // rows elsewhere.
  if (rss && size) {
    row(subst + " (" + printf1("%.0f MB", *size / 1e6) + "): peak resident memory",
        printf1("%.1f MiB", *rss / 1048576) + " (" + printf1("%.2f", *rss / *size) + "× the file)", "< 3× the file",
        *rss < 3 * *size);
  } else {
    missingRow(subst + ": peak resident memory", "< 3× the file");
  }
  if (const auto undone = get(g_e2e, "memory/subst/undone")) {
    // The result is a flag and not a quantity: 1 means that the text after the undo was the file's
    // own, and other values fail the row.
    row(subst + ", then u: the text written", *undone == 1 ? "the file's own" : "not the file's", "the file's own",
        *undone == 1);
  } else {
    missingRow(subst + ", then u", "the file's own");
  }
  const auto lrss = get(g_e2e, "memory/long_line/peak_rss");
  const auto lsize = get(g_e2e, "memory/long_line/size");
  if (lrss && lsize) {
    row("a…esc at the end of a line of 100 MB: peak resident memory",
        printf1("%.1f MiB", *lrss / 1048576) + " (" + printf1("%.2f", *lrss / *lsize) + "× the line)",
        "< the line + 2× (3× the line)", *lrss < 3 * *lsize);
  } else {
    missingRow("a…esc on a line of 100 MB: peak resident memory", "< 3× the line");
  }
  const auto one = get(g_e2e, "memory/insert/one_peak_rss");
  const auto many = get(g_e2e, "memory/insert/short_peak_rss");
  const auto typed = get(g_e2e, "memory/insert/typed");
  if (one && many && typed) {
    // What the single long insert costs beyond the short ones, per key typed: 60 MB against 50 MB
    // over 10,000,000 keys shows as "+1.0". It can be negative, hence the sign in the format; the
    // verdict compares the two peaks themselves.
    const double perKey = (*one - *many) / *typed;
    row("10 MB typed in one insert against the same in short inserts: peak resident memory",
        printf1("%.1f MiB", *one / 1048576) + " vs " + printf1("%.1f MiB", *many / 1048576) + " (" + printf1("%+.1f", perKey) +
            " B per typed key)",
        "about the text's size (≤ 1.5× the short inserts)", *one <= 1.5 * *many);
  } else {
    missingRow("10 MB typed in one insert: peak resident memory", "≤ 1.5× the short inserts");
  }
}

// The journal of unsaved changes, kept while files are edited.
void journalRows() {
  {
    const auto rate = get(g_e2e, "journal/typing/keys_per_s");
    const auto bytes = get(g_e2e, "journal/typing/journal_bytes");
    const auto typed = get(g_e2e, "journal/typing/typed");
    const std::string what = "typing 100,000 characters into a file with the journal on";
    if (rate) {
      row(what, count(*rate) + " keys/s", "≥ 400,000 keys/s", *rate >= 400000);
    } else {
      missingRow(what, "≥ 400,000 keys/s");
    }
    if (bytes && typed) {
      // The journal must also hold something: without the test for more than 0, a run that wrote
      // no journal would pass the size limit.
      row("the journal after that typing, against the keys typed",
          count(*bytes) + " B for " + count(*typed) + " B (" + printf1("%.2f", *bytes / *typed) + "×)",
          "about the size typed (≤ 2×)", *bytes <= 2 * *typed && *bytes > 0);
    } else {
      missingRow("the journal after typing", "about the size typed (≤ 2×)");
    }
  }
  // Each entry gives two rows, one for the bytes of the records and one for the time. `fewBytes`
  // and `limit` say separately whether each of them is judged; an unjudged row is printed with an
  // empty target.
  struct JournalOp {
    const char* id;
    const char* label;
    double limit;  // the operation's own target, seconds; 0: none
    bool fewBytes = true;  // whether its records have a target: a few bytes
  };
  const JournalOp ops[] = {
      {"dd", "1000000dd", 0.3},
      {"yy_p", "yy then 1000000p", 0.1},
      {"dd_undo", "u after 1000000dd", 0.02},
      {"yy_p_undo", "u after yy then 1000000p", 0},
      {"subst", ":%s/fox/cat/g changing every line", 0, false},
  };
  for (const auto& op : ops) {
    const std::string base = std::string("journal/") + op.id;
    const std::string what = std::string(op.label) + " on a file of 1,000,000 lines with the journal on";
    const auto t = get(g_e2e, base + "/op");
    const auto rec = get(g_e2e, base + "/record_bytes");
    // One missing row stands for both rows of the operation, so the total of targets can differ
    // between a complete run and one with gaps. It counts as not met even for an entry whose
    // records have no target.
    if (!t || !rec) {
      missingRow(what + ": the journal's records", op.fewBytes ? "≤ 4 KB" : "");
      continue;
    }
    if (op.fewBytes) {
      row(what + ": the journal's records", count(*rec) + " B", "≤ 4 KB", *rec <= 4096);
    } else {
      row(what + ": the journal's records", count(*rec) + " B", "", std::nullopt);
    }
    if (op.limit > 0) {
      row(what + ": the operation, end to end", duration(*t * 1e9), "< " + printf1("%g", op.limit) + " s",
          *t < op.limit);
    } else {
      row(what + ": the operation, end to end", duration(*t * 1e9), "", std::nullopt);
    }
  }
  {
    const auto worst = get(g_e2e, "journal/snapshot/worst_key");
    const auto keys = get(g_e2e, "journal/snapshot/keys");
    const auto bytes = get(g_e2e, "journal/snapshot/journal_bytes");
    const auto file = get(g_e2e, "journal/snapshot/file_bytes");
    const std::string what = "the snapshot of the 10,000,000-line file: the longest wait of a key while it is written";
    if (worst && keys && bytes && file) {
      // Only a run whose snapshot was written counts.
      const bool snapshot = *bytes >= *file;
      row(what, duration(*worst * 1e9) + " (over " + count(*keys) + " keys in 8 s; journal " +
          printf1("%.0f MB", *bytes / 1e6) + (snapshot ? ")" : ", no snapshot written)"),
          "≤ 10 ms", snapshot && *worst <= 0.01);
    } else {
      missingRow(what, "≤ 10 ms");
    }
  }
}

void e2eRows() {
  {
    // These values are already in milliseconds, and the memory below in MiB, so they are printed
    // and compared without the factors used for other results.
    const auto total = get(g_e2e, "startup/total");
    const auto paint = get(g_e2e, "startup/first_paint");
    if (total && paint) {
      row("start-up to first paint, then `:q` enter to exit (median of 30)",
          printf1("%.2f ms", *total) + " (first paint at " + printf1("%.2f ms", *paint) + ")", "< 5 ms",
          *total < 5);
    } else {
      missingRow("start-up to first paint and quit", "< 5 ms");
    }
    const auto rss = get(g_e2e, "startup/peak_rss");
    if (rss) {
      row("peak resident memory, start-up and quit", printf1("%.2f MiB", *rss), "< 5 MiB", *rss < 5);
    } else {
      missingRow("peak resident memory, start-up and quit", "< 5 MiB");
    }
  }
  {
    const auto rate = get(g_e2e, "typing/keys_per_s");
    const auto keys = get(g_e2e, "typing/keys");
    // The number of keys only appears in the label, but without it the row counts as missing even
    // if the rate is there.
    if (rate && keys) {
      row("typing 100,000 characters in lines of 80 (" + count(*keys) + " keys with the enters)",
          count(*rate) + " keys/s", "≥ 400,000 keys/s", *rate >= 400000);
    } else {
      missingRow("typing 100,000 characters", "≥ 400,000 keys/s");
    }
    const auto bytes = get(g_e2e, "typing/bytes_total");
    const auto perKey = get(g_e2e, "typing/bytes_per_key");
    if (bytes && perKey) {
      row("bytes written to the terminal in that run, start to exit", count(*bytes) + " B (" +
          printf1("%.3f", *perKey) + " B per key while typing)", "< 100 KB", *bytes < 100000);
    } else {
      missingRow("bytes written while typing", "< 100 KB");
    }
  }
  const std::pair<const char*, const char*> keyBytes[] = {
      {"key_bytes/insert_char", "bytes for one key: a character typed in insert mode"},
      {"key_bytes/j_mid_buffer",
       "bytes for one key: j in the middle of 10,000 different lines (the view scrolls a line)"},
      {"key_bytes/ctrl_d", "bytes for one key: ctrl+d there (half a screen)"},
  };
  for (const auto& [name, label] : keyBytes) {
    if (const auto v = get(g_e2e, name)) row(label, count(*v) + " B", "", std::nullopt);
  }
  // Printed for information. The run that only builds and quits is added when it was measured, as
  // a base to read the totals of the rows below against.
  if (const auto b = get(g_e2e, "million/build")) {
    const auto total = get(g_e2e, "million/none/total");
    row("building 1,000,000 lines with keys (ihello, world esc yy999999p), end to end",
        duration(*b * 1e9) + (total ? " (with nothing more, start to quit " + duration(*total * 1e9) + ")" : ""), "",
        std::nullopt);
  }
  for (const auto& op : kOps) {
    const std::string base = std::string("million/") + op.id;
    // `id` is a `const char*`, so it is made a string first; comparing it directly would compare
    // addresses and not text.
    const double limit = std::string(op.id) == "yy_p" ? 0.1 : 0.3;
    const std::string what = std::string(op.label) + " on 1,000,000 lines, end to end";
    const std::string target = "< " + printf1("%g", limit) + " s";
    const auto t = get(g_e2e, base + "/op");
    const auto total = get(g_e2e, base + "/total");
    // The total is only shown beside the operation's time, yet both must be there. `continue`
    // leaves the other operations to be reported.
    if (!t || !total) {
      missingRow(what, target);
      continue;
    }
    row(what, duration(*t * 1e9) + " (start to quit " + duration(*total * 1e9) + ")", target, *t < limit);
  }
  for (const auto& op : kUndoOps) {
    const std::string base = std::string("million/") + op.id;
    const std::string what = std::string(op.label) + " on 1,000,000 lines, end to end";
    const auto t = get(g_e2e, base + "/op");
    const auto total = get(g_e2e, base + "/total");
    if (!t || !total) {
      missingRow(what, "< 20 ms");
      continue;
    }
    row(what, duration(*t * 1e9) + " (start to quit " + duration(*total * 1e9) + ")", "< 20 ms", *t < 0.02);
  }
  {
    struct SearchOp {
      const char* id;
      const char* label;
      double limit;
    };
    const SearchOp searches[] = {
        {"miss", "a search for a pattern that does not occur (/zzz)", 0.04},
        {"subst", ":%s/fox/cat/g", 0.15},
        {"global_d", ":g/x/d deleting half the lines", 0.2},
        {"sort", ":sort", 1.0},
    };
    for (const auto& op : searches) {
      const std::string base = std::string("search/") + op.id;
      const std::string what = std::string(op.label) + " on 1,000,000 lines of 44 bytes, end to end";
      const std::string target = "< " + printf1("%g", op.limit) + " s";
      const auto t = get(g_e2e, base + "/op");
      if (!t) {
        missingRow(what, target);
        continue;
      }
      row(what, duration(*t * 1e9), target, *t < op.limit);
    }
  }
  {
    const std::string what = ":%!sort on 1,000,000 lines of 44 bytes, end to end, vs sort itself on them";
    const auto t = get(g_e2e, "search/filter_sort/op");
    const auto tool = get(g_e2e, "search/sort_tool");
    // The test for more than 0 is for the ratio shown. The verdict multiplies instead of dividing:
    // 1.5 s against 0.8 s for the tool is within 1.6 s.
    if (t && tool && *tool > 0) {
      row(what, printf1("%.2f×", *t / *tool) + " (" + duration(*t * 1e9) + " vs " + duration(*tool * 1e9) + ")",
          "≤ 2×", *t <= 2 * *tool);
    } else {
      missingRow(what, "≤ 2×");
    }
  }
  {
    // The largest of up to three peaks, in MiB. Starting at -1 tells "none found" from a real
    // value; when only some are there, the row is judged on those and the absent names are still
    // listed at the end.
    double peak = -1;
    for (const char* id : {"yy_p", "o_x_esc", "yy_P"}) {
      if (const auto v = get(g_e2e, std::string("million/") + id + "/peak_rss")) peak = std::max(peak, *v);
    }
    if (peak >= 0) {
      row("peak resident memory with 2,000,000 short lines (yy then 1000000p, o, P)",
          printf1("%.1f MiB", peak), "< 200 MiB", peak < 200);
    } else {
      missingRow("peak resident memory with 2,000,000 lines", "< 200 MiB");
    }
  }
  {
    const auto t = get(g_e2e, "million/yy_p/dump");
    const auto bytes = get(g_e2e, "million/yy_p/dump_bytes");
    if (t && bytes) {
      row("dump of the 2,000,000-line buffer at quit, `:q` enter to end of output (to a pipe)",
          duration(*t * 1e9) + " (" + printf1("%.1f MB", *bytes / 1e6) + ")", "< 0.1 s", *t < 0.1);
    } else {
      missingRow("dump of a 2,000,000-line buffer", "< 0.1 s");
    }
  }
  // The groups print into the same open table, so nothing but rows may be written between the head
  // in `main` and the end of the last group.
  fileRows();
  memoryRows();
  journalRows();
  syntaxRows();
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 is for wrong usage and 1 for a file that can't be opened. Targets that are not
  // met do not change the status, so a caller that wants to act on them has to read the output.
  if (argc != 3) {
    std::fprintf(stderr, "usage: vell_bench_report MICRO.tsv E2E.tsv\n");
    return 2;
  }
  // Nothing is printed to standard output before both files are open, so a failure here leaves no
  // half table behind.
  if (!load(argv[1], g_micro) || !load(argv[2], g_e2e)) {
    std::fprintf(stderr, "vell_bench_report: cannot read the results\n");
    return 1;
  }
  std::printf("Machine: %s\n\n", machine().c_str());
  // Both lines are needed for Markdown to take the rows as a table, and the four columns have to
  // match what `row` and `missingRow` print. The last column, for the verdict, has no heading.
  std::printf("| Measurement | Value | Target | |\n|---|---|---|---|\n");
  microRows();
  e2eRows();
  // Has to follow all the rows, since they do the counting: 60 checks with 3 unmet print "57 of 60
  // targets met". The names added after it include optional results, so there can be some even
  // when every target is met.
  std::printf("\n%d of %d targets met", g_checks - g_unmet, g_checks);
  if (!g_missing.empty()) {
    std::printf(" (missing results:");
    for (const auto& m : g_missing) std::printf(" %s", m.c_str());
    std::printf(")");
  }
  std::printf(".\n");
  return 0;
}
