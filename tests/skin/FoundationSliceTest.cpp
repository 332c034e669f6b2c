// Nine-grid, thirds, tiling, the cutters, the three-slice resizers and the
// PNG piece family, checked pixel for pixel on small marker images.
#include <gtest/gtest.h>

#include <functional>

#include "FoundationFixtures.h"
#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"

namespace qx {
namespace {

using test::Marker;
using test::MarkerImage;

// Every pixel of `image` equals src(map(x, y)).
void ExpectMapped(const TBitmap32& image, const TBitmap32& src, const std::function<TPoint(int, int)>& map) {
  // The lambda receives destination coordinates and returns the source pixel expected there.
  // ASSERT stops at the first mismatch and reports both positions.
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const TPoint s = map(x, y);
      ASSERT_EQ(image.Pixel(x, y), src.Pixel(s.X, s.Y)) << "at " << x << "," << y << " expected source " << s.X
                                                        << "," << s.Y;
    }
}

// The PNG's bitmap gets a copy of a marker image, so an alpha below 255 gives a translucent PNG.
std::unique_ptr<TPngImage> MarkerPng(int width, int height, uint8_t alpha = 0xFF) {
  auto png = std::make_unique<TPngImage>();
  png->Bitmap32().Assign(*MarkerImage(width, height, alpha));
  return png;
}

// ---------------------------------------------------------------------------
// Nine-grid and thirds

TEST(FoundationNineGrid, ThirdsWiderTargetKeepsEndsAndRepeatsTheMiddle) {
  // Thirds cut the source at columns 10 and 20; rows are not cut because the height is unchanged.
  // The 80 middle target columns repeat source columns 10..19, so x=55 shows 10+45%10=15. The
  // right end maps back by 70, so x=95 shows 25.
  auto src = MarkerImage(30, 30);
  TBitmap32 dst(100, 30);
  EXPECT_EQ(ThirdsCapInsets(30, 30, 100, 30), (TRect{10, 0, 20, 0}));
  StretchBitmap(*src, dst, false);
  ExpectMapped(dst, *src, [](int x, int y) -> TPoint {
    if (x < 10) return {x, y};
    if (x >= 90) return {x - 70, y};
    return {10 + (x - 10) % 10, y};
  });
}

// Along the height, the middle is stretched rather than tiled. The ten source rows 10..19 fill
// target rows 10..89 at eight rows each, so y=50 shows row 15.
TEST(FoundationNineGrid, ThirdsHigherTargetStretchesTheMiddleRows) {
  auto src = MarkerImage(30, 30);
  TBitmap32 dst(30, 100);
  EXPECT_EQ(ThirdsCapInsets(30, 30, 30, 100), (TRect{0, 10, 0, 20}));
  StretchBitmap(*src, dst, false);
  ExpectMapped(dst, *src, [](int x, int y) -> TPoint {
    if (y < 10) return {x, y};
    if (y >= 90) return {x, y - 70};
    return {x, 10 + (y - 10) / 8};  // ten rows stretched to eighty
  });
}

// The 60-pixel target leaves 40 middle columns between the 10-pixel corners. Tiling gives x=35 →
// 15; direct copy stretches each source column over four, giving x=35 → 16.
TEST(FoundationNineGrid, DirectCopyStretchesTheEdgesInsteadOfTilingThem) {
  auto src = MarkerImage(30, 30);
  struct Case {
    bool direct;
    std::function<int(int)> topEdgeColumn;  // the source column shown at x in 10..49 of row 0
  };
  const Case cases[] = {
      {false, [](int x) { return 10 + (x - 10) % 10; }},
      {true, [](int x) { return 10 + (x - 10) / 4; }},
  };
  for (const Case& c : cases) {
    TBitmap32 dst(60, 60);
    StretchBitmap(*src, dst, c.direct);
    for (int x = 10; x < 50; ++x) ASSERT_EQ(dst.Pixel(x, 0), src->Pixel(c.topEdgeColumn(x), 0)) << c.direct << " x " << x;
    // Centre stretched either way; corners at their own size.
    EXPECT_EQ(dst.Pixel(30, 30), src->Pixel(15, 15)) << c.direct;
    EXPECT_EQ(dst.Pixel(59, 59), src->Pixel(29, 29)) << c.direct;
    EXPECT_EQ(dst.Pixel(0, 0), src->Pixel(0, 0)) << c.direct;
  }
}

// With a 2-pixel source the cuts fall at 1 and 2. The corner is one pixel, the middle is one
// pixel, and the right and bottom parts are empty. Column and row 0 come from source 0; everything
// else shows source column or row 1.
TEST(FoundationNineGrid, TwoPixelImageHasEmptyRightColumnAndBottomRow) {
  auto src = MarkerImage(2, 2);
  EXPECT_EQ(ThirdsCapInsets(2, 2, 5, 5), (TRect{1, 1, 2, 2}));
  TBitmap32 dst(5, 5);
  StretchBitmap(*src, dst, false);
  ExpectMapped(dst, *src, [](int x, int y) -> TPoint { return {x == 0 ? 0 : 1, y == 0 ? 0 : 1}; });
}

// A 12-pixel target cannot hold two 10-pixel corners. The far corners start at 12-10=2, so target
// x=5 shows source 20+3=23, and the bottom-right corner is drawn last over the overlap.
TEST(FoundationNineGrid, TargetSmallerThanTheMarginsOverlapsCornersBottomRightOnTop) {
  auto src = MarkerImage(30, 30);
  TBitmap32 dst(12, 12);
  DrawBitmapCapInsets(*src, dst, {10, 10, 20, 20}, false);
  EXPECT_EQ(dst.Pixel(1, 1), src->Pixel(1, 1));      // top-left alone
  EXPECT_EQ(dst.Pixel(5, 1), src->Pixel(23, 1));     // top-right over top-left
  EXPECT_EQ(dst.Pixel(1, 5), src->Pixel(1, 23));     // bottom-left over top-left
  EXPECT_EQ(dst.Pixel(5, 5), src->Pixel(23, 23));    // bottom-right over all
  EXPECT_EQ(dst.Pixel(11, 11), src->Pixel(29, 29));
}

// At equal size each source pixel is drawn once. With dmBlend, each target pixel is exactly one
// blend over blue.
TEST(FoundationNineGrid, TranslucentPiecesBlendOverTheTarget) {
  auto src = MarkerImage(3, 3, 0x80);
  TBitmap32 dst(3, 3);
  dst.Clear(clBlue32);
  StretchBitmap(*src, dst, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Pixel(x, y), BlendReg(src->Pixel(x, y), clBlue32)) << x << "," << y;
}

// ---------------------------------------------------------------------------
// Tiling

TEST(FoundationTiling, StripRepeatsAlongTheMatchingSideAndCutsTheLastTile) {
  // The source rect and the target share their width, so tiles repeat downward. Nine rows become
  // 4+4+1, the last tile cut to its first row.
  auto src = MarkerImage(10, 4);
  TBitmap32 vertical(10, 9);
  TileBitmap(*src, vertical, TRect{0, 0, 10, 4}, TRect{0, 0, 10, 9});
  ExpectMapped(vertical, *src, [](int x, int y) -> TPoint { return {x, y % 4}; });

  // Here the heights match, so tiles run sideways: 25 columns become 10+10+5.
  TBitmap32 horizontal(25, 4);
  TileBitmap(*src, horizontal, TRect{0, 0, 10, 4}, TRect{0, 0, 25, 4});
  ExpectMapped(horizontal, *src, [](int x, int y) -> TPoint { return {x % 10, y}; });

  // Neither side matches: nothing is drawn.
  TBitmap32 other(7, 7);
  other.Clear(clWhite32);
  TileBitmap(*src, other, TRect{0, 0, 10, 4}, TRect{0, 0, 7, 7});
  EXPECT_EQ(other.Pixel(0, 0), clWhite32);
}

// Whole-surface tiling starts at the origin. A 7x5 target ends with a one-column and one-row
// partial tile.
TEST(FoundationTiling, WholeSurfaceTilingCoversThePartialLastRowAndColumn) {
  auto src = MarkerImage(3, 2);
  TBitmap32 dst(7, 5);
  TileBitmap(*src, dst);
  ExpectMapped(dst, *src, [](int x, int y) -> TPoint { return {x % 3, y % 2}; });
  TBitmap32 shifted(7, 5);
  // An offset of (1,1) moves the tile origin, so (6,4) shows ((6-1)%3, (4-1)%2) = (2,1).
  TileBitmap(*src, shifted, 1, 1);
  EXPECT_EQ(shifted.Pixel(1, 1), src->Pixel(0, 0));
  EXPECT_EQ(shifted.Pixel(6, 4), src->Pixel(2, 1));
}

// ---------------------------------------------------------------------------
// Cutters: every piece is an exact copy, colour and alpha, of its part.

TEST(FoundationCutters, SpliteImgCopiesEachPieceExactlyAndDropsTheRemainder) {
  // 31/3 gives 10-pixel pieces, and column 30 is dropped. Each piece keeps the source's dmBlend
  // mode.
  auto src = MarkerImage(31, 4, 0x80);
  TDynQxSkinImage pieces;
  SpliteImg(src.get(), 3, pieces);
  ASSERT_EQ(pieces.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(pieces[size_t(i)]->Width(), 10);
    ASSERT_EQ(pieces[size_t(i)]->Height(), 4);
    EXPECT_EQ(pieces[size_t(i)]->DrawMode(), dmBlend);
    ExpectMapped(*pieces[size_t(i)], *src, [i](int x, int y) -> TPoint { return {i * 10 + x, y}; });
  }
  // Height 4 split in two gives 2-row pieces, so piece 1 starts at row 2.
  SpliteVertImg(src.get(), 2, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectMapped(*pieces[1], *src, [](int x, int y) -> TPoint { return {x, 2 + y}; });
}

// Each case first fills the array with three pieces, so an empty result proves the array was
// cleared. Count 7 exceeds the 6-pixel width, so a piece would be under a pixel.
TEST(FoundationCutters, NothingToCutGivesAnEmptyArray) {
  auto src = MarkerImage(6, 6);
  TDynQxSkinImage pieces;
  struct Case {
    const TBitmap32* image;
    int count;
  };
  for (const Case& c : {Case{src.get(), 0}, Case{src.get(), -2}, Case{nullptr, 3}, Case{src.get(), 7}}) {
    SpliteImg(c.image, 3, pieces);  // something in the array first
    SpliteImg(c.image, c.count, pieces);
    EXPECT_TRUE(pieces.empty()) << c.count;
    SpliteVertImg(c.image, c.count, pieces);
    EXPECT_TRUE(pieces.empty()) << c.count;
  }
}

// A side of 5 keeps 5-pixel ends, and the middle takes the other 20 columns.
TEST(FoundationCutters, ThreeAndNinePieceCuts) {
  auto src = MarkerImage(30, 9);
  TDynQxSkinImage pieces;
  SpliteHorz3Img(src.get(), 5, pieces);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0]->Width(), 5);
  EXPECT_EQ(pieces[1]->Width(), 20);
  EXPECT_EQ(pieces[2]->Width(), 5);
  ExpectMapped(*pieces[2], *src, [](int x, int y) -> TPoint { return {25 + x, y}; });
  SpliteHorz3Img(src.get(), 10, pieces);  // not below a third: thirds
  EXPECT_EQ(pieces[0]->Width(), 10);

