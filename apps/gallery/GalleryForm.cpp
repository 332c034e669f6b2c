// The gallery form: top bar, page buttons, pages of three backdrop columns.
#include "GalleryForm.h"

#include <algorithm>
#include <cstdio>

#include "GalleryArt.h"
#include "GalleryDataPage.h"
#include "GalleryMsgBox.h"
#include "GalleryFormsPage.h"
#include "GalleryMenusPage.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxSkinMainMenu.h"
#include "forms/uQxSkinNCButton.h"
#include "popups/uQxSkinMessageBox.h"

namespace qx::gallery {

namespace {

constexpr int kMargin = 14;
constexpr int kColumnGap = 12;
// Column width: (912 - 28 - 24) / 3 = 286 pixels after integer division. Column height: 480 - 52 -
// 24 = 404.
constexpr int kColumnWidth = (kClientWidth - 2 * kMargin - 2 * kColumnGap) / 3;
constexpr int kColumnHeight = kClientHeight - kTopBarHeight - 2 * 12;

// Makes one backdrop column of a page in slot index; slots 0, 1 and 2 put its left edge at 14, 312
// and 610. The plain column keeps alpha 0, while the gradient and picture columns set alpha 255
// and their fill. Every column gets its bold title at (14, 10), so content has to start lower.
TQxSkinPanel* MakeColumn(TComponent* owner, TWinControl* page, TBackdrop kind, int index) {
  auto* column = new TQxSkinPanel(owner);
  column->SetParent(page);
  column->SetBounds(kMargin + index * (kColumnWidth + kColumnGap), 12, kColumnWidth, kColumnHeight);
  column->SetDoubleBorder(false);
  column->SetBorderColor(Rgb(206, 213, 222));
  const char16_t* title = u"";
  switch (kind) {
    case bdPlain:
      column->SetAlpha(0);
      title = u"On the form";
      break;
    case bdGradient:
      column->SetAlpha(255);
      column->SetBackgroundFillType(ftGradient);
      column->SetGradientDirection(gdVertical);
      column->SetGradientAlign(gaLeft);
      column->SetGradientSize(100);
      column->SetGradientStartColor(Rgb(170, 206, 244));
      column->SetGradientEndColor(Rgb(247, 250, 253));
      title = u"On a gradient panel";
      break;
    case bdPicture:
      column->SetAlpha(255);
      column->SetBackgroundImage(kPictureID);
      column->SetBackgroundFillType(ftStretch);
      title = u"On a picture";
      break;
  }
  AddLabel(owner, column, kMargin, 10, title, 9, fsBold);
  return column;
}

}  // namespace

// Red goes in the low byte: Rgb(1, 2, 3) gives 0x030201.
TColor Rgb(uint8_t R, uint8_t G, uint8_t B) { return TColor(R | (G << 8) | (B << 16)); }

TQxSkinLabel* AddLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const String& Caption, int Size,
                       TFontStyles Style) {
  auto* label = new TQxSkinLabel(Owner);
  label->SetParent(Parent);
  label->SetLeft(X);
  label->SetTop(Y);
  // The font first: an auto-sized label measures its caption when it is set.
  label->Font()->SetColor(Rgb(38, 46, 56));
  // A Size of 0 or less keeps the font's current size.
  if (Size > 0) label->Font()->SetSize(Size);
  label->Font()->SetStyle(Style);
  label->SetCaption(Caption);
  return label;
}

// The grey colour is set after AddLabel has already set the caption, replacing the text colour.
void Section(TComponent* Owner, TWinControl* Parent, int Y, const String& Caption) {
  TQxSkinLabel* label = AddLabel(Owner, Parent, kMargin, Y, Caption);
  label->Font()->SetColor(Rgb(92, 104, 120));
}

