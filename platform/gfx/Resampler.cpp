#include "platform/gfx/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx/Bitmap32.h"

namespace qx {

namespace {

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// One axis of a stretch: destination coordinates [first, last) that map into
// the source, found from a monotone mapping.
struct TAxisRange {
  int First = 0;
  int Last = 0;
};

// The part of DstRect inside DstClip, per axis.
bool ClipAxes(const TRect& DstRect, const TRect& DstClip, TAxisRange& xs, TAxisRange& ys) {
  xs = {std::max(DstRect.Left, DstClip.Left), std::min(DstRect.Right, DstClip.Right)};
  ys = {std::max(DstRect.Top, DstClip.Top), std::min(DstRect.Bottom, DstClip.Bottom)};
  return xs.First < xs.Last && ys.First < ys.Last;
}

// Nearest source index of destination coordinate d: floor of the pixel centre's image.
int NearestIndex(int d, int dstStart, int dstLen, int srcStart, int srcLen) {
  const int64_t num = (2 * int64_t(d - dstStart) + 1) * srcLen;
  return srcStart + int(FloorDiv(num, 2 * int64_t(dstLen)));
}

// Sample position of destination coordinate d in 16.16 fixed point (rounded),
// pixel centres at integers: srcStart + (d - dstStart + 0.5) * srcLen / dstLen - 0.5.
int64_t LinearPos(int d, int dstStart, int dstLen, int srcStart, int srcLen) {
  const int64_t num = (2 * int64_t(d - dstStart) + 1) * srcLen * 65536;
  return FloorDiv(num + dstLen, 2 * int64_t(dstLen)) + int64_t(srcStart) * 65536 - 32768;
}

// A sample position in 16.16 lies over the source when its pixel-area
// coordinate (position + 0.5) is in [0, len).
bool LinearPosInside(int64_t pos, int len) { return pos >= -32768 && pos < int64_t(len) * 65536 - 32768; }

// Trims a monotone destination range to the coordinates for which inside(d) holds.
template <class Inside>
void TrimRange(TAxisRange& r, Inside inside) {
  while (r.First < r.Last && !inside(r.First)) ++r.First;
  while (r.Last > r.First && !inside(r.Last - 1)) --r.Last;
}

struct TLinearTap {
  int I0 = 0;       // first source index (may be outside)
  uint32_t F = 0;   // weight of I0 + 1, 0..255 (of 256)
};

TLinearTap TapOf(int64_t pos) { return {int(pos >> 16), uint32_t((pos >> 8) & 0xFF)}; }

TColor32 FetchSafe(const TBitmap32& Src, int x, int y) {
  x = std::clamp(x, 0, Src.Width() - 1);
  y = std::clamp(y, 0, Src.Height() - 1);
  return Src.Pixel(x, y);
}

TColor32 FetchTransparent(const TBitmap32& Src, int x, int y) {
  if (x < 0 || y < 0 || x >= Src.Width() || y >= Src.Height()) return 0;
  return Src.Pixel(x, y);
}

TColor32 Fetch(const TBitmap32& Src, int x, int y, TPixelAccessMode mode) {
  return mode == pamTransparent ? FetchTransparent(Src, x, y) : FetchSafe(Src, x, y);
}

// Bilinear mix, fx and fy the weights (of 256) of the second column and row.
// Pixels of equal alpha mix channel by channel; otherwise each colour is
// weighted by its alpha so that transparent neighbours lend no colour.
TColor32 Bilinear(TColor32 p00, TColor32 p10, TColor32 p01, TColor32 p11, uint32_t fx, uint32_t fy) {
  const uint32_t w00 = (256 - fx) * (256 - fy);
  const uint32_t w10 = fx * (256 - fy);
  const uint32_t w01 = (256 - fx) * fy;
  const uint32_t w11 = fx * fy;
  const uint32_t a00 = p00 >> 24, a10 = p10 >> 24, a01 = p01 >> 24, a11 = p11 >> 24;
  if (a00 == a10 && a00 == a01 && a00 == a11) {
    TColor32 r = a00 << 24;
    for (int s = 0; s < 24; s += 8) {
      const uint32_t c = w00 * ((p00 >> s) & 0xFF) + w10 * ((p10 >> s) & 0xFF) + w01 * ((p01 >> s) & 0xFF) +
                         w11 * ((p11 >> s) & 0xFF);
      r |= ((c + 32768) >> 16) << s;
    }
    return r;
  }
  const uint64_t v00 = uint64_t(w00) * a00, v10 = uint64_t(w10) * a10, v01 = uint64_t(w01) * a01,
                 v11 = uint64_t(w11) * a11;
  const uint64_t A = v00 + v10 + v01 + v11;
  if (A == 0) {  // every weighted pixel is transparent: mix the colours plainly, alpha 0
    TColor32 r = 0;
    for (int s = 0; s < 24; s += 8) {
      const uint32_t c = w00 * ((p00 >> s) & 0xFF) + w10 * ((p10 >> s) & 0xFF) + w01 * ((p01 >> s) & 0xFF) +
                         w11 * ((p11 >> s) & 0xFF);
      r |= ((c + 32768) >> 16) << s;
    }
    return r;
  }
  TColor32 r = TColor32((A + 32768) >> 16) << 24;
  for (int s = 0; s < 24; s += 8) {
    const uint64_t c = v00 * ((p00 >> s) & 0xFF) + v10 * ((p10 >> s) & 0xFF) + v01 * ((p01 >> s) & 0xFF) +
                       v11 * ((p11 >> s) & 0xFF);
    r |= TColor32((c + A / 2) / A) << s;
  }
  return r;
}

// One source column mixed vertically: plain channel sums and alpha-weighted
// ones, with weights (256 - fy) and fy.
struct TColumnMix {
  uint32_t C[3] = {};   // sum of w * channel (blue, green, red)
  uint32_t P[3] = {};   // sum of w * alpha * channel
  uint32_t A = 0;       // sum of w * alpha
  int Alpha = -1;       // the common alpha of both pixels, -1 when they differ
};

TColumnMix MixColumn(TColor32 p0, TColor32 p1, uint32_t fy) {
  TColumnMix m;
  const uint32_t w0 = 256 - fy, w1 = fy;
  const uint32_t a0 = p0 >> 24, a1 = p1 >> 24;
  for (int c = 0; c < 3; ++c) {
    const uint32_t c0 = (p0 >> (8 * c)) & 0xFF, c1 = (p1 >> (8 * c)) & 0xFF;
    m.C[c] = w0 * c0 + w1 * c1;
    m.P[c] = w0 * a0 * c0 + w1 * a1 * c1;
  }
  m.A = w0 * a0 + w1 * a1;
  m.Alpha = a0 == a1 ? int(a0) : -1;
  return m;
}

// Bilinear() from two mixed columns, the second weighted fx.
TColor32 MixColumns(const TColumnMix& l, const TColumnMix& r, uint32_t fx) {
  const uint32_t w0 = 256 - fx, w1 = fx;
  if (l.Alpha >= 0 && l.Alpha == r.Alpha) {
    TColor32 out = TColor32(l.Alpha) << 24;
    for (int c = 0; c < 3; ++c) out |= ((w0 * l.C[c] + w1 * r.C[c] + 32768) >> 16) << (8 * c);
    return out;
  }
  const uint64_t A = uint64_t(w0) * l.A + uint64_t(w1) * r.A;
  if (A == 0) {
    TColor32 out = 0;
    for (int c = 0; c < 3; ++c) out |= ((w0 * l.C[c] + w1 * r.C[c] + 32768) >> 16) << (8 * c);
    return out;
  }
  TColor32 out = TColor32((A + 32768) >> 16) << 24;
  for (int c = 0; c < 3; ++c) {
    const uint64_t num = uint64_t(w0) * l.P[c] + uint64_t(w1) * r.P[c];
    out |= TColor32((num + A / 2) / A) << (8 * c);
  }
  return out;
}

TColor32 LinearSample(const TBitmap32& Src, TLinearTap tx, TLinearTap ty, TPixelAccessMode mode) {
  const int x0 = tx.I0, y0 = ty.I0;
  // Inside the bitmap the four pixels are read directly.
  if (x0 >= 0 && y0 >= 0 && x0 + 1 < Src.Width() && y0 + 1 < Src.Height()) {
    const TColor32* r0 = Src.ScanLine(y0) + x0;
    const TColor32* r1 = Src.ScanLine(y0 + 1) + x0;
    return Bilinear(r0[0], r0[1], r1[0], r1[1], tx.F, ty.F);
  }
  return Bilinear(Fetch(Src, x0, y0, mode), Fetch(Src, x0 + 1, y0, mode), Fetch(Src, x0, y0 + 1, mode),
                  Fetch(Src, x0 + 1, y0 + 1, mode), tx.F, ty.F);
}

// The same quantisation as the stretch: to 1/65536, then the weight in 1/256.
TLinearTap TapOfReal(double v) { return TapOf(int64_t(std::floor(v * 65536.0 + 0.5))); }

// Real coordinates are limited so that far-away points cannot overflow an int.
double Limit(double v) { return std::clamp(v, -1e8, 1e8); }

}  // namespace

// --- base

void TCustomResampler::SampleRow(const TBitmap32& Src, double X, double Y, double DX, double DY, TColor32* out,
                                 int count) const {
  for (int i = 0; i < count; ++i) out[i] = GetSample(Src, X + DX * i, Y + DY * i);
}

void TCustomResampler::Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect,
                               const TRect& DstClip, const TRowSink& Sink) const {
  TAxisRange xs, ys;
  if (Src.Empty() || SrcRect.IsEmpty() || DstRect.IsEmpty() || !ClipAxes(DstRect, DstClip, xs, ys)) return;
  const double sx = double(SrcRect.Width()) / DstRect.Width();
  const double sy = double(SrcRect.Height()) / DstRect.Height();
  auto srcX = [&](int x) { return SrcRect.Left + (x - DstRect.Left + 0.5) * sx; };
  auto srcY = [&](int y) { return SrcRect.Top + (y - DstRect.Top + 0.5) * sy; };
  TrimRange(xs, [&](int x) { return srcX(x) >= 0 && srcX(x) < Src.Width(); });
  TrimRange(ys, [&](int y) { return srcY(y) >= 0 && srcY(y) < Src.Height(); });
  if (xs.First >= xs.Last) return;
  std::vector<TColor32> row(size_t(xs.Last - xs.First));
  for (int y = ys.First; y < ys.Last; ++y) {
    SampleRow(Src, srcX(xs.First) - 0.5, srcY(y) - 0.5, sx, 0, row.data(), int(row.size()));
    Sink(xs.First, y, row.data(), int(row.size()));
  }
}

