// The layered image view: layers, their collection, placement of the main
// bitmap, the three paint stages and the optimised repaint of changed areas.
#include "platform/vcl/Image32.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/StdReg.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace {

// Floor and ceiling cover every partly covered pixel. For example, {1.2, 3.7, 10.1, 5.5} gives {1,
// 3, 11, 6}.
TRect OuterRect(const TFloatRect& r) {
  return Rect(int(std::floor(r.Left)), int(std::floor(r.Top)), int(std::ceil(r.Right)), int(std::ceil(r.Bottom)));
}

// Each edge rounds to the nearest pixel. For example, {1.2, 3.7, 10.5, 5.5} gives {1, 4, 11, 6}.
TRect PixelRect(const TFloatRect& r) {
  return Rect(int(std::lround(r.Left)), int(std::lround(r.Top)), int(std::lround(r.Right)), int(std::lround(r.Bottom)));
}

}  // namespace

// --- TCustomLayer

TCustomLayer::TCustomLayer(TLayerCollection* collection) : FCollection(collection) {
  // The layer joins at the top of the collection, and InsertLayer's Update repaints its area.
  if (FCollection) FCollection->InsertLayer(this);
}

TCustomLayer::~TCustomLayer() {
  if (!FCollection) return;
  TLayerCollection* c = FCollection;
  // Whether to repaint is decided before RemoveLayer clears FCollection. The whole viewport is
  // invalidated because, in a base destructor, the derived GetUpdateRect is no longer reachable.
  // During Clear this is skipped, and the collection repaints once at the end.
  const bool repaint = FVisible && !c->FClearing && c->Owner();
  c->RemoveLayer(this);
  if (repaint) c->Owner()->InvalidateArea(c->Owner()->GetViewportRect());
}

int TCustomLayer::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  // The lookup is a linear search; a detached layer reports -1.
  return it == items.end() ? -1 : int(it - items.begin());
}

void TCustomLayer::SetIndex(int value) {
  if (FCollection) FCollection->MoveLayer(this, value);
}

// MoveLayer clamps the index, so Count() - 1 always lands on the top position.
void TCustomLayer::BringToFront() { SetIndex(FCollection ? FCollection->Count() - 1 : 0); }
void TCustomLayer::SendToBack() { SetIndex(0); }

void TCustomLayer::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  // The area is invalidated whichever way visibility changes, so hiding a layer also repaints what
  // it covered.
  UpdateRect(GetUpdateRect());
  if (OnChange) OnChange(this);
}

bool TCustomLayer::HitTest(int X, int Y) const { return FVisible && DoHitTest(X, Y); }

void TCustomLayer::Update() {
  if (FVisible) UpdateRect(GetUpdateRect());
}

void TCustomLayer::Changed() {
  Update();
  if (OnChange) OnChange(this);
}

TRect TCustomLayer::GetUpdateRect() const {
  // A plain layer may paint anywhere, so its update area is the whole viewport.
  if (!FCollection || !FCollection->Owner()) return TRect();
  return FCollection->Owner()->GetViewportRect();
}

void TCustomLayer::UpdateRect(const TRect& r) {
  // Invalidation is suppressed while the collection is being cleared.
  if (FCollection && FCollection->Owner() && !FCollection->FClearing) FCollection->Owner()->InvalidateArea(r);
}

void TCustomLayer::Paint(TBitmap32& buffer) {
  if (OnPaint) OnPaint(this, buffer);
}

void TCustomLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TCustomLayer::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TCustomLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// --- TPositionedLayer

TPositionedLayer::TPositionedLayer(TLayerCollection* collection) : TCustomLayer(collection) {}

void TPositionedLayer::SetLocation(const TFloatRect& value) {
  if (value == FLocation) return;
  // The old area is captured before the change and invalidated here, and Changed invalidates the
  // new area, so both the vacated and the covered pixels repaint.
  const TRect old = GetUpdateRect();
  FLocation = value;
  if (Visible()) UpdateRect(old);
  Changed();
}

void TPositionedLayer::SetScaled(bool value) {
  if (value == FScaled) return;
  const TRect old = GetUpdateRect();
  FScaled = value;
  if (Visible()) UpdateRect(old);
  Changed();
}

