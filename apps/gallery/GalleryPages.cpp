// What each gallery page shows in each of its three columns. States that the
// pointer would bring (hot, pressed) are set up so the pictures show them;
// in the window the real pointer takes over as soon as it moves there.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "GalleryArt.h"
#include "GalleryForm.h"
#include "controls/base/uQxSkinPanel.h"
#include "controls/buttons/uQxSkinButton.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/buttons/uQxSkinRadioBox.h"
#include "controls/buttons/uQxSkinSwitchButton.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/Text.h"
#include "platform/vcl/Menus.h"

namespace qx::gallery {

namespace {

// Left edge of each column's controls; kAccent and kAccentDark colour the links and the rounded
// label.
constexpr int kLeft = 14;
const TColor kAccent = Rgb(36, 132, 224);
const TColor kAccentDark = Rgb(22, 100, 180);

// A glow that shows on the column's background: a light accent halo on the
// light backgrounds, white on the picture.
void Glow(TQxLightClass* Light, TBackdrop Kind, int Radius = 2) {
  Light->SetActive(true);
  Light->SetColor(Kind == bdPicture ? clWhite : Rgb(150, 200, 250));
  Light->SetBlurRadius(Radius);
}

// As if the pointer were over the control.
void PinHot(TControl* Control) { Control->Perform(CM_MOUSEENTER, 0, 0); }

// A switch that can be shown held down.
class TShowSwitch : public TQxSkinSwitchButton {
 public:
  using TQxSkinSwitchButton::TQxSkinSwitchButton;
  // Sets both flags and repaints. No mouse-up follows, so the switch stays drawn held until the
  // real pointer changes the flags.
  void PinPressed() {
    FMouseIn = true;
    FMouseDown = true;
    Invalidate();
  }
};

// A W or H of 0 keeps the size the control's constructor gave, so Place<TShowSwitch>(..., X, 264)
// keeps the switch's own size.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, int X, int Y, int W = 0, int H = 0) {
  auto* control = new T(Owner);
  control->SetParent(Parent);
  control->SetBounds(X, Y, W > 0 ? W : control->Width(), H > 0 ? H : control->Height());
  return control;
}

// 75 x 27 unless W or H is given.
TQxSkinButton* Button(TComponent* Owner, TWinControl* Parent, int X, int Y, const String& Caption, int W = 75,
                      int H = 27) {
  auto* button = Place<TQxSkinButton>(Owner, Parent, X, Y, W, H);
  button->SetCaption(Caption);
  return button;
}

TPopupMenu* SampleMenu(TComponent* Owner) {
  auto* menu = new TPopupMenu(Owner);
  for (const char16_t* caption : {u"Open", u"Save as\u2026", u"-", u"Close"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  return menu;
}

// A round badge with a number in the top-right corner, drawn by the application.
void DrawBadge(TBitmap32* Bitmap, const String& Number) {
  // x0 puts the 15-px circle 3 px from the right edge; y0 centres it vertically. On a 27-px-high
  // button y0 = (27 - 15) / 2 = 6.
  const int d = 15, x0 = Bitmap->Width() - d - 3, y0 = (Bitmap->Height() - d) / 2;
  const double r = d / 2.0;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      // Distance from the pixel's centre to the circle's centre. cover is 1 well inside, 0 outside
      // and fractional on the rim; a pixel 7.2 away gets 7.5 - 7.2 + 0.5 = 0.8.
      const double dist = std::hypot(x + 0.5 - r, y + 0.5 - r);
      const double cover = std::clamp(r - dist + 0.5, 0.0, 1.0);
      // Red at cover * 255 alpha is blended over what the skin already drew, which smooths the
      // edge.
      if (cover > 0) Bitmap->SetPixelS(x0 + x, y0 + y, BlendReg(Color32(224, 62, 66, uint8_t(cover * 255)),
                                                               Bitmap->PixelS(x0 + x, y0 + y)));
    }
  TFontDesc font = Bitmap->Font();
  font.Color = clWhite;
  font.Style = fsBold;
  // A negative height, as with Windows fonts, asks for a 9-px character height instead of a cell
  // height.
  font.Height = -9;
  Bitmap->SetFont(font);
  TRect r2{x0, y0, x0 + d, y0 + d};
  // Centres the number inside the circle's own square.
  Bitmap->Textout(r2, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Number);
}

}  // namespace

// ---------------------------------------------------------------------------
TPageContent BuildButtonsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  TPageContent content;
  Section(Owner, Column, 36, u"States");
  // Buttons sit 83 px apart: 75 wide with an 8-px gap.
  TQxSkinButton* normal = Button(Owner, Column, kLeft, 54, u"Normal");
  PinHot(Button(Owner, Column, kLeft + 83, 54, u"Hot"));
  Button(Owner, Column, kLeft + 166, 54, u"Pressed")->SetDown(true);
  Button(Owner, Column, kLeft, 89, u"Disabled")->SetEnabled(false);
  // The same button is both default and framed. On the plain backdrop it is captioned "Focused"
  // and also takes the first focus.
  TQxSkinButton* focused = Button(Owner, Column, kLeft + 83, 89, Kind == bdPlain ? u"Focused" : u"Default");
  focused->SetDefault(true);
  focused->SetShowFocusFrame(true);
  TQxSkinButton* menu = Button(Owner, Column, kLeft + 166, 89, u"Menu");
  menu->SetDropdownMenu(SampleMenu(Owner));
  if (Kind == bdPlain) {
    // Named so it can be found by name, as MenuShots finds ProbeMenuButton.
    normal->SetName(u"ProbeButton");
    content.Focus = focused;
  }

