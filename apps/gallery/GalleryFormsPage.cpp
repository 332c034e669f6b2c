// The "forms" page and its sample forms. Each column lists a family of
// looks; every button opens a small skinned form of that look, which Escape,
// its Close button or its title-bar close button closes again.
#include "GalleryFormsPage.h"

#include <algorithm>
#include <cmath>

#include "GalleryArt.h"
#include "controls/buttons/uQxSkinButton.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxSkinAlphaForm.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinNCImage.h"
#include "forms/uQxSkinNCLabel.h"
#include "forms/uQxSkinNCMessage.h"
#include "forms/uQxSkinSizeGrip.h"
#include "resources/uQxSkinResManager.h"

namespace qx::gallery {

namespace {

constexpr int kLeft = 14;
constexpr const char16_t* kAlphaSurfaceID = u"GalleryAlphaSurface";
// The alpha form takes exactly this size, so the card covers its whole window.
constexpr int kAlphaWidth = 320, kAlphaHeight = 190;
constexpr const char16_t* kIconID = u"GalleryTitleIcon";
constexpr int kIconSize = 18;
constexpr const char16_t* kSolidBorderID = u"GallerySolidBorder";
// The solid border's picture: cut in thirds by the nine-grid stretch, so its top
// third (37 rows) is the title band (30 rows outside the form, 5 under it) and its
// left and right thirds (20 columns) hold the 6-pixel sides.
constexpr int kSolidWidth = 60, kSolidHeight = 111, kSolidTitle = 30, kSolidSide = 6;

// One button row of the forms page: the sample it opens, the button caption and the grey note
// under it.
struct TSampleEntry {
  TSampleForm Kind;
  const char16_t* Button;
  const char16_t* Note;
};

const TSampleEntry kFrames[] = {
    {sfColourFrame, u"Open colour frame", u"title strip and border in colours"},
    {sfPictureFrame, u"Open picture frame", u"one picture behind title and client"},
    {sfFlatFrame, u"Open flat frame", u"no border lines, square corners"},
    {sfSolidBorder, u"Open solid border", u"a picture frame around the form"},
};
const TSampleEntry kFills[] = {
    {sfFillBlur, u"Open blur", u"the picture, its edges faded out"},
    {sfFillTile, u"Open tile", u"the picture repeated"},
    {sfFillStretch, u"Open stretch", u"the picture over the whole form"},
    {sfFillNineGrid, u"Open nine-grid", u"corners kept, the middle stretched"},
};
const TSampleEntry kExtras[] = {
    {sfTitleBar, u"Open title-bar controls", u"buttons, label, image, ticker"},
    {sfAlphaForm, u"Open alpha form", u"a translucent surface; drag it"},
    {sfSizeGrip, u"Open size grip", u"drag the corner to size the form"},
};

// A translucent rounded card for the alpha form, drawn once into the store.
void RegisterAlphaSurface() {
  // When the store already holds this ID, the drawing is skipped and the earlier picture reused.
  TQxSkinResManager* store = TQxSkinResManagerObj();
  if (store->IndexOfRes(kAlphaSurfaceID) >= 0) return;
  const int w = kAlphaWidth, h = kAlphaHeight;
  const double radius = 16;
  TBitmap32 card(w, h);
  // Starts fully transparent, so pixels outside the rounded shape stay clear.
  card.Clear(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance outside the rounded rectangle (negative inside).
      const double cx = std::clamp(x + 0.5, radius, w - radius), cy = std::clamp(y + 0.5, radius, h - radius);
      // The pixel centre is clamped into the rectangle inset by the radius, and the distance to
      // that point minus 16 tells how far the pixel lies outside. Pixel (0, 0): centre (0.5, 0.5)
      // clamps to (16, 16), distance 21.9, so outside is 5.9 and the pixel is skipped.
      const double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
      // Anti-aliasing weight: 1 from half a pixel inside the edge inwards, 0 from half a pixel
      // outside. Pixel (0, 100) has outside -0.5 and full cover.
      const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
      if (cover <= 0) continue;
      const double t = double(y) / h;
      // The rim band lies within 1.5 pixels of the edge and gets fixed light blue at alpha 235.
      // The inside shades downwards at alpha 205; row 95 gives t 0.5 and (44, 107, 190).
      const bool rim = outside > -1.5;
      const uint8_t r = rim ? 190 : uint8_t(34 + 20 * t), g = rim ? 220 : uint8_t(92 + 30 * t),
                    b = rim ? 250 : uint8_t(170 + 40 * t);
      card.SetPixel(x, y, Color32(r, g, b, uint8_t(cover * (rim ? 235 : 205))));
    }
  TFontDesc font = card.Font();
  font.Color = clWhite;
  font.Height = -13;
  font.Style = fsBold;
  card.SetFont(font);
  // Text is drawn after the shape, so it lies on top of the card.
  card.Textout(22, 18, u"Alpha form");
  font.Style = 0;
  font.Height = -11;
  card.SetFont(font);
  card.Textout(22, 64, u"Its surface carries its own alpha:");
  card.Textout(22, 82, u"the desktop shows through.");
  card.Textout(22, 118, u"Drag it anywhere; Escape or the");
  card.Textout(22, 136, u"close button puts it away.");
  store->AddRes(card, kAlphaSurfaceID, u"Gallery alpha form surface");
}

// A small round icon for the title-bar image: a white disc with a blue dot.
void RegisterTitleIcon() {
  TQxSkinResManager* store = TQxSkinResManagerObj();
  if (store->IndexOfRes(kIconID) >= 0) return;
  TBitmap32 icon(kIconSize, kIconSize);
  icon.Clear(0);
  // c is the centre, 9. outer fades the white disc at radius 9 and inner blends in a blue dot
  // about 5 across. Centre pixel (8, 8) is 0.7 from c, so inner is 1 and it is fully (36, 132,
  // 224). Pixel (0, 9) lies 8.51 out, so outer is 0.49 and its alpha 123.
  const double c = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      const double outer = std::clamp(c - 0.5 - d + 0.5, 0.0, 1.0), inner = std::clamp(4.5 - d + 0.5, 0.0, 1.0);
      if (outer <= 0) continue;
      const uint8_t r = uint8_t(255 - inner * (255 - 36)), g = uint8_t(255 - inner * (255 - 132)),
                    b = uint8_t(255 - inner * (255 - 224));
      icon.SetPixel(x, y, Color32(r, g, b, uint8_t(outer * 255)));
    }
  store->AddRes(icon, kIconID, u"Gallery title-bar icon");
}

// The solid border's picture: a slate frame with a title band that darkens
// downwards, rounded at the top, a dark outline and a light line under it.
void RegisterSolidBorder() {
  TQxSkinResManager* store = TQxSkinResManagerObj();
  if (store->IndexOfRes(kSolidBorderID) >= 0) return;
  const int w = kSolidWidth, h = kSolidHeight;
  TBitmap32 frame(w, h);
  frame.Clear(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rounded corners: 7 pixels at the top, 3 at the bottom.
      const double radius = y < h / 2 ? 7 : 3;
      // Same rounded-rectangle distance as the alpha card, with the radius switching at row 55,
      // which is h / 2.
      const double cx = std::clamp(x + 0.5, radius, w - radius), cy = std::clamp(y + 0.5, radius, h - radius);
      const double outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
      const double cover = std::clamp(0.5 - outside, 0.0, 1.0);
      if (cover <= 0) continue;
      TColor32 c;
      // The outermost ring of pixels (outside above -1) is the outline. Row 1 is the light line.
      // The rest of the title band darkens from (66, 84, 112); row 15 gives t 0.5 and (56, 72,
      // 97).
      if (outside > -1) {
        c = Color32(26, 34, 48);  // outline
      } else if (y < kSolidTitle) {
        const double t = double(y) / kSolidTitle;
        c = y == 1 ? Color32(104, 124, 156)
                   : Color32(uint8_t(66 - 20 * t), uint8_t(84 - 24 * t), uint8_t(112 - 30 * t));
      } else {
        c = Color32(46, 60, 82);
      }
      // Coverage becomes the alpha, so the corners are anti-aliased and everything outside stays
      // transparent.
      frame.SetPixel(x, y, SetAlpha(c, uint8_t(cover * 255)));
    }
  store->AddRes(frame, kSolidBorderID, u"Gallery solid form border");
}

// A secondary label in the same grey as Section headings.
TQxSkinLabel* Note(TComponent* Owner, TWinControl* Parent, int X, int Y, const String& Text) {
  TQxSkinLabel* label = AddLabel(Owner, Parent, X, Y, Text);
  label->Font()->SetColor(Rgb(92, 104, 120));
  return label;
}

TForm* NewSampleForm(const String& Caption) {
  // Owned by Application and freed on close through caFree, so every button press builds a new
  // form.
  auto* form = new TForm(Application);
  form->SetCaption(Caption);
  form->SetColor(Rgb(243, 245, 248));
  form->SetPosition(poMainFormCenter);
  form->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  form->SetKeyPreview(true);
  // KeyPreview lets the form see Escape before its focused control. Zeroing Key keeps the control
  // from handling it as well.
  form->OnKeyDown = [form](TObject*, WORD& Key, TShiftState) {
    if (Key != VK_ESCAPE) return;
    Key = 0;
    form->Close();
  };
  return form;
}

// The skin form of a sample with its three system buttons and the title as
// a title-bar label; the form is sized to the client area asked for.
TQxSkinForm* SkinSample(TForm* Form, int ClientWidth, int ClientHeight) {
  auto* skin = new TQxSkinForm(Form);
  for (TSystemButtonKind kind : {bkClose, bkMaximize, bkMinimize}) (new TQxSkinSystemButton(Form))->SetKind(kind);
  auto* title = new TQxSkinNCLabel(Form);
  title->Pos()->SetXValue(12);
  title->Font()->SetColor(clWhite);
  title->SetCaption(Form->Caption());
  // Two frame widths across, and the title height plus one frame width down, are added to the
  // requested client size.
  Form->SetWidth(ClientWidth + 2 * skin->FramWidth());
  Form->SetHeight(ClientHeight + skin->TitleHeight() + skin->FramWidth());
  return skin;
}

// The text of a sample and its Close button (Enter and Escape press it).
void SampleContent(TForm* Form, const String& Text, int ClientWidth, int ClientHeight) {
  // Auto-size is turned off so the text wraps inside a fixed box from (18, 18) ending 52 pixels
  // above the bottom. For 380 by 190 the box is 344 by 120.
  TQxSkinLabel* text = AddLabel(Form, Form, 18, 18, Text);
  text->SetAutoSize(false);
  text->SetBounds(18, 18, ClientWidth - 36, ClientHeight - 70);
  text->SetWordWap(true);
  auto* close = new TQxSkinButton(Form);
  close->SetParent(Form);
  // Bottom-right with an 18-pixel margin: for 380 by 190 the button sits at (272, 145).
  close->SetBounds(ClientWidth - 18 - 90, ClientHeight - 18 - 27, 90, 27);
  close->SetCaption(u"Close");
  close->SetName(u"CloseSample");
  close->SetDefault(true);
  close->SetCancel(true);
  close->OnClick = [Form](TObject*) { Form->Close(); };
  // Close has focus when the form shows.
  Form->SetActiveControl(close);
}

TForm* FrameSample(TSampleForm Kind) {
  static const char16_t* const kCaptions[] = {u"Colour frame", u"Picture frame", u"Flat frame"};
  static const char16_t* const kTexts[] = {
      u"The title strip and the border are drawn in colours; the title colour runs into the client "
      u"area as a gradient.",
      u"One picture lies behind the title strip, the border and the client area, laid out by the "
      u"fill style (here stretched over the whole form).",
      u"A flat frame: no border lines and square corners, the title strip a little higher."};
  // The index assumes sfColourFrame, sfPictureFrame and sfFlatFrame are consecutive in that order,
  // matching kCaptions and kTexts. Only these three kinds are handled here.
  const int index = Kind - sfColourFrame;
  TForm* form = NewSampleForm(kCaptions[index]);
  constexpr int w = 380, h = 190;
  TQxSkinForm* skin = SkinSample(form, w, h);
  if (Kind == sfPictureFrame) {
    skin->SetStyle(ssPicture);
    skin->SetFillStyle(mfsStretch);
    skin->SetCustomPicture(kPictureID);
  } else if (Kind == sfFlatFrame) {
    skin->SetFlatFrame(true);
    skin->SetRoundWindow(false);
    skin->SetTitleHeight(32);
    skin->SetTitlerColor(Rgb(52, 64, 84));
    skin->SetColor(Rgb(236, 239, 244));
    // SkinSample sized the form with the old title height, so the height is recomputed with 32.
    form->SetHeight(h + 32 + skin->FramWidth());
  }
  SampleContent(form, kTexts[index], w, h);
  return form;
}

TForm* FillSample(TSampleForm Kind) {
  static const char16_t* const kCaptions[] = {u"Fill: blur", u"Fill: tile", u"Fill: stretch", u"Fill: nine-grid"};
  static const TQxFillStyle kStyles[] = {mfsBlur, mfsTile, mfsStretch, mfs9Block};
  // Same scheme as FrameSample: the four fill kinds must run consecutively from sfFillBlur in the
  // order of kCaptions and kStyles.
  const int index = Kind - sfFillBlur;
  TForm* form = NewSampleForm(kCaptions[index]);
  // Tiling shows best with a small picture; the others use the landscape.
  constexpr int w = 420, h = 220;
  TQxSkinForm* skin = SkinSample(form, w, h);
  skin->SetStyle(ssPicture);
  skin->SetFillStyle(kStyles[index]);
  skin->SetCustomPicture(Kind == sfFillTile ? u"QxSkinPreview_bkg" : kPictureID);
  SampleContent(form, u"Size the form to see how the picture follows it.", w, h);
  return form;
}

TForm* TitleBarSample() {
  RegisterTitleIcon();
  TForm* form = NewSampleForm(u"Title-bar controls");
  constexpr int w = 520, h = 190;
  SkinSample(form, w, h);
  // The label of SkinSample moves right of an image.
  auto* image = new TQxSkinNCImage(form);
  image->Pos()->SetXValue(8);
  image->Pos()->SetYValue(4);
  image->SetPicture(kIconID);
  // Finds the label SkinSample made and moves it to x 34, clear of the 18-pixel image at x 8.
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TQxSkinNCLabel*>(form->Components(i))) label->Pos()->SetXValue(34);
  auto* news = new TQxSkinNCMessage(form);
  news->SetWidth(170);
  news->Font()->SetColor(clWhite);
  news->SetSpeed(40);
  news->SetText(u"A message scrolls through the title strip");
  auto* help = new TQxSkinNCButton(form);
  help->Pos()->SetAlign(caRight);
  // With right alignment, X counts in from the right edge.
  help->Pos()->SetXValue(138);
  help->Pos()->SetYValue(6);
  help->Font()->SetColor(clWhite);
  help->HotFont()->SetColor(Rgb(255, 240, 160));
  help->SetCaption(u"Help");
  help->SetCursor(crHandPoint);
  SampleContent(form,
                u"Left: a title-bar image and label (a press on them moves the form). Middle: the ticker. "
                u"Right: a title-bar button \"Help\" and the system buttons.",
                w, h);
  // An empty note at the Close button's height, filled in by the Help button's click.
  auto* status = Note(form, form, 18, h - 40, u"");
  help->OnClick = [status](TObject*) { status->SetCaption(u"The title-bar button was clicked."); };
  return form;
}