// --- nearest

TColor32 TNearestResampler::GetSample(const TBitmap32& Src, double X, double Y) const {
  if (Src.Empty()) return 0;
  const int x = int(std::floor(Limit(X) + 0.5));
  const int y = int(std::floor(Limit(Y) + 0.5));
  return Fetch(Src, x, y, FPixelAccessMode);
}

void TNearestResampler::Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect,
                                const TRect& DstClip, const TRowSink& Sink) const {
  TAxisRange xs, ys;
  if (Src.Empty() || SrcRect.IsEmpty() || DstRect.IsEmpty() || !ClipAxes(DstRect, DstClip, xs, ys)) return;
  const int dw = DstRect.Width(), dh = DstRect.Height(), sw = SrcRect.Width(), sh = SrcRect.Height();
  auto colOf = [&](int x) { return NearestIndex(x, DstRect.Left, dw, SrcRect.Left, sw); };
  auto rowOf = [&](int y) { return NearestIndex(y, DstRect.Top, dh, SrcRect.Top, sh); };
  TrimRange(xs, [&](int x) { return colOf(x) >= 0 && colOf(x) < Src.Width(); });
  TrimRange(ys, [&](int y) { return rowOf(y) >= 0 && rowOf(y) < Src.Height(); });
  if (xs.First >= xs.Last) return;
  const int n = xs.Last - xs.First;
  std::vector<int> cols(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cols[size_t(i)] = colOf(xs.First + i);
  std::vector<TColor32> row(static_cast<size_t>(n));
  int rowSource = -1;
  for (int y = ys.First; y < ys.Last; ++y) {
    const int sy = rowOf(y);
    if (sy != rowSource) {  // enlarged rows repeat: gather each source row once
      const TColor32* s = Src.ScanLine(sy);
      for (int i = 0; i < n; ++i) row[size_t(i)] = s[cols[size_t(i)]];
      rowSource = sy;
    }
    Sink(xs.First, y, row.data(), n);
  }
}

// --- linear

TColor32 TLinearResampler::GetSample(const TBitmap32& Src, double X, double Y) const {
  if (Src.Empty()) return 0;
  return LinearSample(Src, TapOfReal(Limit(X)), TapOfReal(Limit(Y)), FPixelAccessMode);
}

void TLinearResampler::Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect,
                               const TRect& DstClip, const TRowSink& Sink) const {
  TAxisRange xs, ys;
  if (Src.Empty() || SrcRect.IsEmpty() || DstRect.IsEmpty() || !ClipAxes(DstRect, DstClip, xs, ys)) return;
  const int dw = DstRect.Width(), dh = DstRect.Height(), sw = SrcRect.Width(), sh = SrcRect.Height();
  auto xPos = [&](int x) { return LinearPos(x, DstRect.Left, dw, SrcRect.Left, sw); };
  auto yPos = [&](int y) { return LinearPos(y, DstRect.Top, dh, SrcRect.Top, sh); };
  TrimRange(xs, [&](int x) { return LinearPosInside(xPos(x), Src.Width()); });
  TrimRange(ys, [&](int y) { return LinearPosInside(yPos(y), Src.Height()); });
  if (xs.First >= xs.Last) return;
  const int n = xs.Last - xs.First;
  std::vector<TLinearTap> taps(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) taps[size_t(i)] = TapOf(xPos(xs.First + i));
  // Separable form of Bilinear(): each destination row first mixes its two
  // source rows column by column, then each pixel mixes two columns. The sums
  // are the same integers as in Bilinear(), so the pixels are identical.
  const int firstCol = taps.front().I0, lastCol = taps.back().I0 + 1;
  for (auto& t : taps) t.I0 -= firstCol;
  std::vector<TColumnMix> cols(static_cast<size_t>(lastCol - firstCol + 1));
  std::vector<TColor32> row(static_cast<size_t>(n));
  for (int y = ys.First; y < ys.Last; ++y) {
    const TLinearTap ty = TapOf(yPos(y));
    for (int j = firstCol; j <= lastCol; ++j)
      cols[size_t(j - firstCol)] =
          MixColumn(Fetch(Src, j, ty.I0, FPixelAccessMode), Fetch(Src, j, ty.I0 + 1, FPixelAccessMode), ty.F);
    for (int i = 0; i < n; ++i) {
      const TLinearTap t = taps[size_t(i)];
      row[size_t(i)] = MixColumns(cols[size_t(t.I0)], cols[size_t(t.I0) + 1], t.F);
    }
    Sink(xs.First, y, row.data(), n);
  }
}