  // The nine-block is indexed [column][row]. block[2][1] covers columns 20..29 and rows 3..5 of
  // the 30x9 source.
  TImgArray9Block block;
  SpliteImgTo9Block(src.get(), block);
  ASSERT_EQ(block[2][1]->Width(), 10);
  ASSERT_EQ(block[2][1]->Height(), 3);
  ExpectMapped(*block[2][1], *src, [](int x, int y) -> TPoint { return {20 + x, 3 + y}; });  // [column][row]
}

// The second argument is the height and the third the width. A height of 4 in 10 rows starts at
// (10-4)/2=3, and the part is taken from the left edge.
TEST(FoundationCutters, CenterPartIsVerticallyCentredFromTheLeftOrAFullCopy) {
  auto src = MarkerImage(20, 10);
  auto part = SpliteImgCenterPart(src.get(), 4, 6);
  ASSERT_EQ(part->Width(), 6);
  ASSERT_EQ(part->Height(), 4);
  ExpectMapped(*part, *src, [](int x, int y) -> TPoint { return {x, 3 + y}; });
  // Asking for a height of 20, above the source's 10, returns the whole source.
  auto full = SpliteImgCenterPart(src.get(), 20, 6);
  ASSERT_EQ(full->Width(), 20);
  ExpectMapped(*full, *src, [](int x, int y) -> TPoint { return {x, y}; });
  EXPECT_EQ(SpliteImgCenterPart(nullptr, 4, 6), nullptr);
}

