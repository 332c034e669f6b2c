// TPageControl: pages kept in order, one tab for each page whose tab shows,
// the active page shown over the others, Ctrl+Tab and Ctrl+Shift+Tab, and the
// pages written as the control's children.
#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  // Accepts child controls, as a container does.
  FControlStyle = {csDoubleClicks, csOpaque, csCaptureMouse, csClickEvents, csAcceptsControls};
}

TPageControl::~TPageControl() {
  // Destroying comes first, so RemovePage from pages freed meanwhile makes no tab updates.
  Destroying();
  // The pages are freed with the other children; they find no page control to leave.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= int(FPages.size()))
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FPages[size_t(index)];
}

// -1 when no page is active.
int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int value) {
  // -1 shows no page; other indexes outside the pages change nothing.
  if (value == -1) SetActivePage(nullptr);
  else if (value >= 0 && value < int(FPages.size())) SetActivePage(FPages[size_t(value)]);
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const {
  if (tabIndex < 0 || tabIndex >= int(FItems.size())) return nullptr;
  // Tab data holds the page pointer that UpdateTabs stored.
  auto* page = reinterpret_cast<TTabSheet*>(FItems[size_t(tabIndex)].Data);
  // Only pages of this control count (the tab data may have been changed by hand).
  return std::find(FPages.begin(), FPages.end(), page) != FPages.end() ? page : nullptr;
}

// Searches in a circle, one step at a time. A current page not in the list starts so that the
// first step lands on the first page (forward) or the last page (backward). With 3 pages and
// current at index 1 but only it visible, the steps are 2, 0, 1, and the search returns the
// current page itself.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  const int count = int(FPages.size());
  if (count == 0) return nullptr;
  const auto it = std::find(FPages.begin(), FPages.end(), current);
  int start = it == FPages.end() ? (goForward ? count - 1 : 0) : int(it - FPages.begin());
  int i = start;
  do {
    if (goForward) i = (i + 1) % count;
    else i = (i + count - 1) % count;
    TTabSheet* page = FPages[size_t(i)];
    if (!checkTabVisible || page->TabVisible()) return page;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
  // The current page coming back means there is nowhere else to go.
  if (!page || page == FActivePage) return;
  TObject* self = this;
  // CanChange may refuse or run handlers that free this control.
  if (!CanChange() || !IsLiveObject(self)) return;
  // The handler may have taken the page away.
  if (std::find(FPages.begin(), FPages.end(), page) == FPages.end()) return;
  SetActivePage(page);
  if (IsLiveObject(self)) Change();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // Pages of other page controls are ignored.
  if (page && page->FPageControl != this) return;
  TObject* self = this;
  ChangeActivePage(page);
  if (!IsLiveObject(self)) return;
  // Tab selection follows only if a handler did not switch pages again meanwhile.
  if (!FActivePage) AskTabs(TCM_SETCURSEL, WPARAM(-1));
  else if (FActivePage == page) AskTabs(TCM_SETCURSEL, WPARAM(page->TabIndex()));
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
  // The same page again does nothing, and no events fire.
  if (page == FActivePage) return;
  TObject* self = this;
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  const bool focusInOldPage =
      FActivePage && focused && (focused == FActivePage || FActivePage->ContainsControl(focused));
  TTabSheet* old = FActivePage;
  FActivePage = page;
  if (page) {
    // The new page shows before the old one hides, so some page always covers the area.
    page->BringToFront();
    page->SetVisible(true);
  }
  if (old) {
    // The focus leaves the page that hides: to the new page's first control, or here.
    if (focusInOldPage && form) {
      TWinControl* next = nullptr;
      if (page) {
        std::vector<TWinControl*> list;
        page->GetTabOrderList(list);
        for (TWinControl* c : list)
          if (c->CanFocus()) {
            next = c;
            break;
          }
      }
      // With no focusable control on the new page, the page control takes the focus.
      if (!next && CanFocus()) next = this;
      if (next) form->SetActiveControl(next);
    }
    old->SetVisible(false);
  }
  // The pages hear of it last, so a handler may free anything.
  if (page && page->OnShow) page->OnShow(page);
  // OnHide fires only when both the control and the old page survived OnShow and the page still
  // belongs here.
  if (!IsLiveObject(self) || !old || !IsLiveObject(old) || old->FPageControl != this) return;
  if (old->OnHide) old->OnHide(old);
}

void TPageControl::Change() {
  TObject* self = this;
  // The selected tab names the page to show.
  const int tab = int(FCurSel);
  SetActivePage(PageForTab(tab));
  if (IsLiveObject(self)) TCustomTabControl::Change();
}

int TPageControl::GetImageIndex(int tabIndex) {
  // An OnGetImageIndex handler takes precedence. Without a page the tab index is used.
  if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(tabIndex);
  TTabSheet* page = PageForTab(tabIndex);
  return page ? page->ImageIndex() : tabIndex;
}

// --- the pages

void TPageControl::InsertPage(TTabSheet* page) {
  // A page that is already listed is not added again.
  if (std::find(FPages.begin(), FPages.end(), page) != FPages.end()) return;
  FPages.push_back(page);
  page->FPageControl = this;
  UpdateTabs();
  // The first page made in code shows at once; a form file names its active page.
  if (!FActivePage && page->TabVisible() && !Loading() && !IsReading() && !page->Loading() && !page->IsReading())
    SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  // The next page is found before removal. The removed page being the only visible one gives null,
  // so no page shows.
  TTabSheet* next = IsDestroying() ? nullptr : FindNextPage(page, true, true);
  if (next == page) next = nullptr;
  FPages.erase(it);
  page->FPageControl = nullptr;
  if (FActivePage == page) FActivePage = nullptr;
  // During destruction the tabs are not rebuilt.
  if (IsDestroying()) return;
  UpdateTabs();
  if (!FActivePage && next) SetActivePage(next);
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  // The index is kept inside the list. With 3 pages, 10 becomes 2 and -1 becomes 0.
  index = std::clamp(index, 0, int(FPages.size()) - 1);
  FPages.erase(it);
  FPages.insert(FPages.begin() + index, page);
  UpdateTabs();
}

// Tabs are rebuilt from the visible pages in order, so tab i maps to the i-th visible page, as
// TabIndex counts. Highlights, images and the selection follow.
void TPageControl::UpdateTabs() {
  if (IsDestroying()) return;
  TStrings* tabs = Tabs();
  tabs->BeginUpdate();
  tabs->Clear();
  for (TTabSheet* page : FPages)
    if (page->TabVisible()) tabs->AddObject(page->Caption(), page);
  for (int i = 0; i < tabs->Count(); ++i)
    AskTabs(TCM_HIGHLIGHTITEM, WPARAM(i), PageForTab(i)->Highlighted() ? TRUE : FALSE);
  UpdateTabImages();
  AskTabs(TCM_SETCURSEL, WPARAM(FActivePage ? FActivePage->TabIndex() : -1));
  tabs->EndUpdate();
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Pages in page order, then any other child the base would write.
  for (TTabSheet* page : FPages)
    if (page->Owner() == root) proc(page);
  // Pages already given are skipped, so none is written twice.
  TCustomTabControl::GetChildren(
      [&](TComponent* c) {
        if (auto* page = dynamic_cast<TTabSheet*>(c); page && page->FPageControl == this) return;
        proc(c);
      },
      root);
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  // Rebuilds the tabs once captions and tab visibility have been read.
  UpdateTabs();
}

// --- keys

void TPageControl::CMDialogKey(TMessage& m) {
  const TShiftState shift = KeyDataToShiftState(m.LParam);
  // Ctrl+Tab moves forward, Ctrl+Shift+Tab moves backward. Alt combinations pass on.
  if (WORD(m.WParam) == VK_TAB && shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
    // While the focus is here or on a control inside.
    HWND focus = GetFocus();
    if (HandleAllocated() && focus && (focus == FHandle || IsChild(FHandle, focus))) {
      SelectNextPage(!shift.Contains(ssShift));
      // A result of 1 marks the key as handled.
      m.Result = 1;
      return;
    }
  }
  TCustomTabControl::Dispatch(m);
}

// A page whose caption has the typed accelerator (Alt+letter) is chosen as a click would.
void TPageControl::CMDialogChar(TMessage& m) {
  for (TTabSheet* page : FPages) {
    if (!page->TabVisible() || !IsAccel(WORD(m.WParam), page->Caption()) || !CanFocus()) continue;
    // The key counts as handled even when the page stays as it is.
    m.Result = 1;
    if (page == FActivePage) return;
    TObject* self = this;
    if (!CanChange() || !IsLiveObject(self)) return;
    // A handler may have taken the page away.
    if (std::find(FPages.begin(), FPages.end(), page) == FPages.end()) return;
    SetActivePage(page);
    if (IsLiveObject(self)) Change();
    return;
  }
  TCustomTabControl::Dispatch(m);
}

void TPageControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    default: TCustomTabControl::Dispatch(m); return;
  }
}