// The skin and title menu must exist before the first AddPage, which adds to FPagesMenu and
// refreshes the skin's title menu. The width adds two frame widths to 912, and the height adds the
// title height and one frame width to 480.
TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterGalleryImages();
  SetCaption(u"QxSkin gallery");
  SetColor(Rgb(243, 245, 248));
  // A skinned window: the drawn title strip with its system buttons, the
  // frame around the client area.
  FSkin = new TQxSkinForm(this);
  FSkin->SetColor(Rgb(243, 245, 248));
  for (TSystemButtonKind kind : {bkClose, bkMaximize, bkMinimize}) {
    auto* button = new TQxSkinSystemButton(this);
    button->SetKind(kind);
  }
  MakeTitleMenu();
  SetWidth(kClientWidth + 2 * FSkin->FramWidth());
  SetHeight(kClientHeight + FSkin->TitleHeight() + FSkin->FramWidth());

  FTopBar = new TQxSkinPanel(this);
  FTopBar->SetParent(this);
  FTopBar->SetBounds(0, 0, kClientWidth, kTopBarHeight);
  FTopBar->SetAlign(alTop);
  FTopBar->SetAlpha(255);
  FTopBar->SetBorderSides(TSides{sdBottom});
  FTopBar->SetDoubleBorder(false);
  FTopBar->SetBorderColor(Rgb(214, 220, 228));
  FTitle = AddLabel(this, FTopBar, 18, 13, u"QxSkin gallery", 13, fsBold);
  // Created empty and captioned after its colour is set. LayoutTabs hides it once the page buttons
  // reach it.
  FHint = AddLabel(this, FTopBar, 176, 19, u"");
  FHint->Font()->SetColor(Rgb(120, 132, 146));
  FHint->SetCaption(u"every control in its states");

  // Each AddPage builds all three columns of its page and lays the tabs out again. This order is
  // the order of PageNames and of the tabs from left to right.
  AddPage(u"buttons", u"Buttons", &BuildButtonsColumn);
  // The doubled ampersand shows one literal & instead of marking a hotkey.
  AddPage(u"tools", u"Tools && links", &BuildToolsColumn);
  AddPage(u"toggles", u"Toggles", &BuildTogglesColumn);
  AddPage(u"panels", u"Panels", &BuildPanelsColumn);
  AddPage(u"labels", u"Labels", &BuildLabelsColumn);
  AddPage(u"msgbox", u"Message boxes", &BuildMsgBoxColumn);
  AddPage(u"forms", u"Forms", &BuildFormsColumn);
  AddPage(u"data", u"Data", &BuildDataColumn);
  AddPage(u"menus", u"Menus", &BuildMenusColumn);
  // Pages are created hidden, so one has to be shown explicitly.
  ShowPage(u"buttons");
}

// The panel starts hidden. Build runs once per backdrop, and the first column that returns a focus
// control (plain, then gradient, then picture) gives the page its focus.
void TGalleryForm::AddPage(const String& Name, const String& Title,
                           TPageContent (*Build)(TComponent*, TWinControl*, TBackdrop)) {
  TPage page;
  page.Name = Name;
  page.Panel = new TQxSkinPanel(this);
  page.Panel->SetParent(this);
  page.Panel->SetAlign(alClient);
  page.Panel->SetAlpha(0);
  page.Panel->SetBorderSides(TSides{});
  page.Panel->SetVisible(false);
  for (TBackdrop kind : {bdPlain, bdGradient, bdPicture}) {
    // The slot index is the backdrop's enum value, so plain is left, gradient middle and picture
    // right.
    TPageContent content = Build(this, MakeColumn(this, page.Panel, kind, int(kind)), kind);
    if (!page.Content.Focus) page.Content.Focus = content.Focus;
  }

  page.Tab = new TQxSkinButton(this);
  page.Tab->SetParent(FTopBar);
  page.Tab->SetCaption(Title);
  page.Tab->SetGroupIndex(99);
  // The component name is "Tab" plus the title up to its first space. "Message boxes" gives
  // "TabMessage" and "Tools && links" gives "TabTools"; "Buttons", having no space, is used whole
  // as "TabButtons".
  String tabName = u"Tab" + Title.substr(0, Title.find(u' '));
  page.Tab->SetName(tabName);
  page.Tab->OnClick = [this, Name](TObject*) { ShowPage(Name); };
  page.MenuItem = new TMenuItem(this);
  page.MenuItem->SetCaption(Title);
  page.MenuItem->SetRadioItem(true);
  page.MenuItem->SetGroupIndex(1);
  // The tag finds the title bar's copy of the item again.
  page.MenuItem->SetTag(intptr_t(FPages.size()) + 1);
  page.MenuItem->OnClick = [this, Name](TObject*) { ShowPage(Name); };
  FPagesMenu->Add(page.MenuItem);
  // Refreshing after each addition keeps the title bar's copy in step with FPagesMenu.
  FSkin->MainMenu()->Refresh();
  FPages.push_back(page);
  // Runs after push_back so the new tab is counted.
  LayoutTabs();
}

