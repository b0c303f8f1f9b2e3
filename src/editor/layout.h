// How the windows tile the screen: a tree of splits. A leaf is a window;
// a split lays its children out in a column (one above the other) or in a
// row (side by side, a separator column between neighbours). Each child
// keeps its size along the split; when the room changes (a resize, a
// window closed) the sizes are scaled so the proportions stay, and a
// window never gets fewer than one text row and its status line, or one
// column.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vell::editor {

// A window's place on the screen: its text rows and, below them, its
// status line (Height counts both).
struct Rect {
  std::int64_t Top = 0;
  std::int64_t Left = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  bool operator==(const Rect&) const = default;
};

// The smallest window: one text row and the status line, one column.
constexpr std::int64_t kMinWindowHeight = 2;
constexpr std::int64_t kMinWindowWidth = 1;

class Layout {
 public:
  // One window filling the room.
  explicit Layout(std::int64_t window = 0);

  // Places the windows in a room of width x height cells (rows for the
  // windows: the command line is below them). Windows that cannot get
  // their minimum get an empty rectangle.
  void Arrange(std::int64_t width, std::int64_t height);
  // The window that gets its room first where there is not room for all
  // (the active one, so that what is typed is seen); -1 for none.
  void SetFirst(std::int64_t w) { first_ = w; }

  // Splits window w, the new window going above it (or to its left, for a
  // side-by-side split) unless after; size is the new window's height (or
  // width), 0 for half. False when there is no room for both.
  bool Split(std::int64_t w, std::int64_t newWindow, bool sideBySide, bool after, std::int64_t size);
  // Takes window w out; its room goes to its neighbours. The last window
  // stays.
  void Remove(std::int64_t w);
  // Only w is left.
  void Only(std::int64_t w);

  // Grows (or, for a negative by, shrinks) window w's height or width by
  // as much as its neighbours can give; setTo sets it instead (as far as
  // it can go).
  void Resize(std::int64_t w, bool width, std::int64_t by);
  void SetSize(std::int64_t w, bool width, std::int64_t to);
  // Every window of every split the same size.
  void Equalize();

  // The windows in order: top to bottom, left to right.
  std::vector<std::int64_t> Windows() const;
  std::optional<Rect> RectOf(std::int64_t w) const;
  // The separator columns: for each, its column, first row and rows.
  struct Separator {
    std::int64_t Left, Top, Height;
  };
  std::vector<Separator> Separators() const;
  std::int64_t Count() const;

 private:
  struct Node {
    std::int64_t Window = -1;  // a leaf's window, -1 for a split
    bool SideBySide = false;   // a split's children in a row
    std::int64_t Size = 0;     // along the parent's axis
    Rect Place;
    std::vector<Node> Kids;
  };
  Node root_;
  std::int64_t width_ = 0, height_ = 0;
  std::int64_t first_ = -1;

  static Node* find(Node& n, std::int64_t w, Node** parent);
  static void place(Node& n, Rect r, std::int64_t first);
  static void collect(const Node& n, std::vector<std::int64_t>& out);
  static void separators(const Node& n, std::vector<Separator>& out);
  static void equalize(Node& n);
  static const Node* findLeaf(const Node& n, std::int64_t w);
  void normalize(Node& n);
};

}  // namespace vell::editor
