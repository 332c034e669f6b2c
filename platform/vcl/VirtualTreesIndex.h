// The height index of the virtual trees' child lists: a Fenwick tree over
// each child's visible height (its share of the rows), shared by the node
// store, the walks and the geometry. Internal to the tree's sources.
#pragma once

#include "platform/vcl/VirtualTrees.h"

namespace qx::detail {

// --- the height index of one child list (a Fenwick tree over the children's
// visible heights)

inline int64_t OwnShare(const TVirtualNode* n) {
  if (!n->Has(vsVisible)) return 0;
  int64_t h = n->NodeHeight;
  if (n->Has(vsExpanded) && n->Children) h += n->Children->HeightSum;
  return h;
}

inline int64_t OwnRows(const TVirtualNode* n) {
  if (!n->Has(vsVisible)) return 0;
  int64_t c = 1;
  if (n->Has(vsExpanded) && n->Children) c += n->Children->VisibleSum;
  return c;
}

inline void Rebuild(TNodeList& l) {
  const size_t n = l.Nodes.size();
  l.Fenwick.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    l.Fenwick[i] += l.Nodes[i - 1]->TotalHeight;
    const size_t j = i + (i & (~i + 1));
    if (j <= n) l.Fenwick[j] += l.Fenwick[i];
  }
  l.FenwickValid = true;
}

inline void Validate(TNodeList& l) {
  if (!l.FenwickValid) Rebuild(l);
}

// Sum of the first `count` children's heights.
inline int64_t Prefix(const TNodeList& l, size_t count) {
  int64_t s = 0;
  for (size_t i = count; i > 0; i &= i - 1) s += l.Fenwick[i];
  return s;
}

inline void AddAt(TNodeList& l, size_t index, int64_t delta) {
  if (!l.FenwickValid || delta == 0) return;
  const size_t n = l.Nodes.size();
  for (size_t i = index + 1; i <= n; i += i & (~i + 1)) l.Fenwick[i] += delta;
}

// The child whose rows hold pixel y (0 <= y < HeightSum) and the pixels above it.
inline size_t Find(const TNodeList& l, int64_t y, int64_t& above) {
  const size_t n = l.Nodes.size();
  size_t pos = 0;
  size_t step = 1;
  while (step * 2 <= n) step *= 2;
  int64_t rest = y;
  for (; step; step >>= 1) {
    if (pos + step <= n && l.Fenwick[pos + step] <= rest) {
      pos += step;
      rest -= l.Fenwick[pos];
    }
  }
  above = y - rest;
  return pos;
}

}  // namespace qx::detail
