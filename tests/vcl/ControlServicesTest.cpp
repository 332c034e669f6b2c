// Services of controls and forms: OnContextPopup and the popup menu,
// OnMouseActivate, ImeMode on the input context, the edit's border style,
// the form's icon, the clipboard object and image-list change links.
#include <memory>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Icons.h"
#include "platform/win/Ime.h"

namespace qx::test {
namespace {

// Each test gets a form holding an edit at (10, 10) sized 120 by 21; TearDown deletes the form,
// and with it the controls the form owns.
struct TControlServicesTest : TVclTest {
  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 300, 200);
    Edit = new TEdit(Form);
    Edit->SetBounds(10, 10, 120, 21);
    Edit->SetParent(Form);
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  // Pump lets the shown window handle its pending messages before the checks run.
  void ShowForm() {
    Form->Show();
    Pump();
  }
};

// --- context menu

struct TPopupCall {
  // The menu and the screen point that the popup service received.
  TPopupMenu* Menu;
  TPoint At;
};

TEST_F(TControlServicesTest, ContextPopupSeesTheClientPointAndMayKeepTheMenuAway) {
  std::vector<TPopupCall> shown;
  // Installs a recorder as the popup service in place of showing a menu; the previous service is
  // kept and put back at the end.
  TPopupMenuService previous =
      SetPopupMenuService([&](TPopupMenu* menu, int x, int y) { shown.push_back({menu, {x, y}}); });
  auto* menu = new TPopupMenu(Form);
  Edit->SetPopupMenu(menu);
  auto* label = new TLabel(Form);
  label->SetBounds(10, 60, 80, 20);
  label->SetParent(Form);
  ShowForm();
  std::vector<std::pair<String, TPoint>> seen;
  bool handle = false;
  // The handler records the sender's name and the point, and sets handled from the shared flag.
  auto handler = [&](TObject* sender, TPoint pos, bool& handled) {
    seen.push_back({static_cast<TComponent*>(sender)->Name(), pos});
    handled = handle;
  };
  Edit->SetName(u"Edit");
  label->SetName(u"Label");
  Edit->OnContextPopup = handler;
  label->OnContextPopup = handler;
  Form->OnContextPopup = handler;

  struct TCase {
    bool Handled;
    bool FromKeyboard;
    TControl* Target;
    TPoint Expected;     // what the handler sees
    bool MenuShows;
  };
  // Right-clicking the edit at (5, 6) shows the client point and the menu; when handled, no menu
  // appears; from the keyboard the handler sees (-1, -1); the handled label shows none.
  const TCase cases[] = {
      {false, false, Edit, {5, 6}, true},
      {true, false, Edit, {5, 6}, false},
      {false, true, Edit, {-1, -1}, true},
      {true, false, label, {5, 6}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << ToUtf8(c.Target->Name()) << (c.Handled ? " handled" : "")
                                    << (c.FromKeyboard ? " from the keyboard" : ""));
    handle = c.Handled;
    seen.clear();
    shown.clear();
    if (c.FromKeyboard) {
      // The edit takes the focus first so that VK_APPS goes to it.
      Edit->SetFocus();
      Pump();
      Headless().KeyPress(VK_APPS);
    } else {
      ClickAt(c.Target, 5, 6, 2);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].first, c.Target->Name());
    EXPECT_EQ(seen[0].second, c.Expected);
    ASSERT_EQ(shown.size(), c.MenuShows ? 1u : 0u);
    if (c.MenuShows) {
      // At the pointer, or at the control's corner when asked for from the keyboard.
      EXPECT_EQ(shown[0].At, c.Target->ClientToScreen(c.FromKeyboard ? TPoint{0, 0} : TPoint{5, 6}));
      // The menu remembers which control it was shown for.
      EXPECT_EQ(menu->PopupComponent(), c.Target);
    }
  }
  SetPopupMenuService(previous);
}

// --- mouse activation