TFloatRect TPositionedLayer::GetAdjustedLocation() const {
  // Unscaled locations are viewport coordinates; scaled ones are bitmap coordinates mapped through
  // the image's placement and scale.
  if (!FScaled || !LayerCollection()) return FLocation;
  TFloatPoint a = LayerCollection()->LocalToViewport({FLocation.Left, FLocation.Top}, true);
  TFloatPoint b = LayerCollection()->LocalToViewport({FLocation.Right, FLocation.Bottom}, true);
  return {a.X, a.Y, b.X, b.Y};
}

TRect TPositionedLayer::GetUpdateRect() const { return OuterRect(GetAdjustedLocation()); }

bool TPositionedLayer::DoHitTest(int X, int Y) const {
  const TFloatRect r = GetAdjustedLocation();
  // The right and bottom edges are excluded.
  return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

// --- TBitmapLayer

TBitmapLayer::TBitmapLayer(TLayerCollection* collection)
    : TPositionedLayer(collection), FBitmap(std::make_unique<TBitmap32>()) {
  FBitmap->SetDrawMode(dmBlend);
  // Any change to the layer's bitmap repaints the layer and fires OnChange.
  FBitmap->SetOnChange([this](TBitmap32&) { Changed(); });
}

// The bitmap member outlives this destructor body; clearing the callback stops it calling Changed
// on a half-destroyed layer.
TBitmapLayer::~TBitmapLayer() { FBitmap->SetOnChange(nullptr); }

void TBitmapLayer::Paint(TBitmap32& buffer) {
  const TRect dst = PixelRect(GetAdjustedLocation());
  if (!FBitmap->Empty() && !dst.IsEmpty()) FBitmap->DrawTo(buffer, dst);
  TPositionedLayer::Paint(buffer);
}

bool TBitmapLayer::DoHitTest(int X, int Y) const {
  if (!TPositionedLayer::DoHitTest(X, Y)) return false;
  if (!FAlphaHit) return true;
  if (FBitmap->Empty()) return false;
  const TFloatRect r = GetAdjustedLocation();
  if (r.Width() <= 0 || r.Height() <= 0) return false;
  // The viewport point is mapped proportionally to a bitmap pixel and clamped. For example, a
  // 100-wide location starting at 10 holding a 50-wide bitmap maps X = 60 to column 25.
  const int bx = std::clamp(int((X - r.Left) * FBitmap->Width() / r.Width()), 0, FBitmap->Width() - 1);
  const int by = std::clamp(int((Y - r.Top) * FBitmap->Height() / r.Height()), 0, FBitmap->Height() - 1);
  return AlphaComponent(FBitmap->Pixel(bx, by)) != 0;
}

// --- TLayerCollection

TLayerCollection::TLayerCollection(TCustomImage32* owner) : FOwner(owner) {}

// The collection owns its layers and deletes them.
TLayerCollection::~TLayerCollection() { Clear(); }

TCustomLayer* TLayerCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[size_t(index)];
}

void TLayerCollection::InsertLayer(TCustomLayer* layer) {
  FItems.push_back(layer);
  layer->Update();
}

void TLayerCollection::RemoveLayer(TCustomLayer* layer) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), layer), FItems.end());
  // Detaching stops the layer from touching the collection, and the owner drops any mouse capture
  // on it.
  layer->FCollection = nullptr;
  if (FOwner) FOwner->LayerGone(layer);
}

void TLayerCollection::MoveLayer(TCustomLayer* layer, int index) {
  auto it = std::find(FItems.begin(), FItems.end(), layer);
  if (it == FItems.end()) return;
  // Out-of-range targets clamp to the ends. A move to the layer's own position does nothing, so
  // nothing repaints.
  index = std::clamp(index, 0, Count() - 1);
  if (int(it - FItems.begin()) == index) return;
  FItems.erase(it);
  FItems.insert(FItems.begin() + index, layer);
  layer->Changed();
}

// Deleting the layer removes it from the list through its destructor.
void TLayerCollection::Delete(int index) { delete Items(index); }