// ---------------------------------------------------------------------------
// Three-slice resizers

TEST(FoundationResizers, HorizontalThreeSlice) {
  // 30 columns to 50: the middle's 10 columns are stretched over 30, three each, so x=25 shows 15,
  // and x≥40 shows x-20.
  auto src = MarkerImage(30, 4);
  // Side 0: thirds; the middle stretched between the ends.
  auto wide = ResizeHorzImg(src.get(), 50, 0);
  ExpectMapped(*wide, *src, [](int x, int y) -> TPoint {
    if (x < 10) return {x, y};
    if (x >= 40) return {x - 20, y};
    return {10 + (x - 10) / 3, y};
  });
  // Side 5 to width 8: no room for the middle, only the left piece is copied.
  auto narrow = ResizeHorzImg(src.get(), 8, 5);
  ASSERT_EQ(narrow->Width(), 8);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(narrow->Pixel(x, 0), x < 5 ? src->Pixel(x, 0) : 0u) << x;
  // A width at most the left piece shows the left part.
  auto tiny = ResizeHorzImg(src.get(), 6, 0);
  ExpectMapped(*tiny, *src, [](int x, int y) -> TPoint { return {x, y}; });
  EXPECT_TRUE(ResizeHorzImg(src.get(), 0, 0)->Empty());
}