  Section(Owner, Column, 132, u"Any size: the face stretches by thirds");
  Button(Owner, Column, kLeft, 150, u"A wide button", 258);
  TQxSkinButton* wrapped = Button(Owner, Column, kLeft, 185, u"A caption that wraps on two lines", 125, 44);
  wrapped->SetWordWrap(true);
  PinHot(Button(Owner, Column, kLeft + 133, 185, u"Taller, hot", 125, 44));

  Section(Owner, Column, 247, u"Grouped: one of them is down");
  const char16_t* captions[] = {u"Left", u"Centre", u"Right"};
  // 84-wide buttons 87 px apart, all in group 1; only the centre one starts down.
  for (int i = 0; i < 3; ++i) {
    TQxSkinButton* b = Button(Owner, Column, kLeft + i * 87, 265, captions[i], 84);
    b->SetGroupIndex(1);
    if (i == 1) b->SetDown(true);
  }

  Section(Owner, Column, 308, u"Drawn over by the application");
  TQxSkinButton* inbox = Button(Owner, Column, kLeft, 326, u"Inbox", 110);
  // Runs on the button's painted bitmap, so the badge lands on top of the skin.
  inbox->OnCustomPaint = [](TObject*, TBitmap32* bitmap) { DrawBadge(bitmap, u"3"); };
  TQxSkinButton* repeat = Button(Owner, Column, kLeft + 118, 326, u"Hold to repeat", 140);
  repeat->SetCycleDownClick(true);
  // The lambda is not mutable, but the count lives behind a shared_ptr and stays one counter
  // across copies of the handler; the first repeat reads "Repeated 1×".
  repeat->OnCycleDownClick = [repeat, count = std::make_shared<int>(0)](TObject*) {
    repeat->SetCaption(u"Repeated " + FromUtf8(std::to_string(++*count)) + u"\u00D7");
  };
  return content;
}

