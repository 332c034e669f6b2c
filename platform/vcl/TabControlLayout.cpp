// Where the tabs of a tab control go: rows (columns for tabs on the sides),
// the row of the selected tab next to the pane, stretched rows unless ragged,
// a single row that does not fit scrolled behind two arrows, and the pane.
#include <algorithm>

#include "platform/vcl/ComCtrlsTabs.h"

namespace qx::detail {

namespace {

bool Vertical(TTabPosition p) { return p == tpLeft || p == tpRight; }

// Tab indexes of each row: greedy, at least one tab a row.
std::vector<std::pair<int, int>> BreakRows(const std::vector<int>& lengths, int avail, int gap) {
  std::vector<std::pair<int, int>> rows;  // [first, end)
  const int n = int(lengths.size());
  int first = 0;
  while (first < n) {
    int end = first;
    int64_t used = 0;
    while (end < n) {
      const int64_t next = used + (end > first ? gap : 0) + lengths[size_t(end)];
      if (end > first && next > avail) break;
      used = next;
      ++end;
    }
    rows.emplace_back(first, end);
    first = end;
  }
  return rows;
}

}  // namespace

TRect PageInsets(TTabPosition position, TTabStyle style, int rows, int itemHeight) {
  rows = std::max(rows, 1);
  const int64_t h = std::max(itemHeight, 0);
  if (style != tsTabs) {
    const int band = ClampControlCoord(rows * (h + kButtonGap));
    switch (position) {
      case tpBottom: return Rect(0, 0, 0, band);
      case tpLeft: return Rect(band, 0, 0, 0);
      case tpRight: return Rect(0, 0, band, 0);
      default: return Rect(0, band, 0, 0);
    }
  }
  const int band = ClampControlCoord(kTabEdge + rows * h + kPageInset);
  switch (position) {
    case tpBottom: return Rect(kPageInset, kPageInset, kPageInset, band);
    case tpLeft: return Rect(band, kPageInset, kPageInset, kPageInset);
    case tpRight: return Rect(kPageInset, kPageInset, band, kPageInset);
    default: return Rect(kPageInset, band, kPageInset, kPageInset);
  }
}

TTabLayout LayoutTabs(const TTabLayoutInput& in) {
  TTabLayout out;
  const int n = int(in.Lengths.size());
  const bool vertical = Vertical(in.Position);
  const bool buttons = in.Style != tsTabs;
  const int h = std::max(in.ItemHeight, 0);
  // Along the rows: the extent of the control and where the first tab starts.
  const int extent = vertical ? in.Height : in.Width;
  const int start = buttons ? 0 : kTabEdge;
  const int gap = buttons ? kButtonGap : 0;
  const int avail = std::max(extent - (buttons ? 0 : 2 * kTabEdge), 1);
  // Tabs on the sides always wrap, as the classic control forces.
  const bool wrap = in.MultiLine || vertical;

  std::vector<std::pair<int, int>> rows;
  if (wrap) {
    rows = BreakRows(in.Lengths, avail, gap);
  } else if (n > 0) {
    rows.emplace_back(0, n);
  }
  out.Rows = std::max(int(rows.size()), 1);
  out.Rects.assign(size_t(n), TRect());

  // Positions along the row, before scrolling and stretching.
  // Sums are taken in 64 bits and clamped when they become rectangles, so
  // thousands of wide tabs never wrap.
  std::vector<int64_t> pos(static_cast<size_t>(n));
  std::vector<int64_t> len(in.Lengths.begin(), in.Lengths.end());
  for (const auto& [first, end] : rows) {
    int64_t x = start;
    for (int i = first; i < end; ++i) {
      pos[size_t(i)] = x;
      x += len[size_t(i)] + gap;
    }
    // Stretch full rows of several to the whole width unless ragged.
    if (wrap && rows.size() > 1 && !in.RaggedRight && end > first) {
      const int64_t used = x - gap - start;
      const int64_t extra = avail - used;
      if (extra > 0) {
        const int count = end - first;
        int64_t shift = 0;
        for (int i = first; i < end; ++i) {
          const int k = i - first;
          const int64_t add = extra / count + (k < extra % count ? 1 : 0);
          pos[size_t(i)] += shift;
          len[size_t(i)] += add;
          shift += add;
        }
      }
    }
  }

  // A single row that does not fit scrolls behind the arrows.
  int limit = extent;
  if (!wrap && n > 0) {
    const int64_t end = pos[size_t(n - 1)] + len[size_t(n - 1)];
    if (end > extent - (buttons ? 0 : kTabEdge)) {
      out.Arrows = true;
      limit = std::max(extent - 2 * kTabArrowSize, 0);
      // The furthest the row scrolls: the last tab ends at the arrows.
      int maxFirst = n - 1;
      while (maxFirst > 0 && end - pos[size_t(maxFirst - 1)] + start <= limit) --maxFirst;
      out.FirstVisible = std::clamp(in.FirstVisible, 0, maxFirst);
      const int64_t shift = pos[size_t(out.FirstVisible)] - start;
      for (int i = 0; i < n; ++i) pos[size_t(i)] -= shift;
    }
  }

  // The row of the selected tab lies next to the pane (buttons keep their order).
  int selectedRow = 0;
  for (size_t r = 0; r < rows.size(); ++r)
    if (in.Selected >= rows[r].first && in.Selected < rows[r].second) selectedRow = int(r);
  const int R = out.Rows;
  const int thickness = buttons ? h + kButtonGap : h;
  const int band = ClampControlCoord(buttons ? int64_t(R) * thickness : kTabEdge + int64_t(R) * h);
  for (size_t r = 0; r < rows.size(); ++r) {
    // v: 0 next to the pane, R - 1 at the outer edge.
    const int v = buttons ? R - 1 - int(r) : (int(r) - selectedRow + R) % R;
    int64_t across = 0;  // the row's top (left for columns)
    switch (in.Position) {
      case tpTop:
      case tpLeft: across = band - int64_t(v + 1) * thickness; break;
      case tpBottom: across = int64_t(in.Height) - band + int64_t(v) * thickness + (buttons ? kButtonGap : 0); break;
      case tpRight: across = int64_t(in.Width) - band + int64_t(v) * thickness + (buttons ? kButtonGap : 0); break;
    }
    const int a0 = ClampControlCoord(across), a1 = ClampControlCoord(across + h);
    for (int i = rows[r].first; i < rows[r].second; ++i) {
      const int p0 = ClampControlCoord(pos[size_t(i)]), p1 = ClampControlCoord(pos[size_t(i)] + len[size_t(i)]);
      out.Rects[size_t(i)] = vertical ? Rect(a0, p0, a1, p1) : Rect(p0, a0, p1, a1);
    }
  }

  // The pane, the arrows and the tab area.
  switch (in.Position) {
    case tpTop: out.Pane = Rect(0, band, in.Width, in.Height); break;
    case tpBottom: out.Pane = Rect(0, 0, in.Width, in.Height - band); break;
    case tpLeft: out.Pane = Rect(band, 0, in.Width, in.Height); break;
    case tpRight: out.Pane = Rect(0, 0, in.Width - band, in.Height); break;
  }
  out.TabArea = Rect(0, 0, in.Width, in.Height);
  if (out.Arrows) {
    const int rowTop = n > 0 ? out.Rects[0].Top : 0;
    const int side = std::max(std::min(h, kTabArrowSize), 1);
    out.BackArrow = Rect(limit, rowTop, limit + kTabArrowSize, rowTop + side);
    out.NextArrow = Rect(limit + kTabArrowSize, rowTop, limit + 2 * kTabArrowSize, rowTop + side);
    out.TabArea = Rect(0, 0, limit, in.Height);
  }

  // Right to left mirrors rows of tabs along the width.
  if (in.RightToLeft && !vertical) {
    auto mirror = [&](TRect& r) {
      const int left = in.Width - r.Right;
      r = Rect(left, r.Top, left + r.Width(), r.Bottom);
    };
    for (TRect& r : out.Rects) mirror(r);
    if (out.Arrows) {
      mirror(out.BackArrow);
      mirror(out.NextArrow);
      mirror(out.TabArea);
    }
  }
  return out;
}

}  // namespace qx::detail
