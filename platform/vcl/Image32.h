// TCustomImage32/TImage32: a layered image view on the buffered paint box. It
// paints in three stages: the background colour, the main Bitmap (placed by
// BitmapAlign and ScaleMode) and the layers of its TLayerCollection, bottom to
// top. TPositionedLayer has a float location in bitmap (Scaled) or control
// coordinates and is hit-tested there; TBitmapLayer draws its own bitmap into
// that location with the bitmap's draw mode and alpha. Mouse input goes to the
// topmost layer under the pointer that takes mouse events.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/PaintBox32.h"

namespace qx {

class TCustomImage32;
class TLayerCollection;
class TCustomLayer;

// How the main bitmap is sized in the view.
enum TScaleMode : uint8_t { smNormal, smStretch, smScale };
// Where it is placed (tiled: repeated over the whole view at its scaled size).
enum TBitmapAlign : uint8_t { baTopLeft, baCenter, baTile };
// How changes are repainted: rmFull redraws the whole buffer on any change;
// rmOptimizer redraws only the areas that layer changes touched.
enum TRepaintMode : uint8_t { rmFull, rmDirect, rmOptimizer };

using TLayerPaintEvent = std::function<void(TObject* Sender, TBitmap32& Buffer)>;
using TLayerMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TLayerMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TImgMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, TCustomLayer* Layer)>;

// A layer: painted into the view's buffer, hit-tested, given the mouse.
class TCustomLayer : public TPersistent {
 public:
  explicit TCustomLayer(TLayerCollection* collection);
  // Leaves the collection (and repaints the area the layer covered).
  ~TCustomLayer() override;

  TLayerCollection* LayerCollection() const { return FCollection; }
  // Position in the collection: 0 is painted first (bottom).
  int Index() const;
  void SetIndex(int value);
  void BringToFront();
  void SendToBack();
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Whether the layer takes part in hit testing for the mouse.
  bool MouseEvents() const { return FMouseEvents; }
  void SetMouseEvents(bool value) { FMouseEvents = value; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

  // Whether the point (control coordinates) hits the layer.
  bool HitTest(int X, int Y) const;
  // Asks the view to repaint the area the layer covers now.
  void Update();
  // The layer's look changed: repaint its area and tell OnChange.
  void Changed();
  // The area of the view (control coordinates) the layer paints; the whole view by default.
  virtual TRect GetUpdateRect() const;

  TLayerPaintEvent OnPaint;
  TNotifyEvent OnChange;
  TLayerMouseEvent OnMouseDown;
  TLayerMouseMoveEvent OnMouseMove;
  TLayerMouseEvent OnMouseUp;

 protected:
  friend class TLayerCollection;
  friend class TCustomImage32;
  // Draws into the view's buffer (whose ClipRect limits the repainted area).
  virtual void Paint(TBitmap32& Buffer);
  virtual bool DoHitTest(int X, int Y) const { return true; }
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Repaint of a given area of the view (control coordinates).
  void UpdateRect(const TRect& r);

 private:
  TLayerCollection* FCollection = nullptr;
  bool FVisible = true;
  bool FMouseEvents = false;
  intptr_t FTag = 0;
};

// A layer with a location rectangle: bitmap pixels when Scaled (it moves and
// scales with the main bitmap), control pixels otherwise.
class TPositionedLayer : public TCustomLayer {
 public:
  explicit TPositionedLayer(TLayerCollection* collection);
  const TFloatRect& Location() const { return FLocation; }
  // Stores and repaints the old and the new area.
  void SetLocation(const TFloatRect& value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value);
  // The location in control coordinates.
  TFloatRect GetAdjustedLocation() const;
  TRect GetUpdateRect() const override;

 protected:
  bool DoHitTest(int X, int Y) const override;

 private:
  TFloatRect FLocation;
  bool FScaled = false;
};

// A positioned layer that shows its own bitmap, stretched to the location.
class TBitmapLayer : public TPositionedLayer {
 public:
  explicit TBitmapLayer(TLayerCollection* collection);
  ~TBitmapLayer() override;
  TBitmap32* Bitmap() const { return FBitmap.get(); }
  // Copies the pixels and settings of value.
  void SetBitmap(const TBitmap32& value) { FBitmap->Assign(value); }
  // Hit only where the bitmap pixel under the point is not fully transparent.
  bool AlphaHit() const { return FAlphaHit; }
  void SetAlphaHit(bool value) { FAlphaHit = value; }

 protected:
  void Paint(TBitmap32& Buffer) override;
  bool DoHitTest(int X, int Y) const override;

