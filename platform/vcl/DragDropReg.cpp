// The drag events every control publishes, and the drag image list class.
#include "platform/vcl/Controls.h"
#include "platform/vcl/TypInfo.h"

namespace qx::detail {

void RegisterDragDropClasses() {
  ExtendClass<TControl>(u"TControl")
      .Event(u"OnDragDrop", &TControl::OnDragDrop)
      .Event(u"OnDragOver", &TControl::OnDragOver)
      .Event(u"OnEndDrag", &TControl::OnEndDrag)
      .Event(u"OnStartDrag", &TControl::OnStartDrag);
  RegisterClass<TDragImageList>(u"TDragImageList", u"TCustomImageList");
}

}  // namespace qx::detail