void TLayerCollection::Clear() {
  if (FItems.empty()) return;
  FClearing = true;
  while (!FItems.empty()) delete FItems.back();
  FClearing = false;
  if (FOwner) FOwner->Changed();
}

TCustomLayer* TLayerCollection::FindLayerAtPos(int X, int Y, bool mouseEventsOnly) const {
  // Layers are searched from last to first, so the topmost painted layer wins.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    if (mouseEventsOnly && !(*it)->MouseEvents()) continue;
    if ((*it)->HitTest(X, Y)) return *it;
  }
  return nullptr;
}

TFloatPoint TLayerCollection::LocalToViewport(TFloatPoint p, bool scaled) const {
  if (!scaled || !FOwner) return p;
  const TRect r = FOwner->GetBitmapRect();
  const TFloatPoint s = FOwner->GetBitmapScale();
  return {r.Left + p.X * s.X, r.Top + p.Y * s.Y};
}

TFloatPoint TLayerCollection::ViewportToLocal(TFloatPoint p, bool scaled) const {
  if (!scaled || !FOwner) return p;
  const TRect r = FOwner->GetBitmapRect();
  const TFloatPoint s = FOwner->GetBitmapScale();
  // A zero scale maps to 0 instead of dividing by zero.
  return {s.X > 0 ? (p.X - r.Left) / s.X : 0.0, s.Y > 0 ? (p.Y - r.Top) / s.Y : 0.0};
}

// --- TCustomImage32

TCustomImage32::TCustomImage32(TComponent* AOwner)
    : TCustomPaintBox32(AOwner),
      FBitmap(std::make_unique<TBitmap32>()),
      FLayers(std::make_unique<TLayerCollection>(this)) {
  FColor = clBtnFace;
  FParentColor = false;
  FBitmap->SetOnChange([this](TBitmap32&) { BitmapChanged(); });
}

// Callbacks are cleared before the layers, so Clear's Changed fires no OnChange on a control being
// destroyed.
TCustomImage32::~TCustomImage32() {
  FBitmap->SetOnChange(nullptr);
  OnChange = nullptr;
  FLayers->Clear();
}

void TCustomImage32::SetScaleMode(TScaleMode value) {
  if (value == FScaleMode) return;
  FScaleMode = value;
  Changed();
}

void TCustomImage32::SetScale(double value) {
  // Zero, negative and NaN scales are ignored.
  if (!(value > 0) || value == FScale) return;
  FScale = value;
  Changed();
}

void TCustomImage32::SetBitmapAlign(TBitmapAlign value) {
  if (value == FBitmapAlign) return;
  FBitmapAlign = value;
  Changed();
}

void TCustomImage32::SetRepaintMode(TRepaintMode value) {
  if (value == FRepaintMode) return;
  FRepaintMode = value;
  // Only the repaint strategy changes, so this repaints without firing OnChange.
  Invalidate();
}

TRect TCustomImage32::GetBitmapRect() const {
  if (FBitmap->Empty()) return TRect();
  const TRect view = GetViewportRect();
  int w = FBitmap->Width(), h = FBitmap->Height();
  switch (FScaleMode) {
    // For example, a 100 x 50 bitmap with scale 1.5 becomes 150 x 75; centred in a 400 x 300 view,
    // it sits at (125, 112). Stretch fills the view.
    case smStretch: w = view.Width(); h = view.Height(); break;
    case smScale:
      // The minimum of 1 keeps tiny scales from giving an empty rectangle.
      w = std::max(1, int(std::lround(w * FScale)));
      h = std::max(1, int(std::lround(h * FScale)));
      break;
    case smNormal: break;
  }
  if (FBitmapAlign == baCenter) return Bounds((view.Width() - w) / 2, (view.Height() - h) / 2, w, h);
  return Bounds(0, 0, w, h);
}

TFloatPoint TCustomImage32::GetBitmapScale() const {
  if (FBitmap->Empty()) return {1.0, 1.0};
  const TRect r = GetBitmapRect();
  // The factors come from the placed rectangle, so stretching can give different x and y scales.
  return {double(r.Width()) / FBitmap->Width(), double(r.Height()) / FBitmap->Height()};
}

