// TIcon: a picture holding the images of an icon or cursor file (.ico, .cur)
// and showing the one nearest the requested size, drawn with its alpha; its
// window-system handle (HICON) is made on demand. Streams in object text as
// the file's bytes (Icon.Data = {…}).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/IcoCodec.h"
#include "platform/vcl/Graphics.h"

namespace qx {

class TIcon : public TGraphic {
 public:
  TIcon();
  ~TIcon() override;
  // From another TIcon (a copy of its images; the handle is not shared) or nullptr (empty).
  void Assign(TPersistent* source) override;

  bool Empty() const override { return FFile.Images.empty(); }
  // The size of the image shown.
  int Width() const override;
  int Height() const override;
  // The requested size: the image nearest to it is shown (SM_CXICON x SM_CYICON until set).
  void SetWidth(int value) override { SetSize(value, FRequestedHeight); }
  void SetHeight(int value) override { SetSize(FRequestedWidth, value); }
  void SetSize(int width, int height);
  bool Transparent() const override { return true; }

  // The window-system icon of the image shown, made on first use and owned by
  // the icon (nullptr while empty).
  HICON Handle();
  // Takes over an icon handle: its image becomes the only image. nullptr empties
  // the icon; a stale handle raises EInvalidGraphic.
  void SetHandle(HICON value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Gives the handle (made if need be) to the caller, who destroys it; the icon keeps its images.
  HICON ReleaseHandle();

  // Every image of the icon, and the index of the one shown (-1 while empty).
  const TIcoFile& Images() const { return FFile; }
  int ImageIndex() const { return FCurrent; }

  // Draws the image nearest to the rectangle's size, stretched into it, with its alpha.
  void Draw(TCanvas* canvas, const TRect& r) override;
  // .ico or .cur data; EInvalidGraphic for anything else.
  void LoadFromStream(TStream* stream) override;
  // The data as it was read, or written afresh after a change; EInvalidGraphic while empty.
  void SaveToStream(TStream* stream) override;
  void AssignToBitmap32(TBitmap32& target) const override;

  // The file's bytes (empty while the icon is empty): what object text stores.
  std::vector<uint8_t> Data() const;
  void SetData(const std::vector<uint8_t>& value);

 private:
  void Adopt(TIcoFile file, std::vector<uint8_t> data);
  void Choose();
  void FreeHandle();

  TIcoFile FFile;
  std::vector<uint8_t> FData;  // the bytes read; empty when the images came from elsewhere
  int FCurrent = -1;
  int FRequestedWidth = 0;     // 0: the system's icon size
  int FRequestedHeight = 0;
  HICON FHandle = nullptr;
};

}  // namespace qx