// --- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // A page fills the control and stays hidden until it becomes active.
  FAlign = alClient;
  FVisible = false;
  FControlStyle = FControlStyle + csAcceptsControls + csParentBackground;
  FWidth = 185;
  FHeight = 41;
}

TTabSheet::~TTabSheet() {
  Destroying();
  // Leaving the page control lets it choose another page and rebuild its tabs.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) { SetParent(value); }

// Reparenting comes first, then the page lists. Moving to a control that is not a page control
// only leaves the old one.
void TTabSheet::SetParent(TWinControl* value) {
  TPageControl* old = FPageControl;
  TWinControl::SetParent(value);
  auto* next = dynamic_cast<TPageControl*>(value);
  if (old && old != next) old->RemovePage(this);
  if (next && next != old) next->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  // The position in its control's page list.
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (FPageControl) FPageControl->MovePage(this, value);
}

// Counts the visible pages before this one. With pages A (hidden), B and C, C's tab index is 1.
int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == FTabVisible) return;
  FTabVisible = value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  if (FPageControl) {
    FPageControl->UpdateTabImages();
    FPageControl->TabsChanged();
  }
}

void TTabSheet::SetHighlighted(bool value) {
  if (value == FHighlighted) return;
  FHighlighted = value;
  // Only a page with a tab has a highlight to send.
  if (FPageControl && TabIndex() >= 0)
    FPageControl->AskTabs(TCM_HIGHLIGHTITEM, WPARAM(TabIndex()), value ? TRUE : FALSE);
}

void TTabSheet::TextChanged() {
  // A caption change rebuilds the tab texts.
  if (FPageControl) FPageControl->UpdateTabs();
}

}  // namespace qx