TPoint TCustomImage32::ControlToBitmap(TPoint p) const {
  TFloatPoint f = FLayers->ViewportToLocal({double(p.X), double(p.Y)}, true);
  // Floor rather than truncation maps points just left of or above the bitmap to -1, not 0.
  return {int(std::floor(f.X)), int(std::floor(f.Y))};
}

TPoint TCustomImage32::BitmapToControl(TPoint p) const {
  TFloatPoint f = FLayers->LocalToViewport({double(p.X), double(p.Y)}, true);
  return {int(std::lround(f.X)), int(std::lround(f.Y))};
}

void TCustomImage32::BeginUpdate() { ++FUpdateCount; }

void TCustomImage32::EndUpdate() {
  // An unmatched EndUpdate is ignored, and only the outermost one acts. A pending full change
  // takes precedence over gathered areas.
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  if (FUpdatePending) {
    FUpdatePending = false;
    FAreaPending = false;
    Changed();
  } else if (FAreaPending) {
    FAreaPending = false;
    const TRect dirty = FDirty;
    FDirty = TRect();
    InvalidateArea(dirty);
  }
}

void TCustomImage32::Changed() {
  if (FUpdateCount > 0) {
    FUpdatePending = true;
    return;
  }
  Invalidate();
  if (OnChange) OnChange(this);
}

void TCustomImage32::Invalidate() {
  // This makes the next buffer paint redraw everything rather than only FDirty.
  FFullRepaint = true;
  TCustomPaintBox32::Invalidate();
}

void TCustomImage32::InvalidateArea(const TRect& r) {
  if (r.IsEmpty()) return;
  // Outside the optimizer mode, any area change becomes a full repaint.
  if (FRepaintMode != rmOptimizer) {
    if (FUpdateCount > 0) FUpdatePending = true;
    else Invalidate();
    return;
  }
  // Dirty areas accumulate as one bounding rectangle until the next paint.
  UnionRect(FDirty, FDirty, r);
  if (FUpdateCount > 0) {
    FAreaPending = true;
    return;
  }
  SetBufferValid(false);
  if (HandleAllocated()) InvalidateRect(FHandle, &r, FALSE);
}

void TCustomImage32::BitmapChanged() { Changed(); }

void TCustomImage32::DoBufferResized(int oldWidth, int oldHeight) {
  FFullRepaint = true;
  TCustomPaintBox32::DoBufferResized(oldWidth, oldHeight);
}

void TCustomImage32::DoPaintBuffer() {
  SetBufferValid(true);
  TBitmap32& b = *Buffer();
  TRect clip = b.BoundsRect();
  // Only the optimizer mode with no pending full repaint narrows painting to the dirty area.
  if (FRepaintMode == rmOptimizer && !FFullRepaint) IntersectRect(clip, FDirty, b.BoundsRect());
  // Changes made while painting ask for another paint.
  FFullRepaint = false;
  FDirty = TRect();
  if (clip.IsEmpty()) return;
  TUpdateScope update(b);
  // The clip goes back before the update ends, also when a stage throws.
  struct TClipReset {
    TBitmap32& Bitmap;
    ~TClipReset() { Bitmap.ResetClipRect(); }
  } clipReset{b};
  b.SetClipRect(clip);
  PaintStages(b);
}

void TCustomImage32::PaintStages(TBitmap32& b) {
  PaintBackground(b);
  PaintBitmap(b);
  PaintLayers(b);
}

// Only the clip area is filled, so the optimizer mode leaves other pixels as painted before.
void TCustomImage32::PaintBackground(TBitmap32& b) { b.FillRectS(b.ClipRect(), Color32(FColor)); }

void TCustomImage32::PaintBitmap(TBitmap32& b) {
  if (FBitmap->Empty()) return;
  const TRect r = GetBitmapRect();
  if (r.IsEmpty()) return;
  if (FBitmapAlign != baTile) {
    FBitmap->DrawTo(b, r);
    return;
  }
  const TRect clip = b.ClipRect();
  // Tiling starts at the last tile boundary at or before the clip. For example, 64-pixel tiles and
  // a clip starting at 150 start at 128.
  for (int y = (clip.Top / r.Height()) * r.Height(); y < clip.Bottom; y += r.Height())
    for (int x = (clip.Left / r.Width()) * r.Width(); x < clip.Right; x += r.Width())
      FBitmap->DrawTo(b, Bounds(x, y, r.Width(), r.Height()));
}