// --- draft

void TDraftResampler::Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect,
                              const TRect& DstClip, const TRowSink& Sink) const {
  const int dw = DstRect.Width(), dh = DstRect.Height(), sw = SrcRect.Width(), sh = SrcRect.Height();
  if (dw >= sw && dh >= sh) {
    TLinearResampler::Stretch(Src, SrcRect, DstRect, DstClip, Sink);
    return;
  }
  TAxisRange xs, ys;
  if (Src.Empty() || SrcRect.IsEmpty() || DstRect.IsEmpty() || !ClipAxes(DstRect, DstClip, xs, ys)) return;
  auto colOf = [&](int x) { return NearestIndex(x, DstRect.Left, dw, SrcRect.Left, sw); };
  auto rowOf = [&](int y) { return NearestIndex(y, DstRect.Top, dh, SrcRect.Top, sh); };
  TrimRange(xs, [&](int x) { return colOf(x) >= 0 && colOf(x) < Src.Width(); });
  TrimRange(ys, [&](int y) { return rowOf(y) >= 0 && rowOf(y) < Src.Height(); });
  if (xs.First >= xs.Last) return;
  // The box of destination coordinate d: [start, end) of the source, at least
  // one pixel, clipped to the bitmap (the centre pixel is always inside).
  auto box = [](int d, int dstStart, int dstLen, int srcStart, int srcLen, int limit, int centre) {
    int a = srcStart + int(FloorDiv(int64_t(d - dstStart) * srcLen, dstLen));
    int b = srcStart + int(FloorDiv(int64_t(d - dstStart + 1) * srcLen, dstLen));
    a = std::clamp(a, 0, limit);
    b = std::clamp(b, 0, limit);
    if (b <= a) {
      a = centre;
      b = centre + 1;
    }
    return std::pair<int, int>(a, b);
  };
  const int n = xs.Last - xs.First;
  std::vector<TColor32> row(static_cast<size_t>(n));
  for (int y = ys.First; y < ys.Last; ++y) {
    const auto [y0, y1] = box(y, DstRect.Top, dh, SrcRect.Top, sh, Src.Height(), rowOf(y));
    for (int i = 0; i < n; ++i) {
      const int x = xs.First + i;
      const auto [x0, x1] = box(x, DstRect.Left, dw, SrcRect.Left, sw, Src.Width(), colOf(x));
      uint64_t a = 0, r = 0, g = 0, b = 0, pr = 0, pg = 0, pb = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const TColor32* s = Src.ScanLine(sy);
        for (int sx = x0; sx < x1; ++sx) {
          const TColor32 p = s[sx];
          const uint32_t pa = p >> 24;
          a += pa;
          r += uint64_t(pa) * RedComponent(p);
          g += uint64_t(pa) * GreenComponent(p);
          b += uint64_t(pa) * BlueComponent(p);
          pr += RedComponent(p);
          pg += GreenComponent(p);
          pb += BlueComponent(p);
        }
      }
      const uint64_t count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
      TColor32 out;
      if (a == 0)  // all transparent: plain average of the colours
        out = Color32(uint8_t((pr + count / 2) / count), uint8_t((pg + count / 2) / count),
                      uint8_t((pb + count / 2) / count), 0);
      else
        out = Color32(uint8_t((r + a / 2) / a), uint8_t((g + a / 2) / a), uint8_t((b + a / 2) / a),
                      uint8_t((a + count / 2) / count));
      row[size_t(i)] = out;
    }
    Sink(xs.First, y, row.data(), n);
  }
}

