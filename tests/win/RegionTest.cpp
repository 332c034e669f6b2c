// Regions: the TRegion value class and the HRGN calls built on it.
#include <gtest/gtest.h>

#include "platform/win/Region.h"

namespace qx {
namespace {

using detail::TRegion;

// A region handle deleted at the end of the test.
struct TRgn {
  HRGN H;
  // Takes ownership of the handle; the conversion operator lets a TRgn go straight into the HRGN
  // calls.
  explicit TRgn(HRGN h) : H(h) {}
  ~TRgn() { DeleteObject(H); }
  operator HRGN() const { return H; }
};

// Two 10 x 10 squares overlap in the 5 x 5 square from (5, 5) to (10, 10), and each operation
// starts from a copy of a.
TEST(RegionTest, ValueOperations) {
  TRegion a(Rect(0, 0, 10, 10));
  TRegion b(Rect(5, 5, 15, 15));

  TRegion u(a);
  u.Union(b);
  EXPECT_EQ(u.Bounds(), Rect(0, 0, 15, 15));
  EXPECT_TRUE(u.Contains({12, 12}));
  // The union's box is 0..15, but (12, 2) lies in neither square, so the bounds alone do not
  // decide membership.
  EXPECT_FALSE(u.Contains({12, 2}));

  TRegion i(a);
  i.Intersect(b);
  EXPECT_EQ(i.Rects(), std::vector<TRect>{Rect(5, 5, 10, 10)});

  TRegion d(a);
  d.Subtract(b);
  EXPECT_FALSE(d.Contains({7, 7}));
  EXPECT_TRUE(d.Contains({2, 7}));
  // a minus b is an L shape that needs more than one rectangle, so its kind is COMPLEXREGION, not
  // SIMPLEREGION.
  EXPECT_EQ(d.Kind(), COMPLEXREGION);

  TRegion x(a);
  x.Xor(b);
  // XOR keeps both squares but takes out their shared 5 x 5 overlap.
  EXPECT_FALSE(x.Contains({7, 7}));
  EXPECT_TRUE(x.Contains({2, 2}));
  EXPECT_TRUE(x.Contains({12, 12}));

  TRegion moved(std::move(x));
  moved.Offset(100, 0);
  EXPECT_TRUE(moved.Contains({102, 2}));
  // Moving leaves the source empty, and it can then take a copy by assignment.
  EXPECT_TRUE(x.IsEmpty());  // a moved-from region is empty and still usable
  x = moved;
  EXPECT_TRUE(x.Equal(moved));

  EXPECT_TRUE(TRegion().IsEmpty());
  EXPECT_EQ(TRegion().Kind(), NULLREGION);
  // A rectangle with zero width, from 5 to 5, is empty.
  EXPECT_TRUE(TRegion(Rect(5, 5, 5, 9)).IsEmpty());
  // Two touching rectangles compare equal to the one rectangle they cover, so Equal looks at the
  // area covered, not at how it was built.
  EXPECT_TRUE(TRegion({Rect(0, 0, 2, 2), Rect(2, 0, 4, 2)}).Equal(TRegion(Rect(0, 0, 4, 2))));
}

// Each row combines the fixed square (0, 0, 10, 10) with B and expects the result kind and box.
TEST(RegionTest, CombineTable) {
  struct TCase {
    int Mode;
    TRect B;
    int Kind;
    TRect Box;
  };
  // For example, OR with (0, 10, 10, 20) stacks a square under a to make one rectangle, so
  // SIMPLEREGION; XOR with an equal square leaves nothing, so NULLREGION with an all-zero box;
  // RGN_COPY copies a and ignores B.
  const TCase cases[] = {
      {RGN_AND, Rect(5, 5, 15, 15), SIMPLEREGION, Rect(5, 5, 10, 10)},
      {RGN_AND, Rect(20, 20, 30, 30), NULLREGION, Rect(0, 0, 0, 0)},
      {RGN_OR, Rect(5, 5, 15, 15), COMPLEXREGION, Rect(0, 0, 15, 15)},
      {RGN_OR, Rect(0, 10, 10, 20), SIMPLEREGION, Rect(0, 0, 10, 20)},
      {RGN_XOR, Rect(5, 5, 15, 15), COMPLEXREGION, Rect(0, 0, 15, 15)},
      {RGN_XOR, Rect(0, 0, 10, 10), NULLREGION, Rect(0, 0, 0, 0)},
      {RGN_DIFF, Rect(5, 0, 10, 10), SIMPLEREGION, Rect(0, 0, 5, 10)},
      {RGN_DIFF, Rect(-5, -5, 20, 20), NULLREGION, Rect(0, 0, 0, 0)},
      {RGN_COPY, Rect(99, 99, 100, 100), SIMPLEREGION, Rect(0, 0, 10, 10)},
  };
  for (const TCase& c : cases) {
    // Each failure is labelled with the mode, since several rows share a mode.
    SCOPED_TRACE(c.Mode);
    TRgn a(CreateRectRgn(0, 0, 10, 10));
    TRgn b(CreateRectRgnIndirect(&c.B));
    TRgn dst(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(dst, a, b, c.Mode), c.Kind);
    RECT box;
    // GetRgnBox must report the same kind that CombineRgn returned.
    EXPECT_EQ(GetRgnBox(dst, &box), c.Kind);
    EXPECT_EQ(box, c.Box);
  }
  // The destination may be an operand.
  TRgn a(CreateRectRgn(0, 0, 10, 10));
  TRgn b(CreateRectRgn(10, 0, 20, 10));
  // The destination may also be an operand: the adjacent squares merge into one rectangle, 20
  // wide.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
  RECT box;
  GetRgnBox(a, &box);
  EXPECT_EQ(box, Rect(0, 0, 20, 10));
  // Mode 42 is not a combine mode, so the call returns ERROR.
  EXPECT_EQ(CombineRgn(a, a, b, 42), ERROR);
}

TEST(RegionTest, HandleCalls) {
  TRgn r(CreateRectRgn(10, 20, 30, 40));
  EXPECT_TRUE(PtInRegion(r, 10, 20));
  EXPECT_FALSE(PtInRegion(r, 30, 20));  // right edge is exclusive
  // RectInRegion is true for any overlap: inside only partly covers r, while outside starts at the
  // exclusive corner (30, 40) and shares no pixel with it.
  const RECT inside = Rect(25, 35, 50, 50), outside = Rect(30, 40, 50, 50);
  EXPECT_TRUE(RectInRegion(r, &inside));
  EXPECT_FALSE(RectInRegion(r, &outside));
  EXPECT_EQ(OffsetRgn(r, -10, -20), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box, Rect(0, 0, 20, 20));
  EXPECT_TRUE(SetRectRgn(r, 5, 5, 1, 1));  // swapped corners are put in order
  GetRgnBox(r, &box);
  EXPECT_EQ(box, Rect(1, 1, 5, 5));
  TRgn same(CreateRectRgn(1, 1, 5, 5));
  TRgn other(CreateRectRgn(1, 1, 5, 6));
  EXPECT_TRUE(EqualRgn(r, same));
  EXPECT_FALSE(EqualRgn(r, other));
  TRgn empty1(CreateRectRgn(0, 0, 0, 0));
  TRgn empty2(CreateRectRgn(7, 7, 7, 9));
  // Empty regions compare equal whatever coordinates made them.
  EXPECT_TRUE(EqualRgn(empty1, empty2));
}

// Every call given a deleted handle fails in its own way: FALSE for the boolean calls, ERROR for
// the kind-returning ones, and ERROR even from EqualRgn.
TEST(RegionTest, StaleHandleGivesErrors) {
  HRGN r = CreateRectRgn(0, 0, 10, 10);
  EXPECT_TRUE(DeleteObject(r));
  EXPECT_FALSE(DeleteObject(r));
  TRgn live(CreateRectRgn(0, 0, 1, 1));
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), ERROR);
  EXPECT_EQ(CombineRgn(live, r, live, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(r, live, live, RGN_OR), ERROR);
  EXPECT_EQ(OffsetRgn(r, 1, 1), ERROR);
  EXPECT_FALSE(PtInRegion(r, 1, 1));
  EXPECT_FALSE(SetRectRgn(r, 0, 0, 1, 1));
  EXPECT_EQ(EqualRgn(r, live), ERROR);
  // Looking up a deleted handle, or an id never issued, gives null instead of a region.
  EXPECT_EQ(detail::RegionFromHandle(r), nullptr);
  EXPECT_EQ(detail::RegionFromHandle(HandleFromId<HRGN>(12345)), nullptr);
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
}

// The ellipse fills its box only at the middle of each edge; near the corners the pixels fall
// outside, so (14, 10) is in but (8, 8) is out.
TEST(RegionTest, EllipseMembership) {
  TRgn e(CreateEllipticRgn(0, 0, 100, 50));
  RECT box;
  EXPECT_EQ(GetRgnBox(e, &box), COMPLEXREGION);
  EXPECT_EQ(box, Rect(0, 0, 100, 50));
  struct TCase {
    int X, Y;
    bool In;
  };
  const TCase cases[] = {
      {50, 25, true},  {1, 25, true},   {98, 25, true},  {50, 1, true},   {50, 48, true},
      {0, 0, false},   {99, 49, false}, {5, 5, false},   {90, 45, false}, {100, 25, false},
      {14, 10, true},  {8, 8, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(PtInRegion(e, c.X, c.Y) != 0, c.In) << c.X << "," << c.Y;
  // Symmetric left/right and top/bottom.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(PtInRegion(e, x, y), PtInRegion(e, 99 - x, 49 - y)) << x << "," << y;
}

// Pixels on the straight edges are in, for example (10, 0) and (99, 30), while the corner ellipses
// cut off up to (2, 2) and (98, 58); (4, 4) and (95, 55) are already inside the curve.
TEST(RegionTest, RoundRectMembership) {
  // 20 x 20 corner ellipses on a 100 x 60 rectangle.
  TRgn r(CreateRoundRectRgn(0, 0, 100, 60, 20, 20));
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box, Rect(0, 0, 100, 60));
  struct TCase {
    int X, Y;
    bool In;
  };
  const TCase cases[] = {
      {0, 0, false},  {1, 1, false},   {99, 0, false}, {0, 59, false}, {99, 59, false}, {2, 2, false},
      {10, 0, true},  {0, 10, true},   {50, 30, true}, {99, 30, true}, {50, 59, true},  {4, 4, true},
      {95, 55, true}, {98, 58, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(PtInRegion(r, c.X, c.Y) != 0, c.In) << c.X << "," << c.Y;
  // Corners too small to round give the plain rectangle; oversized ones are clamped.
  TRgn plain(CreateRoundRectRgn(0, 0, 10, 10, 0, 0));
  TRgn rect(CreateRectRgn(0, 0, 10, 10));
  EXPECT_TRUE(EqualRgn(plain, rect));
  TRgn oval(CreateRoundRectRgn(0, 0, 40, 40, 400, 400));
  TRgn ellipse(CreateEllipticRgn(0, 0, 40, 40));
  EXPECT_TRUE(EqualRgn(oval, ellipse));
}

// The pentagram's centre is covered twice: with WINDING a nonzero count fills it, while with
// ALTERNATE an even count leaves it out. Tips and outside points agree in both modes.
TEST(RegionTest, PolygonFillModes) {
  // A pentagram: its centre is inside with WINDING and outside with ALTERNATE.
  const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  TRgn alternate(CreatePolygonRgn(star, 5, ALTERNATE));
  TRgn winding(CreatePolygonRgn(star, 5, WINDING));
  EXPECT_FALSE(PtInRegion(alternate, 50, 50));
  EXPECT_TRUE(PtInRegion(winding, 50, 50));
  for (TRgn* r : {&alternate, &winding}) {
    EXPECT_TRUE(PtInRegion(*r, 50, 10));   // a tip
    EXPECT_FALSE(PtInRegion(*r, 5, 80));   // outside
  }
  // A right triangle: pixel centres decide.
  const POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
  TRgn t(CreatePolygonRgn(tri, 3, ALTERNATE));
  EXPECT_TRUE(PtInRegion(t, 0, 0));
  EXPECT_TRUE(PtInRegion(t, 8, 0));
  EXPECT_FALSE(PtInRegion(t, 9, 1));
  EXPECT_TRUE(PtInRegion(t, 4, 4));
  EXPECT_FALSE(PtInRegion(t, 5, 5));
  // A rectangle given as a polygon equals the rectangle region.
  const POINT quad[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
  TRgn q(CreatePolygonRgn(quad, 4, WINDING));
  TRgn rect(CreateRectRgn(2, 3, 12, 8));
  // Built as a polygon, the axis-aligned rectangle covers exactly the pixels of the same rectangle
  // region.
  EXPECT_TRUE(EqualRgn(q, rect));
  // A fill mode of 7 is neither ALTERNATE nor WINDING, so no region is made.
  EXPECT_EQ(CreatePolygonRgn(quad, 4, 7), nullptr);
  // Wild coordinates stay bounded in time.
  const POINT wild[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
  // Vertices near the 32-bit limits must still give a region containing the origin.
  TRgn w(CreatePolygonRgn(wild, 3, ALTERNATE));
  EXPECT_TRUE(PtInRegion(w, 0, 0));
}

}  // namespace
}  // namespace qx