TEST(FoundationResizers, VerticalThreeSliceAndNineGridResize) {
  auto src = MarkerImage(4, 30);
  // The vertical resizer follows the same rule along rows: y=25 shows row 15.
  auto high = ResizeVertImg(src.get(), 50);
  ExpectMapped(*high, *src, [](int x, int y) -> TPoint {
    if (y < 10) return {x, y};
    if (y >= 40) return {x, y - 20};
    return {x, 10 + (y - 10) / 3};
  });
  // The nine-grid resize keeps the corners at their own size.
  auto square = MarkerImage(30, 30);
  auto resized = ResizeImg(square.get(), 60, 60);
  ASSERT_EQ(resized->Width(), 60);
  EXPECT_EQ(resized->Pixel(0, 0), square->Pixel(0, 0));
  EXPECT_EQ(resized->Pixel(59, 59), square->Pixel(29, 29));
  EXPECT_EQ(ResizeImg(nullptr, 10, 10), nullptr);
}

// ---------------------------------------------------------------------------
// PNG pieces

TEST(FoundationPng, CropValidatesTheBlockActuallyCopied) {
  // Both blocks are checked: the asked one and the one actually copied, which is sized by Dst. In
  // {3,0,1,4} the asked width ends at 4, but a 2-wide Dst would read columns 3..4. In {2,2,3,1}
  // the 1x1 Dst fits, but 2+3 leaves the 4-wide source.
  auto src = MarkerPng(4, 4);
  struct Case {
    int x, y, width, height, dstW, dstH;
    bool ok;
  };
  const Case cases[] = {
      {1, 1, 2, 2, 2, 2, true},
      {0, 0, 4, 4, 4, 4, true},
      {-1, 0, 2, 2, 2, 2, false},  // negative offsets are refused
      {0, -1, 2, 2, 2, 2, false},
      {3, 0, 1, 4, 2, 4, false},   // the asked block fits, the copied one (Dst's size) does not
      {0, 3, 4, 1, 4, 2, false},
      {2, 2, 3, 1, 1, 1, false},   // the asked block leaves the source
  };
  for (const Case& c : cases) {
    auto dst = CreateBlankPng(c.dstW, c.dstH);
    if (!c.ok) {
      EXPECT_THROW(CropPNG(*src, c.x, c.y, c.width, c.height, *dst), EQxSkinError) << c.x << "," << c.y;
      continue;
    }
    CropPNG(*src, c.x, c.y, c.width, c.height, *dst);
    ExpectMapped(dst->Bitmap32(), src->Bitmap32(), [&](int x, int y) -> TPoint { return {c.x + x, c.y + y}; });
  }
  // CopyPng copies a Dst-sized block. Start 3 with a 2-wide Dst reaches column 4, past the source.
  auto one = CreateBlankPng(2, 4);
  EXPECT_THROW(CopyPng(*src, *one, -1), EQxSkinError);
  try {
    CopyPng(*src, *one, 3);
    FAIL() << "no exception";
  } catch (const EQxSkinError& e) {
    EXPECT_EQ(e.Message(), u"Invalid position/size");
  }
}

