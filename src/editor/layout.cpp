#include "editor/layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vell::editor {

namespace {

// The smallest extent of a subtree along one axis (width when across).
template <class N>
std::int64_t minExtent(const N& n, bool across) {
  if (n.Window >= 0) return across ? kMinWindowWidth : kMinWindowHeight;
  std::int64_t sum = 0, most = 0;
  for (const auto& k : n.Kids) {
    const std::int64_t e = minExtent(k, across);
    sum += e;
    most = std::max(most, e);
  }
  if (n.SideBySide == across) {
    // Side by side, a separator column between neighbours.
    if (across) sum += static_cast<std::int64_t>(n.Kids.size()) - 1;
    return sum;
  }
  return most;
}

std::int64_t extentOf(const Rect& r, bool across) { return across ? r.Width : r.Height; }

}  // namespace

Layout::Layout(std::int64_t window) { root_.Window = window; }

std::int64_t Layout::Count() const { return static_cast<std::int64_t>(Windows().size()); }

void Layout::collect(const Node& n, std::vector<std::int64_t>& out) {
  if (n.Window >= 0) {
    out.push_back(n.Window);
    return;
  }
  for (const Node& k : n.Kids) collect(k, out);
}

std::vector<std::int64_t> Layout::Windows() const {
  std::vector<std::int64_t> out;
  collect(root_, out);
  return out;
}

const Layout::Node* Layout::findLeaf(const Node& n, std::int64_t w) {
  if (n.Window == w) return &n;
  for (const Node& k : n.Kids) {
    if (const Node* f = findLeaf(k, w)) return f;
  }
  return nullptr;
}

std::optional<Rect> Layout::RectOf(std::int64_t w) const {
  const Node* n = findLeaf(root_, w);
  if (n == nullptr) return std::nullopt;
  return n->Place;
}

Layout::Node* Layout::find(Node& n, std::int64_t w, Node** parent) {
  for (Node& k : n.Kids) {
    if (k.Window == w) {
      *parent = &n;
      return &k;
    }
    if (Node* f = find(k, w, parent)) return f;
  }
  if (n.Window == w) {
    *parent = nullptr;
    return &n;
  }
  return nullptr;
}

void Layout::place(Node& n, Rect r, std::int64_t first) {
  n.Place = r;
  if (n.Window >= 0 || n.Kids.empty()) return;
  const bool across = n.SideBySide;
  const auto k = static_cast<std::int64_t>(n.Kids.size());
  const std::int64_t seps = across ? k - 1 : 0;
  const std::int64_t avail = std::max<std::int64_t>(0, extentOf(r, across) - seps);
  std::vector<std::int64_t> mins, got(static_cast<std::size_t>(k), 0);
  std::int64_t minSum = 0, sizeSum = 0;
  for (const Node& c : n.Kids) {
    mins.push_back(minExtent(c, across));
    minSum += mins.back();
    sizeSum += std::max<std::int64_t>(c.Size, 1);
  }
  if (avail < minSum) {
    // No room for all: the one holding the first window gets its least,
    // then the others in order, the rest none.
    std::int64_t left = avail;
    std::size_t lead = got.size();
    for (std::size_t i = 0; i < got.size() && first >= 0; ++i) {
      if (findLeaf(n.Kids[i], first) != nullptr) lead = i;
    }
    if (lead < got.size() && left >= mins[lead]) {
      got[lead] = mins[lead];
      left -= got[lead];
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (i == lead) continue;
      got[i] = left >= mins[i] ? mins[i] : 0;
      left -= got[i];
    }
    // What is left goes to the last one placed (never makes one of its own).
    for (std::size_t i = got.size(); i-- > 0;) {
      if (got[i] > 0) {
        got[i] += std::max<std::int64_t>(0, left);
        break;
      }
    }
  } else {
    // Each its share of the room as its size says, at least its least.
    std::vector<double> want(static_cast<std::size_t>(k));
    std::int64_t total = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      want[i] = static_cast<double>(std::max<std::int64_t>(n.Kids[i].Size, 1)) * static_cast<double>(avail) /
                static_cast<double>(sizeSum);
      got[i] = std::max(mins[i], static_cast<std::int64_t>(std::floor(want[i])));
      total += got[i];
    }
    while (total > avail) {
      std::size_t best = got.size();
      for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] > mins[i] && (best == got.size() || got[i] - want[i] > got[best] - want[best])) best = i;
      }
      if (best == got.size()) break;
      --got[best];
      --total;
    }
    while (total < avail) {
      std::size_t best = 0;
      for (std::size_t i = 1; i < got.size(); ++i) {
        if (want[i] - static_cast<double>(got[i]) > want[best] - static_cast<double>(got[best])) best = i;
      }
      ++got[best];
      ++total;
    }
  }
  std::int64_t at = across ? r.Left : r.Top;
  for (std::size_t i = 0; i < got.size(); ++i) {
    Rect c = r;
    if (across) {
      c.Left = at;
      c.Width = got[i];
    } else {
      c.Top = at;
      c.Height = got[i];
    }
    // No room along the split, or across it for the least a window
    // needs (two windows side by side on a terminal of two rows): nowhere.
    if (got[i] == 0 || extentOf(r, !across) < minExtent(n.Kids[i], !across)) c = Rect{};
    place(n.Kids[i], c, first);
    at += got[i] + (across ? 1 : 0);
  }
}