// A picture-style form inside a solid layered border: the border is the frame
// and its top carries the title-bar controls; a press on the border elsewhere
// drags the form. The form itself draws no frame and no title strip.
TForm* SolidBorderSample() {
  RegisterSolidBorder();
  TForm* form = NewSampleForm(u"Solid border");
  constexpr int w = 400, h = 190;
  auto* skin = new TQxSkinForm(form);
  skin->SetStyle(ssPicture);
  skin->SetFillStyle(mfsStretch);
  skin->SetCustomPicture(kPictureID);
  // Title height 0 stops the form drawing a title strip of its own; the border's top band carries
  // the title instead.
  skin->SetTitleHeight(0);
  auto* border = new TQxFormLayerBorder(form);
  border->SetTransparent(false);
  border->SetImage(kSolidBorderID);
  // Border sizes come from the picture constants: 6-pixel sides and bottom, a 30-pixel top.
  border->Size()->SetLeft(kSolidSide);
  border->Size()->SetTop(kSolidTitle);
  border->Size()->SetRight(kSolidSide);
  border->Size()->SetBottom(kSolidSide);
  skin->SetImageBorder(border);
  // On the border's top window the right-aligned places lose the border's two
  // sides once: 46 becomes 34, the close button's right edge 6 pixels inside.
  static const struct {
    TSystemButtonKind Kind;
    int X;
  } kButtons[] = {{bkClose, 46}, {bkMaximize, 74}, {bkMinimize, 102}};
  for (const auto& b : kButtons) {
    auto* button = new TQxSkinSystemButton(form);
    button->SetKind(b.Kind);
    // Buttons are spaced 28 pixels apart; the comment above explains how these places shift on the
    // border.
    button->Pos()->SetXValue(b.X);
    button->Pos()->SetYValue(5);
  }
  auto* title = new TQxSkinNCLabel(form);
  title->Pos()->SetXValue(14);
  title->Pos()->SetYValue(8);
  title->Font()->SetColor(clWhite);
  title->SetCaption(form->Caption());
  // No SkinSample here: the form is sized directly to 400 by 190.
  form->SetWidth(w);
  form->SetHeight(h);
  SampleContent(form,
                u"The frame is a solid layered border around the form, cut from one picture. Its top carries "
                u"the title and the system buttons; drag the border to move the form.",
                w, h);
  return form;
}

