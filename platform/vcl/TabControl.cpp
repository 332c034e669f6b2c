// TCustomTabControl: the properties, the tab strings and the change events.
// The strings change the tabs through TCM_* messages to the control's window.
#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

// The Tabs of a tab control: a view of the tab window's items. Reading takes
// the window's own list; every change goes through TCM_* messages.
class TTabStrings : public TStrings {
 public:
  // The control owns this object through FTabs, so FControl stays valid for as long as these
  // strings exist.
  explicit TTabStrings(TCustomTabControl* control) : FControl(control) {}

  int Count() const override { return int(FControl->FItems.size()); }
  void Insert(int index, const String& s) override {
    // An index equal to Count() is allowed and appends after the last tab.
    if (index < 0 || index > Count()) Error(u"List index out of bounds (%d)", index);
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    // A local copy gives pszText a writable buffer that stays alive through the send below.
    String text = s;
    item.pszText = text.data();
    // The image index comes from GetImageIndex, so OnGetImageIndex can choose it; otherwise it is
    // the tab's position.
    item.iImage = FControl->GetImageIndex(index);
    if (FControl->AskTabs(TCM_INSERTITEM, WPARAM(index), LPARAM(&item)) < 0)
      throw EOutOfResources(u"Unable to insert a tab");
    Changed();
  }
  void Delete(int index) override {
    if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
    FControl->AskTabs(TCM_DELETEITEM, WPARAM(index));
    Changed();
  }
  void Clear() override {
    if (Count() == 0) return;
    FControl->AskTabs(TCM_DELETEALLITEMS);
    Changed();
  }

 protected:
  String Get(int index) const override {
    if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
    return FControl->FItems[size_t(index)].Text;
  }
  void Put(int index, const String& s) override {
    if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
    TCITEM item;
    item.mask = TCIF_TEXT;
    String text = s;
    item.pszText = text.data();
    FControl->AskTabs(TCM_SETITEM, WPARAM(index), LPARAM(&item));
    Changed();
  }
  TObject* GetObject(int index) const override {
    if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
    return reinterpret_cast<TObject*>(FControl->FItems[size_t(index)].Data);
  }
  void PutObject(int index, TObject* object) override {
    if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
    TCITEM item;
    item.mask = TCIF_PARAM;
    item.lParam = LPARAM(object);
    // Unlike Put, this calls no Changed, so storing an object causes no relayout or repaint.
    FControl->AskTabs(TCM_SETITEM, WPARAM(index), LPARAM(&item));
  }
  void SetUpdateState(bool updating) override {
    // While FUpdatingTabs is set, TabsChanged only marks the layout stale; ending the update runs
    // it once in full.
    FControl->FUpdatingTabs = updating;
    if (!updating) FControl->TabsChanged();
  }

 private:
  void Changed() {
    // Inside BeginUpdate/EndUpdate the change is deferred, and SetUpdateState(false) makes the
    // single TabsChanged call.
    if (UpdateCount() == 0) FControl->TabsChanged();
  }
  TCustomTabControl* FControl;
};

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner), FTabs(std::make_unique<TTabStrings>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  FControlStyle = {csDoubleClicks, csOpaque, csCaptureMouse, csClickEvents};
  // A change in the image list reassigns every tab's image index and then redoes the layout.
  FImageChangeLink->OnChange = [this](TObject*) {
    UpdateTabImages();
    TabsChanged();
  };
}

TCustomTabControl::~TCustomTabControl() {
  // Destroying comes first so that IsDestroying is already true for the notifications that follow;
  // Notification then skips TabsChanged.
  Destroying();
  // The link is unregistered so the image list no longer calls OnChange on this control after it
  // is gone.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

void TCustomTabControl::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The style bits of the classic tab window, for whoever reads them.
  DWORD style = TCS_FOCUSONBUTTONDOWN;
  if (FMultiLine) style |= TCS_MULTILINE;
  if (FTabPosition == tpBottom || FTabPosition == tpRight) style |= TCS_BOTTOM;
  if (FTabPosition == tpLeft || FTabPosition == tpRight) style |= TCS_VERTICAL;
  if (FStyle == tsButtons) style |= TCS_BUTTONS;
  // Flat buttons set both the button bit and the flat bit.
  if (FStyle == tsFlatButtons) style |= TCS_BUTTONS | TCS_FLATBUTTONS;
  if (FHotTrack) style |= TCS_HOTTRACK;
  if (FOwnerDraw) style |= TCS_OWNERDRAWFIXED;
  if (FRaggedRight) style |= TCS_RAGGEDRIGHT;
  if (FScrollOpposite) style |= TCS_SCROLLOPPOSITE;
  if (FTabWidth > 0) style |= TCS_FIXEDWIDTH;
  params.Style |= style;
}

// --- asked through the window

LRESULT TCustomTabControl::AskTabs(UINT msg, WPARAM wParam, LPARAM lParam) {
  // When a live window exists the message goes to it; otherwise Perform delivers it to the control
  // itself, without a window.
  if (HandleAllocated() && IsWindow(FHandle)) return SendMessage(FHandle, msg, wParam, lParam);
  return Perform(msg, wParam, lParam);
}

int TCustomTabControl::IndexOfTabAt(int x, int y) {
  TCHITTESTINFO info;
  info.pt = TPoint{x, y};
  return int(AskTabs(TCM_HITTEST, 0, LPARAM(&info)));
}

TRect TCustomTabControl::TabRect(int index) {
  TRect r;
  // A zero result means no rectangle was filled in, and an empty TRect is returned.
  if (!AskTabs(TCM_GETITEMRECT, WPARAM(index), LPARAM(&r))) return TRect();
  return r;
}