// ---------------------------------------------------------------------------
TPageContent BuildToolsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  Section(Owner, Column, 36, u"Tool buttons: normal, hot, pressed, disabled");
  struct {
    const char16_t* Image;
    int X, Y;
  } icons[] = {{u"QxSkinKeyboard", 1, 1}, {u"QxSkinSearch_icon", 3, 4}, {u"QxSkinCancel_18_Normal", 2, 2}};
  // Six tool buttons. i 0 to 3 use the keyboard icon as normal, hot, down and disabled; i 4 and 5
  // take icons[1] and icons[2] and sit 16 px further right.
  for (int i = 0; i < 6; ++i) {
    const auto& icon = icons[i < 4 ? 0 : i - 3];
    auto* tool = Place<TQxSkinToolButton>(Owner, Column, kLeft + i * 30 + (i >= 4 ? 16 : 0), 54);
    tool->SetImage(icon.Image);
    TQxBtnItemOffset at(nullptr, icon.X, icon.Y);
    tool->SetImageOffset(&at);
    if (i == 1) PinHot(tool);
    if (i == 2) tool->SetDown(true);
    if (i == 3) tool->SetEnabled(false);
  }

  Section(Owner, Column, 86, u"With a caption and its glow");
  for (int i = 0; i < 2; ++i) {
    auto* tool = Place<TQxSkinToolButton>(Owner, Column, kLeft + i * 112, 104, 104, 24);
    tool->SetImage(u"QxSkinSearch_icon");
    TQxBtnItemOffset icon(nullptr, 7, 5), caption(nullptr, 30, 5);
    tool->SetImageOffset(&icon);
    tool->SetCaptionOffset(&caption);
    tool->SetCaption(i == 0 ? u"Search" : u"Search (hot)");
    tool->SetCaptionVisible(true);
    Glow(tool->Light(), Kind);
    if (i == 1) PinHot(tool);
  }

  Section(Owner, Column, 140, u"Image buttons: natural size and stretched");
  // One three-picture strip shared by the three image buttons; the second is pinned hot and the
  // third set down.
  TPngPictures play;
  play.SetActive(true);
  play.SetImage(kPlayID);
  play.SetCount(3);
  for (int i = 0; i < 3; ++i) {
    // Each button is one pixel larger than the picture each way, 36 px apart.
    auto* image = Place<TQxSkinImageButton>(Owner, Column, kLeft + i * 36, 158, kPlaySize + 1, kPlaySize + 1);
    image->SetPictures(&play);
    if (i == 1) PinHot(image);
    if (i == 2) image->SetDown(true);
  }
  TPngPictures flat;
  flat.SetActive(true);
  flat.SetImage(u"QxSkinToolbtn");
  flat.SetCount(3);
  auto* stretched = Place<TQxSkinImageButton>(Owner, Column, kLeft + 112, 159, 146, 29);
  stretched->SetPictures(&flat);
  // Stretches the QxSkinToolbtn strip to the button's 146 x 29.
  stretched->SetStreach(true);
  stretched->SetCaption(u"Stretched, hot");
  stretched->SetCaptionVisible(true);
  PinHot(stretched);

  Section(Owner, Column, 200, u"Animate buttons: at rest and hovered");
  TQxAnimatePicture ring;
  ring.SetPicture(kRingID);
  ring.SetCount(kRingFrames);
  for (int i = 0; i < 2; ++i) {
    auto* animate = Place<TQxSkinAnimateButton>(Owner, Column, kLeft + i * 52, 218, kRingSize, kRingSize);
    animate->SetAnimateSpeed(240);
    animate->SetAnimate(&ring);
    if (i == 1) PinHot(animate);
  }
  AddLabel(Owner, Column, kLeft + 106, 232, u"Point at one to play it");

  Section(Owner, Column, 272, u"Link buttons");
  // The link's colour is kAccentDark normally and kAccent underlined when hot.
  auto link = [&](int y, const String& caption) {
    auto* url = Place<TQxURLButton>(Owner, Column, kLeft, y);
    url->Font()->SetColor(kAccentDark);
    url->FontHot()->SetColor(kAccent);
    url->FontHot()->SetStyle(fsUnderline);
    url->SetCaption(caption);
    return url;
  };
  link(290, u"Open the documentation");
  PinHot(link(310, u"A link under the pointer"));
  TQxURLButton* glowing = link(330, u"A link with a glow");
  Glow(glowing->Light(), Kind);
  TQxURLButton* right = link(350, u"Right-aligned link");
  // AutoSize is switched off before the bounds are set, so the 258-px width holds and right
  // alignment has room to act.
  right->SetAutoSize(false);
  right->SetBounds(kLeft, 350, 258, 18);
  right->SetAlignmentHorizontal(taRightJustify);
  return {};
}

