// ChooseColor and its form, TCommonDialog and TColorDialog.
#include <algorithm>
#include <cstdio>

#include "platform/vcl/ColorDialogParts.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace qx {
namespace {

using detail::THls;
using detail::kHlsMax;

// The 48 basic colours, 0xRRGGBB, row by row.
constexpr uint32_t kBasicColors[48] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF};

// Reorders 0xRRGGBB into COLORREF's 0x00BBGGRR, so 0x123456 becomes 0x563412.
COLORREF FromRgbHex(uint32_t rgb) { return COLORREF(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)); }

// Layout of the form, in pixels: the left part (swatches and buttons) and,
// when fully open, the right part (spectrum, luminance, fields).
constexpr int kLeft = 8;
constexpr int kPartWidth = 208;
constexpr int kCell = 26;
constexpr int kCellHeight = 22;
// This is 8 + 208 + 8 = 224 pixels when collapsed; kRight is then 232, and the full width is 232 +
// 216 + 8 = 456.
constexpr int kCollapsedWidth = kLeft + kPartWidth + 8;
constexpr int kRight = kCollapsedWidth + 8;
constexpr int kRightWidth = 216;
constexpr int kFullWidth = kRight + kRightWidth + 8;
constexpr int kButtonsTop = 266;
// This is 266 + 23 + 8 = 297: the button row plus a bottom margin.
constexpr int kClientHeight = kButtonsTop + 23 + 8;

enum TField { fHue, fSat, fLum, fRed, fGreen, fBlue, fCount };