void TGalleryForm::LayoutTabs() {
  // Right-aligned page buttons, 90 wide while they fit beside the title, else
  // as wide as their captions need (and the room left shared out); the hint
  // beside the title gives way to them.
  constexpr int kTabWidth = 90, kTabGap = 5;
  const int tabs = int(FPages.size());
  // Example: a title ending at x 168 with nine tabs leaves 896 - 180 - 40 = 676 pixels. That is
  // less than 9 * 90 = 810, so the captions are measured.
  const int room = kClientWidth - 16 - (FTitle->Left() + FTitle->Width() + 12) - (tabs - 1) * kTabGap;
  std::vector<int> widths(size_t(tabs), kTabWidth);
  if (tabs * kTabWidth > room) {
    TBitmap32 measure;
    int total = 0;
    for (int i = 0; i < tabs; ++i) {
      measure.SetFont(FPages[size_t(i)].Tab->Font()->Desc());
      // Caption width without hotkey marks plus 16, capped at 90.
      widths[size_t(i)] = std::min(kTabWidth, measure.TextExtent(StripHotkey(FPages[size_t(i)].Tab->Caption())).cx + 16);
      total += widths[size_t(i)];
    }
    // Room left over is shared out evenly, with integer division dropping the remainder. A
    // shortfall is clamped to 0, so measured widths never shrink here.
    const int extra = std::max(0, room - total) / tabs;
    for (int& w : widths) w = std::min(kTabWidth, w + extra);
  }
  // Steps left from 16 pixels short of the right edge by all gaps and widths. Nine 90-pixel tabs
  // start at 912 - 16 - 40 - 810 = 46, and that leftmost x is kept in first.
  int x = kClientWidth - 16 - (tabs - 1) * kTabGap;
  for (int w : widths) x -= w;
  const int first = x;
  for (int i = 0; i < tabs; ++i) {
    FPages[size_t(i)].Tab->SetBounds(x, 13, widths[size_t(i)], 27);
    x += widths[size_t(i)] + kTabGap;
  }
  // The hint stays visible only while its right edge plus 12 does not pass the leftmost tab.
  FHint->SetVisible(FHint->Left() + FHint->Width() + 12 <= first);
}

std::vector<String> TGalleryForm::PageNames() const {
  std::vector<String> names;
  for (const TPage& page : FPages) names.push_back(page.Name);
  return names;
}

// The loop does not stop at a match, so with duplicate names the later page wins. An unknown name
// returns false before anything changes.
bool TGalleryForm::ShowPage(const String& Name) {
  const TPage* shown = nullptr;
  for (const TPage& page : FPages)
    if (page.Name == Name) shown = &page;
  if (!shown) return false;
  FCurrent = Name;
  for (const TPage& page : FPages) {
    page.Panel->SetVisible(&page == shown);
    page.Tab->SetDown(&page == shown);
  }
  // The page index is the pointer distance into FPages.
  CheckPageItem(int(shown - FPages.data()));
  if (TWinControl* focus = shown->Content.Focus) {
    // Focuses directly only when the window exists and the control can take focus. Otherwise it
    // records the control as the form's active control.
    if (HandleAllocated() && focus->CanFocus()) focus->SetFocus();
    else SetActiveControl(focus);
  }
  if (OnPageShown) OnPageShown(Name);
  return true;
}