TForm* SizeGripSample() {
  TForm* form = NewSampleForm(u"Size grip");
  constexpr int w = 360, h = 190;
  SkinSample(form, w, h);
  form->SetBorderStyle(bsSizeable);
  SampleContent(form, u"The grip in the bottom-right corner sizes the form; it stays in the corner.", w, h);
  // Each TQxSkinButton the form owns, Close among them, moves 14 pixels left. Close's right edge
  // goes from 342 to 328, clear of the grip starting at 340. Anchoring right and bottom makes it
  // follow the corner.
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TQxSkinButton*>(form->Components(i))) {
      button->SetLeft(button->Left() - 14);
      button->SetAnchors(TAnchors{akRight, akBottom});
    }
  auto* grip = new TQxSkinSizeGrip(form);
  grip->SetParent(form);
  // The grip covers the last 20 by 20 pixels of the client area.
  grip->SetBounds(w - 20, h - 20, 20, 20);
  return form;
}

TForm* AlphaSample() {
  RegisterAlphaSurface();
  TForm* form = NewSampleForm(u"Alpha form");
  form->SetBorderStyle(bsNone);
  // Keeps the position and takes the surface's size.
  form->SetBounds(form->Left(), form->Top(), kAlphaWidth, kAlphaHeight);
  auto* alpha = new TQxSkinAlphaForm(form);
  alpha->SetBackground(kAlphaSurfaceID);
  auto* close = new TQxSkinSystemButton(form);
  close->Pos()->SetXValue(34);
  close->Pos()->SetYValue(8);
  return form;
}

}  // namespace