int TCustomTabControl::RowCount() { return int(AskTabs(TCM_GETROWCOUNT)); }

TRect TCustomTabControl::DisplayRect() {
  TRect r = ClientRect();
  // FALSE converts the client rectangle into the display area that is left once the tabs are
  // excluded.
  AskTabs(TCM_ADJUSTRECT, FALSE, LPARAM(&r));
  return r;
}

// Child controls are aligned inside the display area, not the whole client rectangle.
void TCustomTabControl::AdjustClientRect(TRect& rect) { rect = DisplayRect(); }

void TCustomTabControl::ScrollTabs(int delta) {
  const int count = int(FItems.size());
  // Example: with 5 tabs, FFirstVisible 3 and delta +4, the sum 7 clamps to 4. With no tabs the
  // upper bound is 0, so the first visible tab is always 0.
  const int first = std::clamp(FFirstVisible + delta, 0, std::max(count - 1, 0));
  if (first == FFirstVisible) return;
  FFirstVisible = first;
  LayoutChanged();
  // The layout is rebuilt and may settle on a different first tab, so the requested value is
  // replaced by the one the layout uses.
  FFirstVisible = Layout().FirstVisible;
  Invalidate();
}

// --- properties

void TCustomTabControl::SetTabs(TStrings* value) { FTabs->Assign(value); }

int TCustomTabControl::TabIndex() { return int(AskTabs(TCM_GETCURSEL)); }

void TCustomTabControl::SetTabIndex(int value) {
  // -1 clears the selection; other indexes outside the tabs change nothing.
  if (value < -1 || value >= int(FItems.size())) return;
  AskTabs(TCM_SETCURSEL, WPARAM(value));
}

void TCustomTabControl::SetTabPosition(TTabPosition value) {
  if (value == FTabPosition) return;
  FTabPosition = value;
  TabsChanged();
}

void TCustomTabControl::SetStyle(TTabStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool value) {
  if (value == FMultiLine) return;
  FMultiLine = value;
  // Switching between one row and many rows resets the scroll position to the first tab.
  FFirstVisible = 0;
  TabsChanged();
}

void TCustomTabControl::SetTabHeight(int value) {
  // The size travels as two 16-bit halves: negative or larger sizes are refused.
  if (value < 0 || value > 0x7FFF || value == FTabHeight) return;
  FTabHeight = value;
  AskTabs(TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
}

void TCustomTabControl::SetTabWidth(int value) {
  if (value < 0 || value > 0x7FFF || value == FTabWidth) return;
  FTabWidth = value;
  AskTabs(TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
}

void TCustomTabControl::SetHotTrack(bool value) {
  if (value == FHotTrack) return;
  FHotTrack = value;
  // The hot index is reset so that no tab stays highlighted once tracking is off.
  if (!value) FHotIndex = -1;
  Invalidate();
}

void TCustomTabControl::SetOwnerDraw(bool value) {
  if (value == FOwnerDraw) return;
  FOwnerDraw = value;
  Invalidate();
}

void TCustomTabControl::SetRaggedRight(bool value) {
  if (value == FRaggedRight) return;
  FRaggedRight = value;
  TabsChanged();
}

void TCustomTabControl::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = value;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink.get());
    FImages->FreeNotification(this);
  }
  // Images are reassigned even when the list is cleared, so each tab's index is asked for again.
  UpdateTabImages();
  TabsChanged();
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // The image list is being freed, so the pointer is dropped before it can be used again.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    if (!IsDestroying()) TabsChanged();
  }
}

void TCustomTabControl::Loaded() {
  TCustomControl::Loaded();
  // Images and layout are refreshed after streaming, because TabsChanged skips Realign while
  // loading.
  UpdateTabImages();
  TabsChanged();
}

// --- events

bool TCustomTabControl::CanChange() {
  bool allow = true;
  // The handler can set allow to false to veto the change of tab.
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab) {
    OnDrawTab(this, tabIndex, rect, active);
    return;
  }
  // Without OnDrawTab, the tab is filled and its text is drawn centered on a single line.
  Canvas()->FillRect(rect);
  TRect r = rect;
  Canvas()->TextRect(r, FItems[size_t(tabIndex)].Text, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
}

int TCustomTabControl::GetImageIndex(int tabIndex) {
  int index = tabIndex;
  // The handler receives the default index, which is the tab's own position (tab 2 gives image 2),
  // and may replace it.
  if (OnGetImageIndex) OnGetImageIndex(this, tabIndex, index);
  return index;
}

void TCustomTabControl::UpdateTabImages() {
  for (int i = 0; i < int(FItems.size()); ++i) {
    TCITEM item;
    item.mask = TCIF_IMAGE;
    item.iImage = GetImageIndex(i);
    AskTabs(TCM_SETITEM, WPARAM(i), LPARAM(&item));
  }
}

void TCustomTabControl::TabsChanged() {
  // The layout is always marked stale, even during an update, so that the next Layout() call
  // recomputes it.
  LayoutChanged();
  if (FUpdatingTabs || IsDestroying()) return;
  // Only a scrolled strip needs its first visible tab corrected against the new layout.
  if (FFirstVisible > 0) FFirstVisible = Layout().FirstVisible;
  if (!Loading() && !IsReading()) Realign();
  Invalidate();
}

void TCustomTabControl::LayoutChanged() { FLayoutValid = false; }

void TCustomTabControl::Resize() {
  LayoutChanged();
  TCustomControl::Resize();
}

void TCustomTabControl::FontChanged(TObject* sender) {
  // -1 marks each cached text width as stale, so the next layout measures the text with the new
  // font.
  for (detail::TTabItem& item : FItems) item.TextWidth = -1;
  TCustomControl::FontChanged(sender);
  TabsChanged();
}

}  // namespace qx
