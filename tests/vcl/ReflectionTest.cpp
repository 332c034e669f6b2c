// Notifications a parent window receives about a child control reach that
// control once as CN_*; a control that leaves one alone leaves the parent's
// default answer. Dialog keys: WM_GETDLGCODE and CM_WANTSPECIALKEY decide
// whether a control keeps Tab, the arrows, Return, Escape and typed characters.
#include <map>
#include <vector>

#include "VclTestSupport.h"

namespace qx::test {
namespace {

// Counts the reflected notifications it gets and answers them (or not).
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* owner) : TCustomControl(owner) { FTabStop = true; }
  // Counts for each message number, keyed by the CN code the reflection arrives as.
  std::map<UINT, int> Reflected;
  bool Answers = true;
  LRESULT Code = 0;        // the WM_GETDLGCODE answer
  WORD SpecialKey = 0;     // the key CM_WANTSPECIALKEY claims
  // Characters are stored offset by 0x10000 so they can never equal a key code; typing o records
  // 0x1006F.
  std::vector<UINT> Kept;  // key and character messages that reached the control's default
  void Dispatch(TMessage& m) override {
    // The CN range is CN_BASE plus any message below WM_USER, which covers every message in
    // kReflected.
    if (m.Msg >= CN_BASE && m.Msg < CN_BASE + WM_USER) {
      ++Reflected[m.Msg];
      if (Answers) {
        // A fixed result the tests expect SendMessage to the parent to return. Getting it back
        // shows the child's answer travelled back to the sender.
        m.Result = 0x5A;
        return;
      }
    }
    // Answered ahead of the base class, so Code alone decides the dialog code in each case.
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = Code;
      return;
    }
    // Claims only the one key held in SpecialKey; zero claims no key.
    if (m.Msg == CM_WANTSPECIALKEY && SpecialKey && m.WParam == SpecialKey) {
      m.Result = 1;
      return;
    }
    TCustomControl::Dispatch(m);
  }
  // Records only key and character messages that fall through to default handling, so Kept shows
  // what the control kept rather than what the form took.
  void DefaultHandler(TMessage& m) override {
    if (m.Msg == WM_KEYDOWN) Kept.push_back(UINT(m.WParam));
    if (m.Msg == WM_CHAR) Kept.push_back(0x10000 + UINT(m.WParam));
    TCustomControl::DefaultHandler(m);
  }
  // Sums every entry, so a second reflection, or one under the wrong CN code, still breaks the
  // expected count of 1.
  int ReflectedCount() const {
    int n = 0;
    for (auto& [msg, count] : Reflected) n += count;
    return n;
  }
};

// One notification about `child` as its parent receives it (the structures
// the pointer kinds point to live in the case).
struct TNotice {
  UINT Msg = 0;
  NMHDR Header;
  DRAWITEMSTRUCT Draw;
  MEASUREITEMSTRUCT Measure;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  // Builds the parameters in the shape each message uses to name its child, with the control id
  // taken from GWLP_ID. For the pointer kinds the structure lives in this object, so it must
  // outlive the send.
  TNotice(UINT msg, HWND child, HDC dc) : Msg(msg) {
    const UINT id = UINT(GetWindowLongPtr(child, GWLP_ID));
    switch (msg) {
      case WM_NOTIFY:
        Header = {child, id, 7};
        WParam = id;
        LParam = LPARAM(&Header);
        break;
      case WM_DRAWITEM:
        Draw.CtlType = ODT_BUTTON;
        Draw.CtlID = id;
        Draw.hwndItem = child;
        Draw.hDC = dc;
        WParam = id;
        LParam = LPARAM(&Draw);
        break;
      case WM_MEASUREITEM:
        Measure.CtlType = ODT_LISTBOX;
        Measure.CtlID = id;
        WParam = id;
        LParam = LPARAM(&Measure);
        break;
      // Command notifications carry the id in the low word and the child's handle in lParam.
      case WM_COMMAND: WParam = MAKEWPARAM(id, 0); LParam = LPARAM(IdFromHandle(child)); break;
      case WM_HSCROLL: case WM_VSCROLL: WParam = 1; LParam = LPARAM(IdFromHandle(child)); break;
      // The remaining messages are the colour ones, which pass the DC in wParam and the child in
      // lParam.
      default: WParam = WPARAM(IdFromHandle(dc)); LParam = LPARAM(IdFromHandle(child)); break;
    }
  }
};

// The thirteen notifications a parent passes on to the child named in them.
const UINT kReflected[] = {WM_COMMAND,         WM_NOTIFY,          WM_DRAWITEM,        WM_MEASUREITEM,
                           WM_HSCROLL,         WM_VSCROLL,         WM_CTLCOLORMSGBOX,  WM_CTLCOLOREDIT,
                           WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,     WM_CTLCOLORDLG,     WM_CTLCOLORSCROLLBAR,
                           WM_CTLCOLORSTATIC};