class TColorForm : public TForm {
 public:
  // Builds both halves at once; afterwards OpenFully only hides or shows the right half. The
  // starting colour comes from rgbResult only with CC_RGBINIT, and is black otherwise.
  TColorForm(CHOOSECOLOR& cc) : TForm(nullptr), FCC(cc) {
    SetBorderStyle(bsDialog);
    SetBorderIcons({biSystemMenu});
    SetCaption(u"Color");
    SetPosition(poDesigned);

    auto* basicLabel = NewLabel(u"&Basic colors:", kLeft, 8);
    FBasic = new detail::TColorGrid(this, 8, 6);
    Place(FBasic, kLeft, 24, kPartWidth, 6 * kCellHeight);
    std::vector<COLORREF> basic;
    for (uint32_t c : kBasicColors) basic.push_back(FromRgbHex(c));
    FBasic->SetColors(basic);
    basicLabel->SetFocusControl(FBasic);

    auto* customLabel = NewLabel(u"&Custom colors:", kLeft, 164);
    FCustom = new detail::TColorGrid(this, 8, 2);
    Place(FCustom, kLeft, 180, kPartWidth, 2 * kCellHeight);
    // Reads exactly 16 entries; RunColorDialog rejects a null lpCustColors before the form is
    // built.
    FCustom->SetColors(std::vector<COLORREF>(cc.lpCustColors, cc.lpCustColors + 16));
    customLabel->SetFocusControl(FCustom);
    // Choosing in one grid clears the selection in the other, so no more than one swatch is
    // marked.
    FBasic->OnSelect = [this](int i) { Pick(FBasic, FCustom, i); };
    FCustom->OnSelect = [this](int i) { Pick(FCustom, FBasic, i); };

    FDefine = NewButton(u"&Define Custom Colors >>", kLeft, 232, kPartWidth);
    FDefine->OnClick = [this](TObject*) { OpenFully(true); };
    const bool help = cc.Flags & CC_SHOWHELP;
    // Without help, the two buttons share the width at (208 - 6) / 2 = 101 pixels each; with help,
    // three 66-pixel buttons span 2 * 71 + 66 = 208.
    const int buttonWidth = help ? 66 : (kPartWidth - 6) / 2;
    TButton* ok = NewButton(u"OK", kLeft, kButtonsTop, buttonWidth);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel = NewButton(u"Cancel", kLeft + buttonWidth + 6, kButtonsTop, buttonWidth);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    if (help) {
      TButton* helpButton = NewButton(u"Help", kLeft + 2 * (buttonWidth + 5), kButtonsTop, buttonWidth);
      helpButton->OnClick = [this](TObject*) {
        // WM_HELP goes to the owner window when there is one, and to the form otherwise.
        HWND target = FCC.hwndOwner ? FCC.hwndOwner : Handle();
        HELPINFO info;
        info.hItemHandle = Handle();
        SendMessage(target, WM_HELP, 0, LPARAM(&info));
      };
    }

    // The right part.
    FSpectrum = new detail::TColorSpectrum(this);
    Place(FSpectrum, kRight, 8, 176, 158);
    FSpectrum->OnPick = [this](int h, int s) {
      THls hls{h, FHls.L, s};
      // On black or white the spectrum would show nothing: it starts from the middle luminance.
      if (hls.L == 0 || hls.L == kHlsMax) hls.L = kHlsMax / 2;
      SetHls(hls, -1);
    };
    FLum = new detail::TLumBar(this);
    Place(FLum, kRight + 184, 8, 24, 158);
    FLum->OnPick = [this](int l) { SetHls({FHls.H, l, FHls.S}, -1); };
    FPreview = new TPaintBox(this);
    FPreview->SetParent(this);
    FPreview->SetBounds(kRight, 174, 56, 67);
    FPreview->OnPaint = [this](TObject*) {
      TCanvas* c = FPreview->Canvas();
      TRect r = FPreview->ClientRect();
      Frame3D(c->Handle(), r, clBtnShadow, clBtnHighlight, 1);
      FillColor(c->Handle(), r, TColor(FColor));
    };
    static const char16_t* names[fCount] = {u"Hu&e:", u"&Sat:", u"&Lum:", u"&Red:", u"&Green:", u"Bl&ue:"};
    for (int f = 0; f < fCount; ++f) {
      // Hue, Sat and Lum fill column 0 and the RGB fields fill column 1. Green (4) lands in column
      // 1, row 1, at y 198, with its edit at kRight + 182.
      const int column = f / 3, row = f % 3;
      const int labelX = kRight + 62 + column * 76, editX = column == 0 ? kRight + 96 : kRight + 182, y = 174 + row * 24;
      FFieldLabels[f] = NewLabel(names[f], labelX, y + 3);
      auto* edit = new TEdit(this);
      edit->SetParent(this);
      edit->SetBounds(editX, y, 32, 21);
      edit->SetMaxLength(3);
      // OnChange also fires on programmatic SetText, which is why FieldChanged checks FUpdating.
      edit->OnChange = [this, f](TObject*) { FieldChanged(f); };
      FFieldLabels[f]->SetFocusControl(edit);
      FFields[f] = edit;
    }
    FAdd = NewButton(u"&Add to Custom Colors", kRight, kButtonsTop, kRightWidth);
    FAdd->OnClick = [this](TObject*) { AddCustom(); };

    // The starting colour and what shows it.
    FColor = (cc.Flags & CC_RGBINIT) ? (cc.rgbResult & 0xFFFFFF) : 0;
    FHls = detail::ColorToHls(FColor);
    if (int i = FBasic->IndexOf(FColor); i >= 0)
      FBasic->SetSelected(i);
    else if (int j = FCustom->IndexOf(FColor); j >= 0)
      FCustom->SetSelected(j);
    ShowColor(-1);
    if (cc.Flags & CC_PREVENTFULLOPEN) FDefine->SetEnabled(false);
    OpenFully((cc.Flags & CC_FULLOPEN) && !(cc.Flags & CC_PREVENTFULLOPEN), false);
    SetClientHeight(kClientHeight);
    // The custom grid gets focus only when the starting colour matched a custom swatch and no
    // basic one.
    SetActiveControl(FBasic->Selected() < 0 && FCustom->Selected() >= 0 ? FCustom : FBasic);
  }