// Pairs each sample kind with a hyphenated name, built once. Solid-border comes last here,
// although it is the fourth frame button.
const std::vector<TSampleFormName>& SampleFormNames() {
  static const std::vector<TSampleFormName> names = {
      {sfColourFrame, "colour-frame"}, {sfPictureFrame, "picture-frame"}, {sfFlatFrame, "flat-frame"},
      {sfFillBlur, "fill-blur"},       {sfFillTile, "fill-tile"},         {sfFillStretch, "fill-stretch"},
      {sfFillNineGrid, "fill-nine-grid"}, {sfTitleBar, "title-bar"},      {sfAlphaForm, "alpha-form"},
      {sfSizeGrip, "size-grip"},         {sfSolidBorder, "solid-border"}};
  return names;
}

// Builds the sample and shows it without waiting. The form frees itself when closed, so the
// returned pointer is good only while it is open.
TForm* OpenSampleForm(TSampleForm Kind) {
  TForm* form = nullptr;
  switch (Kind) {
    case sfColourFrame:
    case sfPictureFrame:
    case sfFlatFrame: form = FrameSample(Kind); break;
    case sfFillBlur:
    case sfFillTile:
    case sfFillStretch:
    case sfFillNineGrid: form = FillSample(Kind); break;
    case sfTitleBar: form = TitleBarSample(); break;
    case sfAlphaForm: form = AlphaSample(); break;
    case sfSizeGrip: form = SizeGripSample(); break;
    case sfSolidBorder: form = SolidBorderSample(); break;
  }
  form->Show();
  return form;
}

