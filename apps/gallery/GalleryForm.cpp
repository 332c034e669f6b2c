// The gallery form: top bar, page buttons, pages of three backdrop columns.
#include "GalleryForm.h"

#include <cstdio>

#include "GalleryArt.h"
#include "GalleryDataPage.h"
#include "GalleryMsgBox.h"
#include "GalleryFormsPage.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxSkinNCButton.h"

namespace qx::gallery {

namespace {

constexpr int kMargin = 14;
constexpr int kColumnGap = 12;
constexpr int kColumnWidth = (kClientWidth - 2 * kMargin - 2 * kColumnGap) / 3;
constexpr int kColumnHeight = kClientHeight - kTopBarHeight - 2 * 12;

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

TColor Rgb(uint8_t R, uint8_t G, uint8_t B) { return TColor(R | (G << 8) | (B << 16)); }

TQxSkinLabel* AddLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const String& Caption, int Size,
                       TFontStyles Style) {
  auto* label = new TQxSkinLabel(Owner);
  label->SetParent(Parent);
  label->SetLeft(X);
  label->SetTop(Y);
  // The font first: an auto-sized label measures its caption when it is set.
  label->Font()->SetColor(Rgb(38, 46, 56));
  if (Size > 0) label->Font()->SetSize(Size);
  label->Font()->SetStyle(Style);
  label->SetCaption(Caption);
  return label;
}

void Section(TComponent* Owner, TWinControl* Parent, int Y, const String& Caption) {
  TQxSkinLabel* label = AddLabel(Owner, Parent, kMargin, Y, Caption);
  label->Font()->SetColor(Rgb(92, 104, 120));
}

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
  AddLabel(this, FTopBar, 18, 13, u"QxSkin gallery", 13, fsBold);
  FHint = AddLabel(this, FTopBar, 176, 19, u"");
  FHint->Font()->SetColor(Rgb(120, 132, 146));
  FHint->SetCaption(u"every control in its states");

  AddPage(u"buttons", u"Buttons", &BuildButtonsColumn);
  AddPage(u"tools", u"Tools && links", &BuildToolsColumn);
  AddPage(u"toggles", u"Toggles", &BuildTogglesColumn);
  AddPage(u"panels", u"Panels", &BuildPanelsColumn);
  AddPage(u"labels", u"Labels", &BuildLabelsColumn);
  AddPage(u"msgbox", u"Message boxes", &BuildMsgBoxColumn);
  AddPage(u"forms", u"Forms", &BuildFormsColumn);
  AddPage(u"data", u"Data", &BuildDataColumn);
  ShowPage(u"buttons");
}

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
    TPageContent content = Build(this, MakeColumn(this, page.Panel, kind, int(kind)), kind);
    if (!page.Content.Focus) page.Content.Focus = content.Focus;
  }

  page.Tab = new TQxSkinButton(this);
  page.Tab->SetParent(FTopBar);
  page.Tab->SetCaption(Title);
  page.Tab->SetGroupIndex(99);
  String tabName = u"Tab" + Title.substr(0, Title.find(u' '));
  page.Tab->SetName(tabName);
  page.Tab->OnClick = [this, Name](TObject*) { ShowPage(Name); };
  FPages.push_back(page);
  LayoutTabs();
}

void TGalleryForm::LayoutTabs() {
  // Right-aligned page buttons; the hint beside the title gives way to them.
  constexpr int kTabWidth = 90, kTabGap = 5;
  const int tabs = int(FPages.size());
  const int first = kClientWidth - 16 - tabs * kTabWidth - (tabs - 1) * kTabGap;
  for (int i = 0; i < tabs; ++i)
    FPages[size_t(i)].Tab->SetBounds(first + i * (kTabWidth + kTabGap), 13, kTabWidth, 27);
  FHint->SetVisible(FHint->Left() + FHint->Width() + 12 <= first);
}

std::vector<String> TGalleryForm::PageNames() const {
  std::vector<String> names;
  for (const TPage& page : FPages) names.push_back(page.Name);
  return names;
}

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
  if (TWinControl* focus = shown->Content.Focus) {
    if (HandleAllocated() && focus->CanFocus()) focus->SetFocus();
    else SetActiveControl(focus);
  }
  return true;
}

std::vector<std::string> TGalleryForm::Probes() {
  std::vector<std::string> lines;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(Components(i));
    if (!control || control->Name().empty()) continue;
    const TPoint at = ScreenToClient(control->ClientToScreen({0, 0}));
    char line[160];
    std::snprintf(line, sizeof(line), "%s %d %d %d %d", ToUtf8(control->Name()).c_str(), at.X, at.Y,
                  control->Width(), control->Height());
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qx::gallery