// 31/3 is 10 with a remainder of 1, so the third piece is 11 wide and starts at column 20.
TEST(FoundationPng, SplitsGiveTheRemainderToTheLastPiece) {
  auto src = MarkerPng(31, 31, 0x40);
  TPngArray3Block three;
  SplitePngTo3horzBlock(*src, three);
  EXPECT_EQ(three[0]->Width(), 10);
  EXPECT_EQ(three[1]->Width(), 10);
  EXPECT_EQ(three[2]->Width(), 11);
  ExpectMapped(three[2]->Bitmap32(), src->Bitmap32(), [](int x, int y) -> TPoint { return {20 + x, y}; });
  TPngArray9Block nine;
  // The nine-block here is indexed [row][column], so nine[2][0] is the bottom-left piece starting
  // at row 20.
  SplitePngTo9Block(*src, nine);
  EXPECT_EQ(nine[2][2]->Width(), 11);
  EXPECT_EQ(nine[2][2]->Height(), 11);
  ExpectMapped(nine[2][0]->Bitmap32(), src->Bitmap32(), [](int x, int y) -> TPoint { return {x, 20 + y}; });  // [row][column]
  TPngArray row;
  // SplitePng gives 31/4=7 to every piece, the last included, so columns 28..30 are left out.
  SplitePng(*src, 4, row);
  ASSERT_EQ(row.size(), 4u);
  EXPECT_EQ(row[3]->Width(), 7);
  SplitePng(TPngImage(), 4, row);
  EXPECT_TRUE(row.empty());
}

TEST(FoundationPng, ResizeRepeatsEdgesAndCentreWithoutStretching) {
  auto src = MarkerPng(6, 6, 0xC0);
  auto result = ResizePng(*src, 10, 8);
  ASSERT_EQ(result->Width(), 10);
  ASSERT_EQ(result->Height(), 8);
  // Thirds of 6 are 2. The ends keep their two pixels, and the middle repeats source 2..3. For
  // size 10, x=5 shows 3 and x=9 shows 4+9-8=5.
  auto axis = [](int v, int size) { return v < 2 ? v : v >= size - 2 ? 4 + v - (size - 2) : 2 + v % 2; };
  ExpectMapped(result->Bitmap32(), src->Bitmap32(), [&](int x, int y) -> TPoint { return {axis(x, 10), axis(y, 8)}; });
  // Cut at given lines instead of thirds; cuts outside the picture fall back to thirds.
  auto cut = ResizePng(*src, 10, 6, TRect{1, 0, 5, 0}, TRect{0, 0, 0, 6});
  EXPECT_EQ(cut->Bitmap32().Pixel(9, 0), src->Bitmap32().Pixel(5, 0));
  // A left cut of -1 lies outside the picture, so the result is identical to the thirds case.
  auto fallback = ResizePng(*src, 10, 8, TRect{-1, 0, 5, 0}, TRect{0, 0, 0, 6});
  ExpectMapped(fallback->Bitmap32(), src->Bitmap32(), [&](int x, int y) -> TPoint { return {axis(x, 10), axis(y, 8)}; });
  EXPECT_TRUE(ResizePng(*src, 0, 5)->Empty());
}

TEST(FoundationPng, ThreeSliceResizesTileTheMiddle) {
  auto src = MarkerPng(6, 3);
  // Side 0 gives thirds of 2. Nine columns leave five middle columns repeating source 2..3, so x=5
  // shows 3 and x=8 shows 5.
  auto wide = ResizeHorzPng(*src, 9, 0);
  ExpectMapped(wide->Bitmap32(), src->Bitmap32(), [](int x, int y) -> TPoint {
    if (x < 2) return {x, y};
    if (x >= 7) return {x - 3, y};
    return {2 + x % 2, y};
  });
  auto tall = MarkerPng(3, 6);
  auto high = ResizeVertPng(*tall, 9);
  ExpectMapped(high->Bitmap32(), tall->Bitmap32(), [](int x, int y) -> TPoint {
    if (y < 2) return {x, y};
    if (y >= 7) return {x, y - 3};
    return {x, 2 + y % 2};
  });
}