// ---------------------------------------------------------------------------
TPageContent BuildTogglesColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  TPageContent content;
  // Second column at x 140, leaving 4 px after the 122-wide boxes of the first.
  constexpr int kSecond = kLeft + 126;
  Section(Owner, Column, 36, u"Check boxes");
  auto check = [&](int x, int y, const String& caption, bool checked) {
    auto* box = Place<TQxSkinCheckBox>(Owner, Column, x, y, 122, 17);
    box->SetCaption(caption);
    box->SetChecked(checked);
    return box;
  };
  TQxSkinCheckBox* first = check(kLeft, 54, u"Unchecked", false);
  check(kSecond, 54, u"Checked", true);
  PinHot(check(kLeft, 76, u"Hot", false));
  PinHot(check(kSecond, 76, u"Hot and checked", true));
  check(kLeft, 98, u"Disabled", false)->SetEnabled(false);
  check(kSecond, 98, u"Disabled, checked", true)->SetEnabled(false);
  Glow(check(kLeft, 120, u"With a glow", true)->Light(), Kind);
  check(kSecond, 120, u"Right to left", true)->SetBiDiMode(bdRightToLeft);
  if (Kind == bdPlain) {
    first->SetName(u"ProbeCheck");
    content.Focus = first;
  }

  Section(Owner, Column, 152, u"Radio boxes");
  auto radio = [&](int x, int y, const String& caption, bool checked) {
    auto* box = Place<TQxSkinRadioBox>(Owner, Column, x, y, 122, 17);
    box->SetCaption(caption);
    box->SetChecked(checked);
    return box;
  };
  radio(kLeft, 170, u"Checked", true);
  radio(kSecond, 170, u"Unchecked", false);
  PinHot(radio(kLeft, 192, u"Hot", false));
  radio(kSecond, 192, u"Disabled", false)->SetEnabled(false);
  radio(kLeft, 214, u"Right to left", false)->SetBiDiMode(bdRightToLeft);
  TQxSkinRadioBox* glowing = radio(kSecond, 214, u"With a glow", false);
  Glow(glowing->Light(), Kind);
  // Group index 1, which no other radio on this column sets.
  glowing->SetGroupIndex(1);

  Section(Owner, Column, 246, u"Switches: off, on, hot, held");
  // Four switches 46 px apart: i 1 and 3 are on, 2 is pinned hot, 3 is held, so the held one shows
  // its on state.
  for (int i = 0; i < 4; ++i) {
    auto* sw = Place<TShowSwitch>(Owner, Column, kLeft + i * 46, 264);
    sw->SetChecked(i == 1 || i == 3);
    if (i == 2) PinHot(sw);
    if (i == 3) sw->PinPressed();
  }
  Section(Owner, Column, 294, u"Switches with their caption");
  auto* left = Place<TQxSkinSwitchButton>(Owner, Column, kLeft, 312, 120, 18);
  left->SetCaptionVisible(true);
  auto* right = Place<TQxSkinSwitchButton>(Owner, Column, kSecond, 312, 120, 18);
  right->SetCaptionVisible(true);
  right->SetCaptionAlign(sbcaRigth);
  right->SetChecked(true);
  auto* english = Place<TQxSkinSwitchButton>(Owner, Column, kLeft, 336, 160, 18);
  english->SetCaptionVisible(true);
  // Own on and off captions; the switch starts on, so "Notifications on" shows.
  english->SetCaptionOFF(u"Notifications off");
  english->SetCaptionON(u"Notifications on");
  english->SetChecked(true);
  return content;
}

// ---------------------------------------------------------------------------
TPageContent BuildPanelsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  auto panel = [&](int x, int y, int w, int h, const String& caption) {
    auto* p = Place<TQxSkinPanel>(Owner, Column, x, y, w, h);
    p->SetCaption(caption);
    p->SetCaptionVisible(true);
    p->Font()->SetColor(Rgb(38, 46, 56));
    return p;
  };
  Section(Owner, Column, 36, u"Skinned panels");
  panel(kLeft, 54, 258, 46, u"Default: a white veil, double border");
  TQxSkinPanel* vertical = panel(kLeft, 108, 125, 64, u"Vertical gradient");
  vertical->SetBackgroundFillType(ftGradient);
  TQxSkinPanel* horizontal = panel(kLeft + 133, 108, 125, 64, u"From the left");
  horizontal->SetBackgroundFillType(ftGradient);
  horizontal->SetGradientDirection(gdHorizontal);
  horizontal->SetGradientAlign(gaLeft);
  horizontal->SetGradientSize(100);
  TQxSkinPanel* sides = panel(kLeft, 180, 125, 40, u"Top and bottom");
  sides->SetBorderSides(TSides{sdTop, sdBottom});
  sides->SetDoubleBorder(false);
  // Alpha 96 out of 255, so the column's backdrop shows through.
  sides->SetAlpha(96);
  TQxSkinPanel* opaque = panel(kLeft + 133, 180, 125, 40, u"Opaque fill");
  opaque->SetAlpha(255);
  opaque->SetColor(Rgb(214, 232, 251));
  opaque->SetBorderColor(Rgb(104, 164, 232));

  Section(Owner, Column, 232, u"Border panels: normal and hot");
  for (int i = 0; i < 2; ++i) {
    auto* border = Place<TQxSkinBorderPanel>(Owner, Column, kLeft + i * 133, 250, 125, 56);
    border->SetCaption(i == 0 ? u"Normal" : u"Hot");
    border->SetCaptionVisible(true);
    border->Font()->SetColor(Rgb(38, 46, 56));
    // Shows the hot look without the pointer.
    if (i == 1) border->SetInControl(true);
  }

  Section(Owner, Column, 318, u"Panels inside panels");
  TQxSkinPanel* outer = panel(kLeft, 336, 258, 50, u"");
  outer->SetCaptionVisible(false);
  // Opaque on the plain backdrop, half translucent over the gradient and the picture.
  outer->SetAlpha(Kind == bdPlain ? 255 : 128);
  // Built with Column as parent and then moved into outer, so its (8, 8) position is read inside
  // outer.
  TQxSkinPanel* inner = panel(8, 8, 150, 34, u"Translucent inside");
  inner->SetParent(outer);
  inner->SetAlpha(140);
  inner->SetColor(Rgb(214, 232, 251));
  return {};
}