void Layout::Arrange(std::int64_t width, std::int64_t height) {
  width_ = std::max<std::int64_t>(0, width);
  height_ = std::max<std::int64_t>(0, height);
  place(root_, Rect{0, 0, width_, height_}, first_);
}

void Layout::normalize(Node& n) {
  for (Node& k : n.Kids) normalize(k);
  // A split of one is that one; a split inside a split of the same kind
  // joins it.
  std::vector<Node> kids;
  for (Node& k : n.Kids) {
    if (k.Window < 0 && k.Kids.size() == 1) {
      const std::int64_t size = k.Size;
      Node only = std::move(k.Kids.front());
      only.Size = size;
      kids.push_back(std::move(only));
    } else {
      kids.push_back(std::move(k));
    }
  }
  n.Kids = std::move(kids);
  if (n.Window < 0 && n.Kids.size() == 1) {
    const std::int64_t size = n.Size;
    Node only = std::move(n.Kids.front());
    n = std::move(only);
    n.Size = size;
  }
}

bool Layout::Split(std::int64_t w, std::int64_t newWindow, bool sideBySide, bool after,
                   std::int64_t size) {
  Node* parent = nullptr;
  Node* leaf = find(root_, w, &parent);
  if (leaf == nullptr) return false;
  const std::int64_t ext = extentOf(leaf->Place, sideBySide);
  const std::int64_t least = sideBySide ? kMinWindowWidth : kMinWindowHeight;
  const std::int64_t sep = sideBySide ? 1 : 0;
  if (ext < 2 * least + sep) return false;
  // Both halves keep the other extent: a window already below its least
  // there (a terminal too small for more than one) makes two that are.
  const std::int64_t across = extentOf(leaf->Place, !sideBySide);
  if (across < (sideBySide ? kMinWindowHeight : kMinWindowWidth)) return false;
  std::int64_t fresh = size > 0 ? size : (ext - sep) / 2;
  fresh = std::clamp<std::int64_t>(fresh, least, ext - sep - least);
  Node added;
  added.Window = newWindow;
  added.Size = fresh;
  if (parent != nullptr && parent->SideBySide == sideBySide) {
    for (Node& k : parent->Kids) k.Size = extentOf(k.Place, sideBySide);
    leaf->Size = ext - fresh - sep;
    const auto at = static_cast<std::size_t>(leaf - parent->Kids.data()) + (after ? 1 : 0);
    parent->Kids.insert(parent->Kids.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
  } else {
    Node old = std::move(*leaf);
    Node split;
    split.SideBySide = sideBySide;
    split.Size = old.Size;
    old.Size = ext - fresh - sep;
    if (after) {
      split.Kids.push_back(std::move(old));
      split.Kids.push_back(std::move(added));
    } else {
      split.Kids.push_back(std::move(added));
      split.Kids.push_back(std::move(old));
    }
    *leaf = std::move(split);
  }
  Arrange(width_, height_);
  return true;
}

void Layout::Remove(std::int64_t w) {
  Node* parent = nullptr;
  Node* leaf = find(root_, w, &parent);
  if (leaf == nullptr || parent == nullptr) return;
  const bool across = parent->SideBySide;
  for (Node& k : parent->Kids) k.Size = extentOf(k.Place, across);
  const auto i = static_cast<std::size_t>(leaf - parent->Kids.data());
  const std::int64_t freed = leaf->Size + (across ? 1 : 0);
  parent->Kids.erase(parent->Kids.begin() + static_cast<std::ptrdiff_t>(i));
  // The room goes to the window that took the closed one's place, or the
  // one before it at the end.
  const std::size_t to = i < parent->Kids.size() ? i : parent->Kids.size() - 1;
  parent->Kids[to].Size += freed;
  normalize(root_);
  Arrange(width_, height_);
}

void Layout::Only(std::int64_t w) {
  root_ = Node{};
  root_.Window = w;
  Arrange(width_, height_);
}

void Layout::Resize(std::int64_t w, bool width, std::int64_t by) {
  // The path from the root to w's leaf: each split and the child taken.
  std::vector<std::pair<Node*, std::size_t>> path;
  std::function<bool(Node&)> down = [&](Node& n) -> bool {
    if (n.Window == w) return true;
    for (std::size_t i = 0; i < n.Kids.size(); ++i) {
      path.emplace_back(&n, i);
      if (down(n.Kids[i])) return true;
      path.pop_back();
    }
    return false;
  };
  if (!down(root_)) return;
  // The nearest split along the axis.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    Node& n = *it->first;
    if (n.SideBySide != width) continue;
    const std::size_t i = it->second;
    for (Node& s : n.Kids) s.Size = extentOf(s.Place, width);
    Node& k = n.Kids[i];
    // Taken from (or given to) the neighbours after it, then before.
    std::vector<std::size_t> order;
    for (std::size_t j = i + 1; j < n.Kids.size(); ++j) order.push_back(j);
    for (std::size_t j = i; j-- > 0;) order.push_back(j);
    if (by > 0) {
      std::int64_t change = by;
      for (std::size_t j : order) {
        const std::int64_t take = std::min(n.Kids[j].Size - minExtent(n.Kids[j], width), change);
        if (take <= 0) continue;
        n.Kids[j].Size -= take;
        k.Size += take;
        change -= take;
        if (change == 0) break;
      }
    } else if (by < 0 && !order.empty()) {
      const std::int64_t give = std::max<std::int64_t>(0, std::min(-by, k.Size - minExtent(k, width)));
      k.Size -= give;
      n.Kids[order.front()].Size += give;
    }
    Arrange(width_, height_);
    return;
  }
}

void Layout::SetSize(std::int64_t w, bool width, std::int64_t to) {
  const std::optional<Rect> r = RectOf(w);
  if (!r) return;
  Resize(w, width, to - extentOf(*r, width));
}

void Layout::equalize(Node& n) {
  for (Node& k : n.Kids) {
    k.Size = 1;
    equalize(k);
  }
}

void Layout::Equalize() {
  equalize(root_);
  Arrange(width_, height_);
}

void Layout::separators(const Node& n, std::vector<Separator>& out) {
  if (n.Window >= 0) return;
  if (n.SideBySide) {
    for (std::size_t i = 0; i + 1 < n.Kids.size(); ++i) {
      const Rect& r = n.Kids[i].Place;
      if (r.Width > 0 && n.Place.Height > 0) out.push_back({r.Left + r.Width, n.Place.Top, n.Place.Height});
    }
  }
  for (const Node& k : n.Kids) separators(k, out);
}

std::vector<Layout::Separator> Layout::Separators() const {
  std::vector<Separator> out;
  separators(root_, out);
  return out;
}

}  // namespace vell::editor