struct TReflectionTest : TVclTest {
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  TProbe* Probe = nullptr;
  // The probe starts on the form next to an empty panel, so a test can move it onto the panel to
  // try a parent that is not a form.
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 300, 200);
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Probe = new TProbe(Form);
    Probe->SetBounds(10, 10, 60, 24);
    Probe->SetParent(Form);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
};

TEST_F(TReflectionTest, EachNotificationReachesTheChildOnceAsItsCnMessage) {
  // Each message goes once to the form and once to the panel while the probe is their child,
  // showing reflection does not depend on the parent being a form.
  for (TWinControl* parent : {static_cast<TWinControl*>(Form), static_cast<TWinControl*>(Panel)}) {
    Probe->SetParent(parent);
    HDC dc = GetDC(parent->Handle());
    for (UINT msg : kReflected) {
      SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << msg << " to " << ToUtf8(parent->ClassName()));
      Probe->Reflected.clear();
      TNotice n(msg, Probe->Handle(), dc);
      // Getting 0x5A back shows the reply is the probe's. The counts show it arrived once, as
      // CN_BASE plus the message.
      EXPECT_EQ(SendMessage(parent->Handle(), msg, n.WParam, n.LParam), 0x5A);
      EXPECT_EQ(Probe->ReflectedCount(), 1);
      EXPECT_EQ(Probe->Reflected[CN_BASE + msg], 1);
    }
    ReleaseDC(parent->Handle(), dc);
  }
}

// With Answers off the probe still sees each reflection once but leaves the result unset, so the
// parent must return what DefWindowProc gives for the same message.
TEST_F(TReflectionTest, ANotificationTheChildLeavesAloneGetsTheParentsDefault) {
  Probe->Answers = false;
  HWND form = Form->Handle();
  HDC dc = GetDC(form);
  for (UINT msg : kReflected) {
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << msg);
    Probe->Reflected.clear();
    TNotice n(msg, Probe->Handle(), dc);
    const LRESULT expected = DefWindowProc(form, msg, n.WParam, n.LParam);
    // The DefWindowProc call above already set the text colour for WM_CTLCOLOREDIT. Resetting it
    // to another colour makes the check below prove that the send set it again.
    SetTextColor(dc, 0x010203);
    EXPECT_EQ(SendMessage(form, msg, n.WParam, n.LParam), expected);
    EXPECT_EQ(Probe->ReflectedCount(), 1);
    if (msg == WM_CTLCOLOREDIT) {
      // The classic default answer: the window brush, window text on the DC.
      EXPECT_EQ(expected, LRESULT(IdFromHandle(GetSysColorBrush(COLOR_WINDOW))));
      EXPECT_EQ(GetTextColor(dc), COLORREF(GetSysColor(COLOR_WINDOWTEXT)));
    }
  }
  ReleaseDC(form, dc);
}

TEST_F(TReflectionTest, NotificationsThatNameNoChildControlAreNotReflected) {
  HWND form = Form->Handle();
  // A menu command, the form's own scroll bar, an owner-drawn menu item.
  SendMessage(form, WM_COMMAND, MAKEWPARAM(100, 0), 0);
  SendMessage(form, WM_VSCROLL, 1, 0);
  DRAWITEMSTRUCT menuItem;
  // ODT_MENU marks a menu item even though hwndItem names the probe, so it must not reach the
  // probe.
  menuItem.CtlType = ODT_MENU;
  menuItem.hwndItem = Probe->Handle();
  SendMessage(form, WM_DRAWITEM, 0, LPARAM(&menuItem));
  // A notification about the form itself or a window that is no control.
  SendMessage(form, WM_COMMAND, 0, LPARAM(IdFromHandle(form)));
  // This lParam is not the window of any control.
  SendMessage(form, WM_CTLCOLORBTN, 0, LPARAM(0x7FFFFFF0));
  EXPECT_EQ(Probe->ReflectedCount(), 0);
}

// --- dialog keys

struct TDialogCodeTest : TReflectionTest {
  TEdit* Next = nullptr;
  TButton* Ok = nullptr;
  TButton* Cancel = nullptr;
  std::vector<String> Clicks;
  // Adds an edit after the probe, a default OK button with an O accelerator and a cancel button.
  // Each click is logged, so a test can tell whether the form took Return, Escape or a typed
  // letter.
  void SetUp() override {
    TReflectionTest::SetUp();
    Next = new TEdit(Form);
    Next->SetBounds(10, 40, 100, 21);
    Next->SetParent(Form);
    Ok = new TButton(Form);
    Ok->SetBounds(150, 10, 75, 25);
    Ok->SetCaption(u"&OK");
    Ok->SetDefault(true);
    Ok->SetParent(Form);
    Ok->OnClick = [this](TObject*) { Clicks.push_back(u"Ok"); };
    Cancel = new TButton(Form);
    Cancel->SetBounds(150, 40, 75, 25);
    Cancel->SetCancel(true);
    Cancel->SetParent(Form);
    Cancel->OnClick = [this](TObject*) { Clicks.push_back(u"Cancel"); };
    Probe->SetFocus();
    Pump();
  }
};