// ---------------------------------------------------------------------------
TPageContent BuildLabelsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  // AutoSize is turned off first so the label keeps the given box, which the ellipsis and wrap
  // settings need.
  auto boxed = [&](int x, int y, int w, int h, const String& caption) {
    TQxSkinLabel* label = AddLabel(Owner, Column, x, y, caption);
    label->SetAutoSize(false);
    label->SetBounds(x, y, w, h);
    return label;
  };
  Section(Owner, Column, 36, u"Alignment");
  const TAlignment horizontal[] = {taLeftJustify, taCenter, taRightJustify};
  const TVerticalAlignment vertical[] = {taAlignTop, taVerticalCenter, taAlignBottom};
  const char16_t* names[3][3] = {{u"Top left", u"Top", u"Top right"},
                                 {u"Left", u"Centre", u"Right"},
                                 {u"Bottom left", u"Bottom", u"Bottom right"}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // A 3 x 3 grid of 84 x 30 cells, 87 px and 33 px apart; their fill alpha is 96 on the
      // picture backdrop and 0 otherwise.
      auto* cell = Place<TQxSkinPanel>(Owner, Column, kLeft + col * 87, 54 + row * 33, 84, 30);
      cell->SetDoubleBorder(false);
      cell->SetAlpha(Kind == bdPicture ? 96 : 0);
      cell->SetBorderColor(Rgb(190, 199, 210));
      // Made with an empty caption and sized to 76 x 24 before its caption is set, so the caption
      // cannot resize it.
      TQxSkinLabel* label = AddLabel(Owner, cell, 0, 0, u"");
      label->SetAutoSize(false);
      label->SetBounds(4, 3, 76, 24);
      label->SetCaption(names[row][col]);
      label->SetAlignmentHorizontal(horizontal[col]);
      label->SetAlignmentVertical(vertical[row]);
    }

  Section(Owner, Column, 158, u"Ellipsis: end, path, word");
  // All three texts are longer than 258 px at one line, so each shows its ellipsis style.
  boxed(kLeft, 176, 258, 17, u"The end ellipsis shortens a caption that is far too long")
      ->SetEllipsisPosition(epEndEllipsis);
  boxed(kLeft, 195, 258, 17, u"/usr/share/qxskin/resources/images/QxSkinButton.png")
      ->SetEllipsisPosition(epPathEllipsis);
  boxed(kLeft, 214, 258, 17, u"Word ellipsis keeps whole words where it cuts the caption")
      ->SetEllipsisPosition(epWordEllipsis);

  Section(Owner, Column, 242, u"Glow, wrapping, rounded background");
  TQxSkinLabel* glow = AddLabel(Owner, Column, kLeft, 260, u"A glowing caption", 13, fsBold);
  // Radius 3, one more than Glow's default.
  Glow(glow->Light(), Kind, 3);
  TQxSkinLabel* wrap = boxed(kLeft, 290, 258, 34,
                             u"Word wrap flows a longer caption over more than one line inside the label.");
  wrap->SetWordWap(true);
  TQxSkinLabel* round = boxed(kLeft, 334, 150, 24, u"Rounded background");
  // The accent fill drawn rounded, with white text centred both ways.
  round->SetRoundBackground(true);
  round->SetColor(kAccent);
  round->Font()->SetColor(clWhite);
  round->SetAlignmentHorizontal(taCenter);
  round->SetAlignmentVertical(taVerticalCenter);
  return {};
}

}  // namespace qx::gallery