TEST_F(TControlServicesTest, MouseActivateDecidesWhetherAPressActivatesAndArrives) {
  // A second form holds the panel, so clicking it tests whether that other window becomes active.
  TForm* other = NewForm(400, 50, 200, 150);
  auto* panel = new TPanel(other);
  panel->SetBounds(10, 10, 100, 80);
  panel->SetParent(other);
  int presses = 0;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  other->Show();
  ShowForm();
  struct TCase {
    TMouseActivate Answer;
    bool Activates;
    bool Arrives;
  };
  // The ...AndEat answers swallow the press so that OnMouseDown is not called; the NoActivate
  // answers leave Form active.
  const TCase cases[] = {{maDefault, true, true},
                         {maActivate, true, true},
                         {maActivateAndEat, true, false},
                         {maNoActivate, false, true},
                         {maNoActivateAndEat, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Answer));
    int hit = 0;
    panel->OnMouseActivate = [&](TObject*, TMouseButton button, TShiftState, int x, int y, int hitTest,
                                 TMouseActivate& answer) {
      EXPECT_EQ(button, mbLeft);
      // The handler sees the client point of the click and the left button.
      EXPECT_EQ((TPoint{x, y}), (TPoint{20, 30}));
      hit = hitTest;
      answer = c.Answer;
    };
    // Each round makes Form the foreground window again so every click starts from the same state.
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Pump();
    presses = 0;
    ClickAt(panel, 20, 30);
    // The handler received HTCLIENT as the hit-test value.
    EXPECT_EQ(hit, HTCLIENT);
    EXPECT_EQ(GetActiveWindow() == other->Handle(), c.Activates);
    EXPECT_EQ(presses, c.Arrives ? 1 : 0);
  }
  delete other;
}

// --- input method

TEST_F(TControlServicesTest, ImeModeSetsTheInputContextWhenTheControlGetsTheFocus) {
  // A second edit lets the focus leave and come back, since the mode is applied when Edit gains
  // the focus.
  auto* other = new TEdit(Form);
  other->SetBounds(10, 40, 120, 21);
  other->SetParent(Form);
  ShowForm();
  struct TCase {
    TImeMode Mode;
    bool HasContext;
    bool Open;
    DWORD Conversion;
  };
  // imDisable leaves Edit with no input context, imClose leaves it closed, and imDontCare keeps
  // the conversion left by the imHanguel case before it.
  const TCase cases[] = {
      {imDisable, false, false, 0},
      {imClose, true, false, 0},
      {imOpen, true, true, 0},
      {imHira, true, true, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE},
      {imSKata, true, true, IME_CMODE_NATIVE | IME_CMODE_KATAKANA},
      {imAlpha, true, true, IME_CMODE_ALPHANUMERIC | IME_CMODE_FULLSHAPE},
      {imHanguel, true, true, IME_CMODE_HANGUL | IME_CMODE_FULLSHAPE},
      {imDontCare, true, true, IME_CMODE_HANGUL | IME_CMODE_FULLSHAPE},  // left as it was
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Mode));
    other->SetFocus();
    Pump();
    Edit->SetImeMode(c.Mode);
    Edit->SetFocus();
    Pump();
    HIMC context = ImmGetContext(Edit->Handle());
    ASSERT_EQ(context != nullptr, c.HasContext);
    // With no context there is no status to check.
    if (!context) continue;
    EXPECT_EQ(ImmGetOpenStatus(context) != FALSE, c.Open);
    DWORD conversion = 0;
    ImmGetConversionStatus(context, &conversion, nullptr);
    // The conversion is checked only when the context is open.
    if (c.Open) {
      EXPECT_EQ(conversion, c.Conversion);
    }
  }
  // Changed while focused, it applies at once.
  Edit->SetImeMode(imDisable);
  EXPECT_EQ(ImmGetContext(Edit->Handle()), nullptr);
}

// --- edit border