// The target starts white. Every expected pixel is a single merge of a source pixel over white, so
// edges and corners are not laid over stretched centre pixels.
TEST(FoundationPng, ExtendPictureBlendsEdgesOverTheOriginalContent) {
  auto src = MarkerPng(6, 6, 0x80);
  const TBitmap32& s = src->Bitmap32();
  TBitmap bitmap(10, 10);
  bitmap.Bitmap32().Clear(clWhite32);
  ExtendPicture(*src, bitmap);
  const TBitmap32& out = bitmap.Bitmap32();
  // Edges and corners lie over the picture as it was, not over the stretched centre.
  EXPECT_EQ(out.Pixel(0, 0), MergeReg(s.Pixel(0, 0), clWhite32));
  // The 2-pixel corner sits at columns 8..9, so (9,9) shows source (5,5).
  EXPECT_EQ(out.Pixel(9, 9), MergeReg(s.Pixel(5, 5), clWhite32));
  EXPECT_EQ(out.Pixel(0, 5), MergeReg(s.Pixel(0, 3), clWhite32));  // the left edge repeats from row 0
  EXPECT_EQ(out.Pixel(5, 5), MergeReg(s.Pixel(3, 3), clWhite32));  // the centre stretched
}

// ---------------------------------------------------------------------------
// Fill types and scaling

TEST(FoundationFill, EmptySourcesDrawNothing) {
  // The white 8x8 target must stay unchanged after every fill type and both auto-stretch calls
  // with an empty or null source.
  TBitmap32 empty;
  TBitmap32 dst(8, 8);
  dst.Clear(clWhite32);
  for (TQxPngFillType type : {ftNormal, ftTile, ftAutoStretch, ftCenter, ftStretch, ftGradient}) {
    DrawImage(empty, dst, type);
    DrawPng(TPngImage(), dst, type);
  }
  AutoStretchBitmap(&empty, &dst, false, 0);
  AutoStretchBitmap(nullptr, &dst, false, 0);
  AutoStretchBitmapEx(&empty, &dst);
  EXPECT_EQ(dst.Width(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), clWhite32);
}

// Centring places the 2x2 source at (6-2)/2=2. Stretching to 4x4 gives each source pixel a 2x2
// block.
TEST(FoundationFill, FillTypesPlaceThePicture) {
  auto src = MarkerImage(2, 2);
  TBitmap32 centre(6, 6);
  DrawImage(*src, centre, ftCenter);
  EXPECT_EQ(centre.Pixel(2, 2), src->Pixel(0, 0));
  EXPECT_EQ(centre.Pixel(3, 3), src->Pixel(1, 1));
  TBitmap32 stretch(4, 4);
  DrawImage(*src, stretch, ftStretch);
  ExpectMapped(stretch, *src, [](int x, int y) -> TPoint { return {x / 2, y / 2}; });
  // A stretched PNG resizes the target to the scaled size.
  auto png = MarkerPng(4, 2);
  TBitmap32 target(8, 8);
  DrawPng(*png, target, ftStretch);
  EXPECT_EQ(target.Width(), 8);
  EXPECT_EQ(target.Height(), 4);
}

TEST(FoundationFill, AutoStretchCoversTheTarget) {
  TBitmap32 src(10, 10);
  src.Clear(clRed32);
  TBitmap32 dst(20, 40);
  dst.Clear(clWhite32);
  // Passing true sets the source's resampler to a linear one. The red source covers the 20x40
  // target along column 10, checked from row 2 to row 37.
  AutoStretchBitmap(&src, &dst, true, 0);
  EXPECT_EQ(src.ResamplerClassName(), u"TLinearResampler");
  for (int y = 2; y < 38; ++y) ASSERT_EQ(dst.Pixel(10, y), clRed32) << y;
  TBitmap32 resized;
  // A factor of 1.5 turns 10 pixels into 15.
  ResizeBitmap32(src, resized, 1.5f);
  EXPECT_EQ(resized.Width(), 15);
  EXPECT_EQ(resized.Pixel(7, 7), clRed32);
}

TEST(FoundationFill, ShakeRotatesAboutAPivot) {
  auto src = MarkerImage(4, 2);
  TBitmap32 still;
  still.Assign(*src);
  // Even at angle 0 the bitmap gets custom draw mode and an outer colour of clNone.
  ShakeBitmap(still, 0);  // no angle: the picture stays where it is
  ExpectMapped(still, *src, [](int x, int y) -> TPoint { return {x, y}; });
  EXPECT_EQ(still.DrawMode(), dmCustom);
  EXPECT_EQ(still.OuterColor(), TColor32(clNone));
  TBitmap32 turned;
  turned.Assign(*src);
  // A 90-degree turn swaps the sides, so 4x2 becomes 2x4.
  ShakeBitmapGR32(turned, 90, true, clBlack, true);
  EXPECT_EQ(turned.Width(), 2);
  EXPECT_EQ(turned.Height(), 4);
}

}  // namespace
}  // namespace qx