  COLORREF Color() const { return FColor; }
  void StoreCustomColors() const {
    for (int i = 0; i < 16; ++i) FCC.lpCustColors[i] = FCustom->Colors()[size_t(i)];
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    // The dialog window is owned by the owner's top-level window, even when the owner passed in is
    // a child window.
    if (FCC.hwndOwner) params.WndParent = GetAncestor(FCC.hwndOwner, GA_ROOT);
  }

 private:
  TLabel* NewLabel(const String& caption, int x, int y) {
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetAutoSize(true);
    label->SetCaption(caption);
    label->SetLeft(x);
    label->SetTop(y);
    return label;
  }

  TButton* NewButton(const String& caption, int x, int y, int width) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetBounds(x, y, width, 23);
    return button;
  }

  void Place(TWinControl* control, int x, int y, int w, int h) {
    control->SetParent(this);
    control->SetBounds(x, y, w, h);
  }

  // Opening disables the Define button, and only the constructor ever passes false, so the form
  // can expand but not collapse again. Focus moves only when the window is already showing, so the
  // constructor's call never moves it.
  void OpenFully(bool value, bool focus = true) {
    FFull = value;
    for (TControl* c : std::initializer_list<TControl*>{FSpectrum, FLum, FPreview, FAdd}) c->SetVisible(value);
    for (int f = 0; f < fCount; ++f) {
      FFields[f]->SetVisible(value);
      FFieldLabels[f]->SetVisible(value);
    }
    if (value) FDefine->SetEnabled(false);
    SetClientWidth(value ? kFullWidth : kCollapsedWidth);
    if (value && focus && Showing()) FFields[fHue]->SetFocus();
  }

  // A swatch was chosen in `grid`: its colour becomes the current one.
  void Pick(detail::TColorGrid* grid, detail::TColorGrid* other, int index) {
    other->SetSelected(-1);
    FColor = grid->Colors()[size_t(index)];
    const THls hls = detail::ColorToHls(FColor);
    // A grey has saturation 0 and no meaningful hue, so the previous hue is kept and the spectrum
    // marker does not jump.
    FHls = {hls.S == 0 ? FHls.H : hls.H, hls.L, hls.S};
    ShowColor(-1);
  }

  void SetHls(const THls& hls, int source) {
    FHls = hls;
    FColor = detail::HlsToColor(hls);
    // A colour set from HLS need not match any swatch, so both grid selections are cleared; SetRgb
    // does the same.
    FBasic->SetSelected(-1);
    FCustom->SetSelected(-1);
    ShowColor(source);
  }

  void SetRgb(COLORREF color, int source) {
    FColor = color;
    const THls hls = detail::ColorToHls(color);
    FHls = {hls.S == 0 ? FHls.H : hls.H, hls.L, hls.S};
    FBasic->SetSelected(-1);
    FCustom->SetSelected(-1);
    ShowColor(source);
  }

  // Shows the current colour everywhere but in the field being typed in.
  void ShowColor(int source) {
    // COLORREF keeps red in the low byte and blue in the third byte.
    const int values[fCount] = {FHls.H, FHls.S, FHls.L, int(FColor & 0xFF), int((FColor >> 8) & 0xFF),
                                int((FColor >> 16) & 0xFF)};
    // FUpdating stops the SetText calls below from re-entering FieldChanged.
    FUpdating = true;
    for (int f = 0; f < fCount; ++f)
      if (f != source) FFields[f]->SetText(IntToStr(values[f]));
    FUpdating = false;
    FSpectrum->SetMarker(FHls.H, FHls.S);
    FLum->SetColor(FHls.H, FHls.S, FHls.L);
    FPreview->Invalidate();
  }

  void FieldChanged(int field) {
    if (FUpdating) return;
    const String text = FFields[field]->Text();
    int value = 0;
    // An empty or non-numeric field is left alone until it parses.
    if (text.empty() || !TryStrToInt(text, value)) return;
    // Hue runs to kHlsMax - 1, saturation and luminance to kHlsMax, and RGB to 255.
    const int max = field == fHue ? kHlsMax - 1 : field <= fLum ? kHlsMax : 255;
    if (value < 0 || value > max) {
      // Out of range: the field shows the nearest allowed value.
      value = std::clamp(value, 0, max);
      FUpdating = true;
      FFields[field]->SetText(IntToStr(value));
      FFields[field]->SetSelStart(int(FFields[field]->Text().size()));
      FUpdating = false;
    }
    switch (field) {
      case fHue: SetHls({value, FHls.L, FHls.S}, field); break;
      case fSat: SetHls({FHls.H, FHls.L, value}, field); break;
      case fLum: SetHls({FHls.H, value, FHls.S}, field); break;
      // The masks keep the other two channels: 0xFFFF00 keeps green and blue while red is
      // replaced.
      case fRed: SetRgb((FColor & 0xFFFF00) | COLORREF(value), field); break;
      case fGreen: SetRgb((FColor & 0xFF00FF) | (COLORREF(value) << 8), field); break;
      default: SetRgb((FColor & 0x00FFFF) | (COLORREF(value) << 16), field); break;
    }
  }

  // Puts the current colour into the chosen custom swatch, or else into the
  // next one in turn.
  void AddCustom() {
    // After slot 15 is filled, the next default slot wraps to 0. After writing into a selected
    // swatch, the rotation continues from the slot after it.
    const int slot = FCustom->Selected() >= 0 ? FCustom->Selected() : FNextCustom;
    FCustom->SetColor(slot, FColor);
    FNextCustom = (slot + 1) % 16;
  }

  CHOOSECOLOR& FCC;
  detail::TColorGrid* FBasic = nullptr;
  detail::TColorGrid* FCustom = nullptr;
  TButton* FDefine = nullptr;
  TButton* FAdd = nullptr;
  detail::TColorSpectrum* FSpectrum = nullptr;
  detail::TLumBar* FLum = nullptr;
  TPaintBox* FPreview = nullptr;
  TEdit* FFields[fCount] = {};
  TLabel* FFieldLabels[fCount] = {};
  COLORREF FColor = 0;
  THls FHls;
  bool FFull = false;
  bool FUpdating = false;
  int FNextCustom = 0;
};