TPageContent BuildFormsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  static const char16_t* const kTitles[] = {u"Frame styles", u"Fill styles of the picture",
                                            u"Title bar, alpha form, size grip"};
  // kTitles is indexed by the backdrop value: 0 plain frames, 1 gradient fills, 2 picture extras.
  Section(Owner, Column, 40, kTitles[Kind]);
  const TSampleEntry* first = Kind == bdPlain ? kFrames : Kind == bdGradient ? kFills : kExtras;
  const int count = Kind == bdPlain ? int(std::size(kFrames)) : Kind == bdGradient ? int(std::size(kFills))
                                                                                    : int(std::size(kExtras));
  TPageContent content;
  for (int i = 0; i < count; ++i) {
    const TSampleEntry& entry = first[i];
    // Rows are 62 apart from y 66, with each note 32 below its button. The four frame rows start
    // at 66, 128, 190 and 252.
    const int y = 66 + i * 62;
    auto* button = new TQxSkinButton(Owner);
    button->SetParent(Column);
    button->SetBounds(kLeft, y, 190, 27);
    button->SetCaption(entry.Button);
    const TSampleForm kind = entry.Kind;
    // kind is captured by value, so each button opens its own sample.
    button->OnClick = [kind](TObject*) { OpenSampleForm(kind); };
    // Only the plain column's first button is named for tests and becomes the page's focus
    // control.
    if (i == 0 && Kind == bdPlain) {
      button->SetName(u"ProbeFormsButton");
      content.Focus = button;
    }
    TQxSkinLabel* note = Note(Owner, Column, kLeft + 2, y + 32, entry.Note);
    // On the picture column, notes switch back to the darker text colour instead of grey.
    if (Kind == bdPicture) note->Font()->SetColor(Rgb(38, 46, 56));
  }
  if (Kind == bdPlain) {
    // The closing notes start at 322, below the last frame note at 284.
    Note(Owner, Column, kLeft, 322, u"Each button opens a small skinned form.");
    Note(Owner, Column, kLeft, 342, u"Enter or Escape closes it again; the title");
    Note(Owner, Column, kLeft, 362, u"bar's buttons minimise, maximise and close.");
  }
  return content;
}

}  // namespace qx::gallery
