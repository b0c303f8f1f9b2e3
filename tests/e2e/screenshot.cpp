// Runs vell in an emulated terminal, types keys, and writes the screen as
// an SVG picture: one monospace cell per terminal cell, with its colours,
// reverse video and underline.
//
//   vell_screenshot --keys 'ihello<esc>' --output docs/screenshot.svg
//                   [--size 80x24] [--binary path/to/vell]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "harness.h"

namespace {

using vell::e2e::Cell;
using vell::e2e::Color;
using vell::e2e::Session;

// Cell size and margin are in SVG pixels: an 80x24 screen becomes 80 * 9 + 2 * 8 = 736 wide and 24
// * 18 + 2 * 8 = 448 high.
constexpr int kCellW = 9;
constexpr int kCellH = 18;
constexpr int kFontSize = 15;
constexpr int kPad = 8;
const Color kDefaultFg{true, false, -1, 0xd4, 0xd4, 0xd4};
const Color kDefaultBg{true, false, -1, 0x1e, 0x1e, 0x1e};

std::string hex(const Color& c) {
  // Exactly "#rrggbb" and its terminating null; the masks below keep each channel to two digits,
  // so nothing is cut off.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r & 0xff, c.g & 0xff, c.b & 0xff);
  return buf;
}

std::string escapeXml(const std::string& s) {
  std::string out;
  // Works byte by byte: the bytes of a multi-byte UTF-8 character match no case and pass through
  // unchanged.
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

struct Shown {
  std::string fg, bg;
  bool underline;
};

// The colours a cell is seen in: defaults filled in, reverse applied.
Shown shown(const Cell& c) {
  const Color fg = c.fg.isDefault ? kDefaultFg : c.fg;
  const Color bg = c.bg.isDefault ? kDefaultBg : c.bg;
  Shown s{hex(fg), hex(bg), c.underline};
  // Swapping after the defaults are filled in matters: a reversed cell with default colours comes
  // out as #1e1e1e on #d4d4d4.
  if (c.reverse) std::swap(s.fg, s.bg);
  return s;
}

std::string render(const Session& s) {
  const int w = s.Cols() * kCellW + 2 * kPad;
  const int h = s.Rows() * kCellH + 2 * kPad;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << " " << h << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"" << hex(kDefaultBg) << "\"/>\n"
      << "<g font-family=\"'DejaVu Sans Mono', 'Menlo', 'Consolas', monospace\" font-size=\""
      << kFontSize << "\">\n";
  const std::string defaultBg = hex(kDefaultBg);
  for (int row = 0; row < s.Rows(); ++row) {
    const int y = kPad + row * kCellH;
    // Backgrounds first, merged into runs, then the text on top.
    std::ostringstream text;
    // -1 means no run is open; otherwise the run began at this column and has the colour runBg.
    int runStart = -1;
    std::string runBg;
    // Closes the open run, with col as its exclusive end: columns 2 to 4 end at col 5 and give x =
    // 26, width = 27. Runs in the default background are skipped because the full-size rectangle
    // already shows that colour.
    auto endRun = [&](int col) {
      if (runStart >= 0 && runBg != defaultBg)
        svg << "<rect x=\"" << kPad + runStart * kCellW << "\" y=\"" << y << "\" width=\""
            << (col - runStart) * kCellW << "\" height=\"" << kCellH << "\" fill=\"" << runBg
            << "\"/>\n";
      runStart = -1;
    };
    // The step is at the end of the body: a cell of width 2 advances two columns, so the column it
    // also covers is not drawn separately.
    for (int col = 0; col < s.Cols();) {
      const Cell c = s.CellAt(row, col);
      const Shown sh = shown(c);
      if (runStart < 0 || sh.bg != runBg) {
        endRun(col);
        runStart = col;
        runBg = sh.bg;
      }
      const int x = kPad + col * kCellW;
      if (!c.text.empty() && c.text != " ")
        text << "<text x=\"" << x << "\" y=\"" << y + kCellH - 4 << "\" fill=\"" << sh.fg
             << "\" xml:space=\"preserve\">" << escapeXml(c.text) << "</text>\n";
      // Outside the text test above, so underlined blanks still get their line.
      if (sh.underline)
        text << "<rect x=\"" << x << "\" y=\"" << y + kCellH - 2 << "\" width=\""
             << c.width * kCellW << "\" height=\"1\" fill=\"" << sh.fg << "\"/>\n";
      col += c.width;
    }
    // The last run has no colour change after it to close it.
    endRun(s.Cols());
    // SVG paints in document order, so the row's text must follow its background rectangles or
    // they would cover it.
    svg << text.str();
  }
  svg << "</g>\n</svg>\n";
  return svg.str();
}

int usage() {
  std::cerr << "usage: vell_screenshot --keys KEYS --output FILE [--size COLSxROWS] [--binary PATH]\n"
               "  KEYS: characters as typed, <name> for a named key (<esc>, <enter>,\n"
               "  <ctrl+d>, <up>, ...), <lt> for \"<\".\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  vell::e2e::Options opts;
  opts.binary = VELL_BINARY;
  opts.trueColor = true;  // the picture shows the exact colours
  std::string keys, output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Every option takes a value, so a last argument without one is a usage error.
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--keys") {
      keys = v;
    } else if (a == "--output" || a == "-o") {
      output = v;
    } else if (a == "--binary") {
      opts.binary = v;
    } else if (a == "--size") {
      int c = 0, r = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &c, &r) != 2 || c < 1 || r < 3 || c > 1000 || r > 1000)
        return usage();
      opts.cols = c;
      opts.rows = r;
    } else {
      return usage();
    }
  }
  if (output.empty()) return usage();
  std::string bytes;
  try {
    // Translated before the session starts, so a bad key name exits with 2 without launching the
    // editor.
    bytes = vell::e2e::KeysToBytes(keys);
  } catch (const std::exception& e) {
    std::cerr << "vell_screenshot: " << e.what() << "\n";
    return 2;
  }

  Session s(opts);
  if (!s.WaitReady()) {
    std::cerr << "vell_screenshot: the editor did not start\n";
    return 1;
  }
  // Lets the first drawing settle before typing; the second wait lets the result of the keys
  // settle before it is captured.
  s.WaitQuiet(200ms);
  s.Type(bytes);
  s.WaitQuiet(300ms);
  if (!s.AltScreen()) {
    std::cerr << "vell_screenshot: the editor quit while the keys were typed\n";
    return 1;
  }
  // Captured before ctrl+c is sent, while the editor's screen is still showing.
  const std::string svg = render(s);
  s.Type("\x03");
  s.WaitExit();

  // Opened only once the picture is complete, so a failed start or an early quit leaves an
  // existing file as it was.
  std::ofstream out(output, std::ios::binary);
  out << svg;
  if (!out) {
    std::cerr << "vell_screenshot: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