// Runs the dialog; onShow hears the window as it appears.
BOOL RunColorDialog(CHOOSECOLOR* cc, const std::function<void(HWND)>& onShow) {
  // Returns FALSE without showing anything for a null structure, a null custom-colour array, or an
  // owner that is no longer a window.
  if (!cc || !cc->lpCustColors) return FALSE;
  if (cc->hwndOwner && !IsWindow(cc->hwndOwner)) return FALSE;
  std::unique_ptr<TColorForm> form(new TColorForm(*cc));
  TObject* self = form.get();
  form->HandleNeeded();
  // Centred over the owner, or on the work area.
  RECT around;
  HMONITOR monitor = MonitorFromWindow(cc->hwndOwner ? cc->hwndOwner : GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info;
  GetMonitorInfo(monitor, &info);
  around = info.rcWork;
  // The form is centred over the owner's top-level window when there is one, and over the
  // monitor's work area otherwise.
  if (cc->hwndOwner) GetWindowRect(GetAncestor(cc->hwndOwner, GA_ROOT), &around);
  const TRect work = info.rcWork;
  int left = around.Left + (around.Width() - form->Width()) / 2;
  int top = around.Top + (around.Height() - form->Height()) / 2;
  // The position is then clamped into the work area. With a work area 1920 wide and a 456-wide
  // form centred at 1800, left becomes 1920 - 456 = 1464.
  left = std::max(work.Left, std::min(left, work.Right - form->Width()));
  top = std::max(work.Top, std::min(top, work.Bottom - form->Height()));
  form->SetBounds(left, top, form->Width(), form->Height());
  // The lambda captures by reference; it runs only inside ShowModal, while form and onShow still
  // exist.
  if (onShow) form->OnShow = [&](TObject*) { onShow(form->Handle()); };
  const TModalResult result = form->ShowModal();
  // If the form no longer counts as live after ShowModal, the unique_ptr gives it up instead of
  // deleting it again, and nothing is written back.
  if (!IsLiveObject(self)) {
    (void)form.release();
    return FALSE;
  }
  // Custom colours are stored before the result check, so additions survive Cancel; rgbResult
  // changes only on OK.
  form->StoreCustomColors();
  if (result != mrOk) return FALSE;
  cc->rgbResult = form->Color();
  return TRUE;
}

// All 16 remembered colours start white. TColorDialog::Execute reads them and writes them back, so
// they carry over between its runs.
std::array<COLORREF, 16> gCustomColors = [] {
  std::array<COLORREF, 16> colors;
  colors.fill(0xFFFFFF);
  return colors;
}();

}  // namespace