 private:
  std::unique_ptr<TBitmap32> FBitmap;
  bool FAlphaHit = false;
};

// The layers of one view, bottom to top; owns them.
class TLayerCollection {
 public:
  explicit TLayerCollection(TCustomImage32* owner);
  ~TLayerCollection();
  TLayerCollection(const TLayerCollection&) = delete;
  TLayerCollection& operator=(const TLayerCollection&) = delete;

  TCustomImage32* Owner() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  TCustomLayer* Items(int index) const;
  // A new layer of class T at the top.
  template <class T>
  T* Add() {
    return new T(this);
  }
  void Delete(int index);
  void Clear();
  // The topmost visible layer whose hit test takes the point (control
  // coordinates); with mouseEventsOnly only layers that take mouse events.
  TCustomLayer* FindLayerAtPos(int X, int Y, bool mouseEventsOnly = false) const;
  // Bitmap coordinates <-> control coordinates of the owning view.
  TFloatPoint LocalToViewport(TFloatPoint p, bool scaled) const;
  TFloatPoint ViewportToLocal(TFloatPoint p, bool scaled) const;

 private:
  friend class TCustomLayer;
  void InsertLayer(TCustomLayer* layer);
  void RemoveLayer(TCustomLayer* layer);
  void MoveLayer(TCustomLayer* layer, int index);
  TCustomImage32* FOwner;
  std::vector<TCustomLayer*> FItems;
  bool FClearing = false;
};

class TCustomImage32 : public TCustomPaintBox32 {
 public:
  explicit TCustomImage32(TComponent* AOwner);
  ~TCustomImage32() override;

  // The main bitmap; any change of it repaints the view.
  TBitmap32* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(const TBitmap32& value) { FBitmap->Assign(value); }
  TLayerCollection* Layers() const { return FLayers.get(); }
  TScaleMode ScaleMode() const { return FScaleMode; }
  void SetScaleMode(TScaleMode value);
  // The zoom of smScale (> 0).
  double Scale() const { return FScale; }
  void SetScale(double value);
  TBitmapAlign BitmapAlign() const { return FBitmapAlign; }
  void SetBitmapAlign(TBitmapAlign value);
  TRepaintMode RepaintMode() const { return FRepaintMode; }
  void SetRepaintMode(TRepaintMode value);

  // Where the main bitmap shows (control coordinates; empty without a bitmap).
  TRect GetBitmapRect() const;
  // Horizontal and vertical zoom of the main bitmap in the view.
  TFloatPoint GetBitmapScale() const;
  TPoint ControlToBitmap(TPoint p) const;
  TPoint BitmapToControl(TPoint p) const;

  // Collapses repaint requests until the last EndUpdate, then repaints once.
  void BeginUpdate();
  void EndUpdate();
  // The whole view changed: full repaint and OnChange.
  void Changed();
  // Asks for a repaint of an area (control coordinates): with rmOptimizer only
  // that area of the buffer is redrawn, otherwise the whole buffer.
  void InvalidateArea(const TRect& r);
  // Full repaint of the buffer.
  void Invalidate() override;

  TNotifyEvent OnChange;
  TImgMouseEvent OnLayerMouseDown;
  TImgMouseEvent OnLayerMouseUp;

 protected:
  void DoPaintBuffer() override;
  void DoBufferResized(int oldWidth, int oldHeight) override;
  // The three stages, each drawn within the buffer's ClipRect.
  virtual void PaintBackground(TBitmap32& buffer);
  virtual void PaintBitmap(TBitmap32& buffer);
  virtual void PaintLayers(TBitmap32& buffer);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class TCustomLayer;
  friend class TLayerCollection;
  void BitmapChanged();
  void PaintStages(TBitmap32& buffer);
  void LayerGone(TCustomLayer* layer);

  std::unique_ptr<TBitmap32> FBitmap;
  std::unique_ptr<TLayerCollection> FLayers;
  TScaleMode FScaleMode = smNormal;
  double FScale = 1.0;
  TBitmapAlign FBitmapAlign = baTopLeft;
  TRepaintMode FRepaintMode = rmFull;
  int FUpdateCount = 0;
  bool FUpdatePending = false;
  // rmOptimizer: the part of the buffer that must be redrawn; empty with a
  // full repaint pending (FFullRepaint).
  TRect FDirty;
  bool FFullRepaint = true;
  bool FAreaPending = false;
  TCustomLayer* FMouseLayer = nullptr;
};

class TImage32 : public TCustomImage32 {
 public:
  explicit TImage32(TComponent* AOwner) : TCustomImage32(AOwner) {}
};

// Registers the paint box and the image view classes (after the visual
// classes they derive from) and joins the framework's registration units.
// Safe to call more than once.
void RegisterImage32Classes();

}  // namespace qx