void TCustomImage32::PaintLayers(TBitmap32& b) {
  // A layer's paint may not change the collection; paint a snapshot.
  std::vector<TCustomLayer*> layers;
  for (int i = 0; i < FLayers->Count(); ++i) layers.push_back(FLayers->Items(i));
  TRect clip = b.ClipRect();
  for (TCustomLayer* layer : layers) {
    if (!layer->Visible()) continue;
    TRect area;
    // Layers whose update area misses the clip are not painted.
    if (!IntersectRect(area, layer->GetUpdateRect(), clip)) continue;
    layer->Paint(b);
  }
}

void TCustomImage32::LayerGone(TCustomLayer* layer) {
  // A deleted layer must not keep the mouse capture.
  if (FMouseLayer == layer) FMouseLayer = nullptr;
}

void TCustomImage32::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomLayer* layer = FLayers->FindLayerAtPos(x, y, true);
  // The pressed layer captures the mouse, so later moves and the release go to it even outside its
  // bounds.
  FMouseLayer = layer;
  if (layer) layer->MouseDown(button, shift, x, y);
  if (OnLayerMouseDown) OnLayerMouseDown(this, button, shift, x, y, FMouseLayer);
  TCustomPaintBox32::MouseDown(button, shift, x, y);
}

void TCustomImage32::MouseMove(TShiftState shift, int x, int y) {
  TCustomLayer* layer = FMouseLayer ? FMouseLayer : FLayers->FindLayerAtPos(x, y, true);
  if (layer) layer->MouseMove(shift, x, y);
  TCustomPaintBox32::MouseMove(shift, x, y);
}

void TCustomImage32::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomLayer* layer = FMouseLayer ? FMouseLayer : FLayers->FindLayerAtPos(x, y, true);
  // The capture is dropped before the layer's handler runs.
  FMouseLayer = nullptr;
  if (layer) layer->MouseUp(button, shift, x, y);
  if (OnLayerMouseUp) OnLayerMouseUp(this, button, shift, x, y, layer);
  TCustomPaintBox32::MouseUp(button, shift, x, y);
}

// --- registration

namespace {

void RegisterAll() {
  // Abstract bases get no factory; each property lists its default value.
  RegisterClass<TCustomPaintBox32>(u"TCustomPaintBox32", u"TCustomControl").NoFactory();
  RegisterClass<TPaintBox32>(u"TPaintBox32", u"TCustomPaintBox32")
      .Int(u"BufferOversize", &TPaintBox32::BufferOversize, &TPaintBox32::SetBufferOversize, 0)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
      .Event(u"OnPaintBuffer", &TPaintBox32::OnPaintBuffer);
  RegisterClass<TCustomImage32>(u"TCustomImage32", u"TCustomPaintBox32").NoFactory();
  RegisterClass<TImage32>(u"TImage32", u"TCustomImage32")
      .Enum(u"BitmapAlign", {u"baTopLeft", u"baCenter", u"baTile"}, &TImage32::BitmapAlign,
            &TImage32::SetBitmapAlign, baTopLeft)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Enum(u"RepaintMode", {u"rmFull", u"rmDirect", u"rmOptimizer"}, &TImage32::RepaintMode,
            &TImage32::SetRepaintMode, rmFull)
      .Float(u"Scale", &TImage32::Scale, &TImage32::SetScale, 1.0)
      .Enum(u"ScaleMode", {u"smNormal", u"smStretch", u"smScale"}, &TImage32::ScaleMode, &TImage32::SetScaleMode,
            smNormal)
      .Event(u"OnChange", [](TImage32* c) { return c->OnChange; },
             [](TImage32* c, const TNotifyEvent& v) { c->OnChange = v; });
}

}  // namespace

void RegisterImage32Classes() {
  // The visual classes first: these register below TCustomControl.
  RegisterVisualClasses();
  AddClassRegistration(&RegisterAll);
  RegisterStandardClasses();
}

}  // namespace qx