// --- registry

namespace {

struct TResamplerClass {
  String Name;
  TResamplerFactory Factory;
};

std::vector<TResamplerClass>& Registry() {
  static std::vector<TResamplerClass> classes = {
      {u"TNearestResampler", [] { return std::make_unique<TNearestResampler>(); }},
      {u"TLinearResampler", [] { return std::make_unique<TLinearResampler>(); }},
      {u"TDraftResampler", [] { return std::make_unique<TDraftResampler>(); }},
  };
  return classes;
}

bool SameNameAscii(const String& a, const String& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

TResamplerClass* FindClass(const String& name) {
  for (auto& c : Registry())
    if (SameNameAscii(c.Name, name)) return &c;
  return nullptr;
}

}  // namespace

void RegisterResampler(const String& className, TResamplerFactory factory) {
  if (!factory) throw EResamplerError(u"Resampler class \"" + className + u"\" has no factory");
  if (TResamplerClass* c = FindClass(className))
    c->Factory = std::move(factory);
  else
    Registry().push_back({className, std::move(factory)});
}

std::unique_ptr<TCustomResampler> CreateResampler(const String& className) {
  if (TResamplerClass* c = FindClass(className)) {
    auto r = c->Factory();
    if (r) return r;
  }
  throw EResamplerError(u"Unknown resampler class \"" + className + u"\"");
}

bool ResamplerClassExists(const String& className) { return FindClass(className) != nullptr; }

std::vector<String> ResamplerClassNames() {
  std::vector<String> names;
  for (const auto& c : Registry()) names.push_back(c.Name);
  return names;
}

}  // namespace qx