TEST_F(TControlServicesTest, AnEditWithoutBorderDrawsNoFrameAndStartsItsTextNearerTheEdge) {
  Edit->SetText(u"W");
  ShowForm();
  // Scans columns 0 to 39 and rows 3 to 17 for the first opaque black pixel and returns its
  // column, or -1 when there is none.
  auto firstInk = [&] {
    for (int x = 0; x < 40; ++x)
      for (int y = 3; y < 18; ++y)
        if (PixelAt(Edit, x, y) == 0xFF000000u) return x;
    return -1;
  };
  EXPECT_EQ(Edit->BorderStyle(), bsSingle);
  // The left edge inside the frame is not white.
  EXPECT_NE(PixelAt(Edit, 0, 10), 0xFFFFFFFFu);  // the sunken frame
  const int framed = firstInk();
  Edit->SetBorderStyle(bsNone);
  Pump();
  EXPECT_EQ(PixelAt(Edit, 0, 10), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(Edit, 119, 20), 0xFFFFFFFFu);
  // Without the border, the text starts 2 pixels further left.
  EXPECT_EQ(firstInk(), framed - 2);
  // Other values than bsNone give the frame.
  Edit->SetBorderStyle(bsSizeable);
  EXPECT_EQ(Edit->BorderStyle(), bsSingle);
}

// --- the form's icon

TEST_F(TControlServicesTest, TheFormShowsItsIconThroughTheWindow) {
  Form->Icon()->SetHandle(CopyIcon(LoadIcon(nullptr, IDI_WARNING)));
  ShowForm();
  HWND window = Form->Handle();
  // The big icon the window reports corresponds to the form's current icon handle.
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), LRESULT(IdFromHandle(Form->Icon()->Handle())));
  auto other = std::make_unique<TIcon>();
  other->SetHandle(CopyIcon(LoadIcon(nullptr, IDI_ERROR)));
  // After SetIcon, the window reports the form's new icon.
  Form->SetIcon(other.get());
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), LRESULT(IdFromHandle(Form->Icon()->Handle())));
  Form->SetIcon(nullptr);
  // With no icon, WM_GETICON returns 0.
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), 0);
}

// --- clipboard