BOOL ChooseColor(CHOOSECOLOR* cc) { return RunColorDialog(cc, {}); }

std::array<COLORREF, 16>& ColorDialogCustomColors() { return gCustomColors; }

// --- TCommonDialog

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
TCommonDialog::~TCommonDialog() = default;

// The active window becomes the parent.
bool TCommonDialog::Execute() { return Execute(GetActiveWindow()); }

void TCommonDialog::DoShow(HWND window) {
  FHandle = window;
  if (OnShow) OnShow(this);
}

void TCommonDialog::DoClose() {
  FHandle = nullptr;
  if (OnClose) OnClose(this);
}

// --- TColorDialog

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute(HWND parent) {
  std::array<COLORREF, 16> colors = ColorDialogCustomColors();
  // Entries of CustomColors ("ColorA=FFFFFF") win over the remembered ones.
  for (int i = 0; i < 16; ++i) {
    // Keys ColorA to ColorP map to slots 0 to 15.
    const String value = FCustomColors->Values(String(u"Color") + char16_t(u'A' + i));
    uint32_t parsed = 0;
    // The value is read as hex and masked to 24 bits; an empty or unparsable value keeps the
    // remembered colour.
    if (!value.empty() && std::sscanf(ToUtf8(value).c_str(), "%x", &parsed) == 1) colors[size_t(i)] = parsed & 0xFFFFFF;
  }
  CHOOSECOLOR cc;
  // A stale parent handle falls back to no owner instead of making RunColorDialog fail.
  cc.hwndOwner = parent && IsWindow(parent) ? parent : nullptr;
  cc.rgbResult = COLORREF(ColorToRGB(FColor));
  cc.lpCustColors = colors.data();
  cc.Flags = CC_RGBINIT;
  if (FOptions.Contains(cdFullOpen)) cc.Flags |= CC_FULLOPEN;
  if (FOptions.Contains(cdPreventFullOpen)) cc.Flags |= CC_PREVENTFULLOPEN;
  if (FOptions.Contains(cdShowHelp)) cc.Flags |= CC_SHOWHELP;
  if (FOptions.Contains(cdSolidColor)) cc.Flags |= CC_SOLIDCOLOR;
  if (FOptions.Contains(cdAnyColor)) cc.Flags |= CC_ANYCOLOR;
  TObject* self = this;
  bool shown = false;
  const BOOL ok = RunColorDialog(&cc, [&](HWND window) {
    shown = true;
    DoShow(window);
  });
  // When this dialog object was destroyed during the run, no member is touched.
  if (!IsLiveObject(self)) return ok != FALSE;
  // Colours are saved even after Cancel, matching what the form wrote into the array.
  ColorDialogCustomColors() = colors;
  {
    TUpdateScope update(*FCustomColors);
    FCustomColors->Clear();
    for (int i = 0; i < 16; ++i) {
      char hex[8];
      // These are six uppercase hex digits of the COLORREF itself, so blue comes first and white
      // gives "FFFFFF".
      std::snprintf(hex, sizeof hex, "%.6X", unsigned(colors[size_t(i)]));
      FCustomColors->Add(String(u"Color") + char16_t(u'A' + i) + u"=" + FromUtf8(hex));
    }
  }
  if (ok) FColor = TColor(cc.rgbResult);
  // OnClose fires only when OnShow did, which keeps the two events paired.
  if (shown) DoClose();
  return ok != FALSE;
}

}  // namespace qx