// Each case sets the probe's code and special key, focuses the probe and presses one key.
// DLGC_WANTTAB keeps only Tab and DLGC_WANTARROWS only the arrows. DLGC_WANTALLKEYS keeps Tab,
// Return and Escape, DLGC_WANTCHARS does not keep Return, and a claimed special key keeps only
// itself.
TEST_F(TDialogCodeTest, ControlsKeepTheDialogKeysTheirCodeAsksFor) {
  struct TCase {
    LRESULT Code;
    WORD SpecialKey;
    WORD Key;
    bool Kept;  // otherwise the form acts: Tab and arrows move the focus, Return and Escape click
  };
  const TCase cases[] = {
      {0, 0, VK_TAB, false},
      {0, 0, VK_RIGHT, false},
      {0, 0, VK_RETURN, false},
      {0, 0, VK_ESCAPE, false},
      {DLGC_WANTTAB, 0, VK_TAB, true},
      {DLGC_WANTTAB, 0, VK_RIGHT, false},
      {DLGC_WANTTAB, 0, VK_RETURN, false},
      {DLGC_WANTARROWS, 0, VK_DOWN, true},
      {DLGC_WANTARROWS, 0, VK_TAB, false},
      {DLGC_WANTALLKEYS, 0, VK_TAB, true},
      {DLGC_WANTALLKEYS, 0, VK_RETURN, true},
      {DLGC_WANTALLKEYS, 0, VK_ESCAPE, true},
      {DLGC_WANTCHARS, 0, VK_RETURN, false},
      {0, VK_RETURN, VK_RETURN, true},  // CM_WANTSPECIALKEY claims it
      {0, VK_RETURN, VK_TAB, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.Code << ", special " << c.SpecialKey << ", key " << c.Key);
    Probe->Code = c.Code;
    Probe->SpecialKey = c.SpecialKey;
    Probe->SetFocus();
    Pump();
    Probe->Kept.clear();
    Clicks.clear();
    Headless().KeyPress(c.Key);
    // A key counts as kept when it is the first one that reached the probe's default handling.
    EXPECT_EQ(!Probe->Kept.empty() && Probe->Kept[0] == c.Key, c.Kept);
    // The form acted when focus moved away (Tab or an arrow) or a button was clicked (Return or
    // Escape). Exactly one of keeping and acting must happen.
    const bool formActed = !Probe->Focused() || !Clicks.empty();
    EXPECT_EQ(formActed, !c.Kept);
  }
}

// A plain o with code 0 works as the OK button's accelerator and clicks it. With DLGC_WANTCHARS or
// DLGC_WANTALLKEYS the probe gets the character and nothing is clicked.
TEST_F(TDialogCodeTest, TypedCharactersAreAcceleratorsUnlessTheControlWantsThem) {
  for (LRESULT code : {LRESULT(0), DLGC_WANTCHARS, DLGC_WANTALLKEYS}) {
    SCOPED_TRACE(code);
    Probe->Code = code;
    Probe->Kept.clear();
    Clicks.clear();
    Headless().Type(u"o");
    const bool kept = !Probe->Kept.empty() && Probe->Kept.back() == 0x10000 + u'o';
    EXPECT_EQ(kept, code != 0);
    EXPECT_EQ(Clicks, code != 0 ? std::vector<String>{} : std::vector<String>{u"Ok"});
  }
}

// The edit wants arrows and characters and has a selection. The default button reports
// DLGC_DEFPUSHBUTTON and the other button DLGC_UNDEFPUSHBUTTON.
TEST_F(TDialogCodeTest, StandardControlsAnswerTheirClassicCodes) {
  EXPECT_EQ(SendMessage(Next->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL);
  EXPECT_EQ(SendMessage(Ok->Handle(), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(Cancel->Handle(), WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  // A link pushed on a window's procedure chain answers for it.
  SetWindowSubclass(
      Cancel->Handle(), [](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // Answers only WM_GETDLGCODE and passes every other message down the chain.
        return msg == WM_GETDLGCODE ? DLGC_WANTALLKEYS : DefSubclassProc(h, msg, w, l);
      },
      1);
  // DialogCode reports the subclass's answer, not the button's own code.
  EXPECT_EQ(Cancel->DialogCode(), DLGC_WANTALLKEYS);
  // Removing link 1 restores the button's own answer for later code.
  RemoveWindowSubclass(Cancel->Handle(), 1);
}

}  // namespace
}  // namespace qx::test