TEST_F(TControlServicesTest, ClipboardTextRoundTripsAndTellsItsFormats) {
  TClipboard* clip = Clipboard();
  // CRLF, CJK ideographs and a character outside the BMP (a surrogate pair) must all survive the
  // round trip.
  const String text = u"Zeile 1\r\n\u6C49\u5B57 \U0001F600";
  clip->SetAsText(text);
  EXPECT_EQ(clip->AsText(), text);
  EXPECT_TRUE(clip->HasFormat(CF_UNICODETEXT));
  // Text set as Unicode is reported in the ANSI text format as well.
  EXPECT_TRUE(clip->HasFormat(CF_TEXT));
  String direct;
  ASSERT_TRUE(GetClipboardString(direct));
  EXPECT_EQ(direct, text);
  char16_t buffer[5];
  // A buffer of 5 takes 4 characters plus the terminator, and the call returns 4.
  EXPECT_EQ(clip->GetTextBuf(buffer, 5), 4);
  EXPECT_EQ(String(buffer), u"Zeil");
  clip->SetTextBuf(u"abc");
  EXPECT_EQ(clip->AsText(), u"abc");
  clip->Clear();
  EXPECT_FALSE(clip->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(clip->AsText(), u"");
}

TEST_F(TControlServicesTest, ClipboardOpenNestsAndFailsWhileAnotherWindowHasIt) {
  TClipboard* clip = Clipboard();
  // Opening nests: after two opens, one close leaves the clipboard open and a second close
  // releases it.
  clip->Open();
  clip->Open();
  clip->SetAsText(u"inside");
  clip->Close();
  EXPECT_TRUE(clip->IsOpen());
  // The window holding the clipboard during the nested open is not the form.
  EXPECT_NE(GetOpenClipboardWindow(), Form->Handle());
  clip->Close();
  EXPECT_FALSE(clip->IsOpen());
  // While the form's own window holds the clipboard, AsText throws and leaves the object closed.
  ASSERT_TRUE(OpenClipboard(Form->Handle()));
  EXPECT_THROW(clip->AsText(), EClipboardException);
  EXPECT_FALSE(clip->IsOpen());
  CloseClipboard();
  // The text written during the nested open is still there once the clipboard is released.
  EXPECT_EQ(clip->AsText(), u"inside");
}

// --- canvas brushes

TEST_F(TControlServicesTest, ACanvasBrushPaintsTheHalfToneBitmap) {
  TBitmap target;
  target.SetSize(4, 2);
  TCanvas* canvas = target.Canvas();
  canvas->Brush()->SetBitmap(AllocPatternBitmap(clRed, clBlue));
  // The same colour pair returns the same bitmap.
  EXPECT_EQ(AllocPatternBitmap(clRed, clBlue), canvas->Brush()->Bitmap());  // shared per pair
  canvas->FillRect(Rect(0, 0, 4, 2));
  const TColor32 r = 0xFFFF0000u, b = 0xFF0000FFu;
  // A checkerboard: red where x + y is even, blue where it is odd.
  const TColor32 expected[2][4] = {{r, b, r, b}, {b, r, b, r}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Bitmap32().Pixel(x, y), expected[y][x]) << x << "," << y;
  // A bitmap freed while the brush holds it is no longer used: the colour fills again.
  auto own = std::make_unique<TBitmap>();
  own->SetSize(1, 1);
  own->Bitmap32().SetPixel(0, 0, b);
  canvas->Brush()->SetBitmap(own.get());
  // Handle makes the brush take up the bitmap before the bitmap is freed.
  canvas->Brush()->Handle();
  // Freeing the bitmap leaves the brush with no bitmap, so the fill uses the lime colour.
  own.reset();
  canvas->Brush()->SetColor(clLime);
  canvas->FillRect(Rect(0, 0, 4, 2));
  EXPECT_EQ(target.Bitmap32().Pixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(canvas->Brush()->Bitmap(), nullptr);
}

// --- image-list change links

TEST_F(TControlServicesTest, EveryChangeLinkHearsEachChangeOnce) {
  auto* list = new TImageList(Form);
  TBitmap32 image(16, 16);
  auto a = std::make_unique<TChangeLink>();
  auto b = std::make_unique<TChangeLink>();
  auto c = std::make_unique<TChangeLink>();
  std::vector<String> heard;
  a->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, list);
    heard.push_back(u"a");
  };
  b->OnChange = [&](TObject*) {
    heard.push_back(u"b");
    // c is still waiting its turn when b frees it, so c is never called.
    c.reset();  // a listener frees another that is still to come
  };
  c->OnChange = [&](TObject*) { heard.push_back(u"c"); };
  list->OnChange = [&](TObject*) { heard.push_back(u"list"); };
  // a is registered twice but counted once, which gives 3 links.
  for (TChangeLink* link : {a.get(), b.get(), c.get(), a.get()}) list->RegisterChanges(link);
  EXPECT_EQ(list->ChangeLinkCount(), 3);
  list->Add(image);
  // The links are called in registration order, and the list's own OnChange runs after them.
  EXPECT_EQ(heard, (std::vector<String>{u"a", u"b", u"list"}));
  // Freeing c removed its link from the list.
  EXPECT_EQ(list->ChangeLinkCount(), 2);
  heard.clear();
  list->UnRegisterChanges(a.get());
  // Unregistering a link clears its Sender.
  EXPECT_EQ(a->Sender(), nullptr);
  list->Delete(0);
  EXPECT_EQ(heard, (std::vector<String>{u"b", u"list"}));
  // A link moves to another list; a list that goes unhooks its links.
  auto* second = new TImageList(Form);
  // Registering b with the second list removes it from the first.
  second->RegisterChanges(b.get());
  EXPECT_EQ(list->ChangeLinkCount(), 0);
  EXPECT_EQ(b->Sender(), second);
  // Deleting a list clears the Sender of each link it holds.
  delete second;
  EXPECT_EQ(b->Sender(), nullptr);
  b.reset();
  // A listener that frees the list ends the round.
  list->RegisterChanges(a.get());
  // a's handler deletes the list in the middle of the Add call that follows.
  a->OnChange = [&](TObject*) { delete list; };
  auto d = std::make_unique<TChangeLink>();
  bool dHeard = false;
  d->OnChange = [&](TObject*) { dHeard = true; };
  TImageList* doomed = list;
  doomed->RegisterChanges(d.get());
  doomed->Add(image);
  // d was registered after a, so it is not called once a has freed the list.
  EXPECT_FALSE(dHeard);
  EXPECT_EQ(a->Sender(), nullptr);
  EXPECT_EQ(d->Sender(), nullptr);
}

}  // namespace
}  // namespace qx::test
