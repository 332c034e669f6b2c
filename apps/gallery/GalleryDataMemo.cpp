// The Memo block of the "data" page: a caption and a wrapped memo with a
// vertical scroll bar and a few lines of notes.
#include "GalleryDataPage.h"
#include "platform/vcl/StdCtrls.h"

namespace qx::gallery {

int AddMemoBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus) {
  auto* caption = new TLabel(Owner);
  caption->SetParent(Column);
  caption->SetBounds(14, Y, Width, 15);
  caption->SetCaption(u"Memo");
  caption->SetTransparent(true);
  auto* memo = new TMemo(Owner);
  memo->SetParent(Column);
  memo->SetBounds(14, Y + 18, Width, 110);
  memo->SetScrollBars(ssVertical);
  memo->Lines()->BeginUpdate();
  memo->Lines()->Add(u"Meeting notes, Tuesday");
  memo->Lines()->Add(u"");
  memo->Lines()->Add(u"- The release moves to next week so the translations can be checked once more.");
  memo->Lines()->Add(u"- Ask the printer for the proofs of the new cover.");
  memo->Lines()->Add(u"- Order paper.");
  memo->Lines()->EndUpdate();
  memo->SetModified(false);
  if (!Focus) Focus = memo;
  return Y + 18 + 110;
}

}  // namespace qx::gallery