// Must run before the first AddPage, which fills FPagesMenu and refreshes the skin's title menu
// built here.
void TGalleryForm::MakeTitleMenu() {
  // Popup menus of this form (the title bar's and the menus page's) are drawn skinned.
  FMenuSkin = new TQxSkinMenu(this);
  FMenuSkin->SetName(u"GalleryMenuSkin");
  FTitleMenu = new TMainMenu(this);
  FTitleMenu->SetName(u"GalleryTitleMenu");
  FPagesMenu = new TMenuItem(this);
  FPagesMenu->SetCaption(u"&Pages");
  FTitleMenu->Items()->Add(FPagesMenu);
  // The window's sizes, one level down.
  auto* window = new TMenuItem(this);
  window->SetCaption(u"&Window");
  FTitleMenu->Items()->Add(window);
  auto* size = new TMenuItem(this);
  size->SetCaption(u"&Size");
  window->Add(size);
  // Adds an item under parent that sends the given system command to the form's window. Without a
  // window handle, a click does nothing.
  auto command = [this](TMenuItem* parent, const String& caption, WPARAM code) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->OnClick = [this, code](TObject*) {
      if (HandleAllocated()) SendMessage(Handle(), WM_SYSCOMMAND, code, 0);
    };
    parent->Add(item);
  };
  command(size, u"&Normal", SC_RESTORE);
  command(size, u"&Maximised", SC_MAXIMIZE);
  command(window, u"M&inimise", SC_MINIMIZE);
  auto* help = new TMenuItem(this);
  help->SetCaption(u"&Help");
  FTitleMenu->Items()->Add(help);
  auto* menus = new TMenuItem(this);
  menus->SetCaption(u"Skinned &menus");
  menus->OnClick = [this](TObject*) { ShowPage(u"menus"); };
  help->Add(menus);
  auto* line = new TMenuItem(this);
  line->SetCaption(u"-");
  help->Add(line);
  auto* about = new TMenuItem(this);
  about->SetCaption(u"&About the gallery...");
  about->OnClick = [](TObject*) {
    QxMessageBox(u"About the gallery",
                 u"QxSkin gallery\r\nEvery skinned control in its states, one page per family.", biInformation,
                 TQxMsgBoxButtons{mbOK});
  };
  help->Add(about);
  // The skinned title menu draws FTitleMenu with FMenuSkin at offset (8, 5).
  TQxSkinMainMenu* title = FSkin->MainMenu();
  title->SetMenuSkin(FMenuSkin);
  title->SetMainMenu(FTitleMenu);
  title->Pos()->SetXValue(8);
  title->Pos()->SetYValue(5);
}

void TGalleryForm::CheckPageItem(int Index) {
  const intptr_t tag = Index + 1;
  // Checking a radio item of group 1 unchecks the other items of that group in this menu.
  if (FPages[size_t(Index)].MenuItem) FPages[size_t(Index)].MenuItem->SetChecked(true);
  // The title bar shows copies made when it was last built; they follow too.
  for (PQxMainMenuData entry : FSkin->MainMenu()->MenuList()) {
    // Entries without a popup are skipped. Only radio items whose tag matches are checked, so
    // other menus' items are left alone.
    TMenuItem* items = entry->PopupMenu ? entry->PopupMenu->Items() : nullptr;
    for (int i = 0; items && i < items->Count(); ++i)
      if (items->Items(i)->RadioItem() && items->Items(i)->Tag() == tag) items->Items(i)->SetChecked(true);
  }
}

// Lists only components the form owns that are controls and have a non-empty name.
std::vector<std::string> TGalleryForm::Probes() {
  std::vector<std::string> lines;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(Components(i));
    if (!control || control->Name().empty()) continue;
    // Going through screen coordinates gives form-client positions even for controls nested in
    // columns and panels.
    const TPoint at = ScreenToClient(control->ClientToScreen({0, 0}));
    char line[160];
    std::snprintf(line, sizeof(line), "%s %d %d %d %d", ToUtf8(control->Name()).c_str(), at.X, at.Y,
                  control->Width(), control->Height());
    lines.push_back(line);
  }
  // The title-bar menu's items ("TitleMenuPages" ...), above the client area.
  TQxSkinMainMenu* title = FSkin->MainMenu();
  // Creates the title-bar items if they are not built yet, so their rects can be read.
  if (HandleAllocated() && !title->Done()) title->CreateItems();
  if (HandleAllocated()) {
    RECT window;
    GetWindowRect(Handle(), &window);
    const TPoint client = ClientToScreen({0, 0});
    for (PQxMainMenuData entry : title->MenuList()) {
      if (!entry->NCMenuItem) continue;
      const TRect r = entry->NCMenuItem->ClientRect();
      char line[160];
      // The rect is offset from the window's top-left corner, then moved into client coordinates,
      // so items above the client area get a negative y. Hotkey marks are stripped: "&Pages" gives
      // "TitleMenuPages".
      std::snprintf(line, sizeof(line), "TitleMenu%s %d %d %d %d", ToUtf8(StripHotkey(entry->Caption)).c_str(),
                    window.Left + r.Left - client.X, window.Top + r.Top - client.Y, r.Width(), r.Height());
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace qx::gallery
