// Forms and the application: the close protocol and its actions, deferred
// freeing, modal loops, main-window hooks and hints on the virtual clock.
#include <vector>

#include "VclTestSupport.h"

namespace qx::test {
namespace {

using TFormsTest = TVclTest;

// One row of the close table: the action OnClose returns, and the visibility and window state the
// form must have afterwards.
struct TCloseCase {
  TCloseAction Action;
  bool VisibleAfter;
  TWindowState StateAfter;
};

TEST_F(TFormsTest, CloseActionsHideMinimiseOrDoNothing) {
  const TCloseCase cases[] = {
      {caNone, true, wsNormal},
      {caHide, false, wsNormal},
      {caMinimize, true, wsMinimized},
  };
  TForm* main = NewForm();
  // A main form is set so that the forms closed below are secondary ones; closing them must not
  // end the application.
  Application->SetMainForm(main);
  for (const TCloseCase& c : cases) {
    TForm* form = NewForm();
    form->Show();
    Pump();
    // The handler captures the loop's row by reference; that is valid because the form is deleted
    // before the next iteration.
    form->OnClose = [&](TObject*, TCloseAction& action) { action = c.Action; };
    form->Close();
    Pump();
    EXPECT_EQ(form->Visible(), c.VisibleAfter) << int(c.Action);
    EXPECT_EQ(form->WindowState(), c.StateAfter) << int(c.Action);
    EXPECT_FALSE(Application->Terminated());
    delete form;
  }
}

// A minimised window is off screen in the minimised size; the form keeps its bounds
// and its aligned children their sizes.
TEST_F(TFormsTest, MinimisedFormKeepsItsBounds) {
  TForm* form = NewForm();
  form->SetBounds(100, 80, 400, 300);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  form->Show();
  Pump();
  // The panel's width is taken while the form is shown normally, so the minimised width can be
  // compared with it.
  const int panelWidth = panel->Width();
  form->SetWindowState(wsMinimized);
  Pump();
  EXPECT_EQ(form->WindowState(), wsMinimized);
  EXPECT_EQ(form->BoundsRect(), Bounds(100, 80, 400, 300));
  EXPECT_EQ(panel->Width(), panelWidth);
  form->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(form->BoundsRect(), Bounds(100, 80, 400, 300));
  delete form;
}

TEST_F(TFormsTest, CloseQueryCanRefuse) {
  TForm* form = NewForm();
  form->Show();
  bool closed = false;
  // Refusing in OnCloseQuery stops the protocol before OnClose, so neither the handler nor hiding
  // runs.
  form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
  form->Close();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(form->Visible());
  delete form;
}

// With caFree, Close must not destroy the form while the click handler that called it is still
// running; the form is freed once that message has been handled.
TEST_F(TFormsTest, CaFreeIsDeferredUntilAfterTheCurrentMessage) {
  TForm* form = NewForm();
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 75, 25);
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  bool aliveAfterClose = false;
  button->OnClick = [&](TObject*) {
    form->Close();
    // True only if OnDestroy had not yet run when Close returned.
    aliveAfterClose = !destroyed;
    // Still usable within the handler.
    button->SetCaption(u"Closing");
  };
  form->Show();
  Pump();
  ClickAt(button, 5, 5);
  EXPECT_TRUE(aliveAfterClose);
  // By the time ClickAt returns, the deferred free has happened, so the test never deletes the
  // form itself.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(TFormsTest, WindowManagerCloseRunsTheCloseProtocol) {
  TForm* form = NewForm();
  form->Show();
  Pump();
  // Simulates the window manager's close button; it must take the same path as Close, so the form
  // is hidden.
  Headless().RequestClose(form->Handle());
  Pump();
  EXPECT_FALSE(form->Visible());
  delete form;
}

TEST_F(TFormsTest, ClosingTheMainFormTerminatesTheApplication) {
  TForm* form = NewForm();
  Application->SetMainForm(form);
  form->Show();
  form->Close();
  // Terminated is set during Close itself; no message pumping is needed.
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(TFormsTest, ShowModalReturnsTheModalResultOfTheButton) {
  TForm* owner = NewForm();
  owner->Show();
  Pump();
  TForm* dialog = NewForm(200, 150, 300, 200);
  auto* ok = new TButton(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(10, 10, 75, 25);
  ok->SetModalResult(mrOk);
  bool ownerDisabled = false;
  // ShowModal blocks in its own loop, so the idle callback is what acts inside it: it records
  // whether the owner was disabled, then clicks OK, whose ModalResult ends the loop.
  Headless().OnIdle([&] {
    ownerDisabled = !IsWindowEnabled(owner->Handle());
    ClickAt(ok, 5, 5);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(ownerDisabled);
  // The owner is enabled again once the modal loop ends.
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->FormState().Contains(fsModal));
  // Escape through a cancel button, on a second run of the same form.
  auto* cancel = new TButton(dialog);
  cancel->SetParent(dialog);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  // Escape goes to the button marked Cancel, whose ModalResult ends this second run of the same
  // form.
  Headless().OnIdle([&] { Headless().KeyPress(VK_ESCAPE); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(TFormsTest, ShowModalSurvivesItsFormBeingFreed) {
  TForm* dialog = NewForm();
  auto* button = new TButton(dialog);
  button->SetParent(dialog);
  button->OnClick = [&](TObject*) {
    dialog->SetModalResult(mrYes);
    // The dialog is freed inside its own modal loop; ShowModal must still return the result that
    // was set before the delete.
    delete dialog;
  };
  Headless().OnIdle([&] { ClickAt(button, 5, 5); });
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(Screen->FormCount(), 0);

  // Freed by caFree through the close protocol.
  TForm* second = NewForm();
  second->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  // Setting ModalResult closes the form through the close protocol, where OnClose asks for caFree;
  // the Pump below lets that deferred free run.
  Headless().OnIdle([&] { second->SetModalResult(mrAbort); });
  EXPECT_EQ(second->ShowModal(), mrAbort);
  Pump();
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(TFormsTest, ShowModalRefusesAVisibleForm) {
  TForm* form = NewForm();
  form->Show();
  EXPECT_THROW(form->ShowModal(), EInvalidOperation);
  delete form;
}

TEST_F(TFormsTest, MainWindowHooksSeeTheApplicationWindowFirst) {
  std::vector<UINT> seen;
  // The hook returns true only for its own message, which stops further handling and sets the
  // result sent back to SendMessage.
  int id = Application->HookMainWindow([&](TMessage& m) {
    if (m.Msg == WM_USER + 7) {
      seen.push_back(m.Msg);
      m.Result = 42;
      return true;
    }
    return false;
  });
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 7, 0, 0), 42);
  Application->UnhookMainWindow(id);
  // Once unhooked, the message falls through to default handling, which returns 0, and the hook is
  // no longer called, so it saw the message once.
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TFormsTest, HintAppearsAfterHintPauseAndHidesAfterHintHidePause) {
  TForm* form = NewForm(0, 0, 400, 300);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 75, 25);
  button->SetHint(u"Saves the file");
  button->SetShowHint(true);
  form->Show();
  Pump();
  String shown;
  Application->OnShowHint = [&](String& hint, bool&, THintInfo& info) {
    shown = hint;
    EXPECT_EQ(info.HintControl, button);
  };
  MoveTo(button, 10, 10);
  // 10 ms short of HintPause nothing shows; the next 20 ms pass the pause by 10.
  Headless().AdvanceClock(Application->HintPause() - 10);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->IsHintVisible());
  Headless().AdvanceClock(20);
  EXPECT_EQ(shown, u"Saves the file");
  ASSERT_TRUE(Application->HintWindow());
  HWND hint = Application->HintWindow()->Handle();
  EXPECT_TRUE(IsWindowVisible(hint));
  EXPECT_TRUE(GetWindowLong(hint, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLong(hint, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The hint window is a topmost tool window that must not take activation from the form.
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // The hint hides HintHidePause after it appeared.
  Headless().AdvanceClock(Application->HintHidePause() + 10);
  EXPECT_FALSE(Application->HintWindow()->IsHintVisible());
  delete form;
}

TEST_F(TFormsTest, HintShowCanBeVetoedByTheControl) {
  TForm* form = NewForm(0, 0, 400, 300);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 20, 100, 50);
  panel->SetHint(u"x");
  panel->SetShowHint(true);
  // The panel's window procedure is replaced; a nonzero result to CM_HINTSHOW vetoes the hint, and
  // other messages go to the old procedure.
  panel->SetWindowProc([panel, old = panel->WindowProc()](TMessage& m) {
    if (m.Msg == CM_HINTSHOW) {
      m.Result = 1;
      return;
    }
    old(m);
  });
  form->Show();
  Pump();
  MoveTo(panel, 10, 10);
  Headless().AdvanceClock(1000);
  EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->IsHintVisible());
  delete form;
}

// A control with no Hint of its own may answer CM_HINTSHOW with a text and the
// rectangle it holds for (a cell, say); leaving that rectangle asks it again.
TEST_F(TFormsTest, HintTextAndRectangleMayComeFromTheControl) {
  TForm* form = NewForm(0, 0, 400, 300);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 20, 200, 50);
  panel->SetShowHint(true);
  int asked = 0;
  panel->SetWindowProc([panel, &asked, old = panel->WindowProc()](TMessage& m) {
    if (m.Msg == CM_HINTSHOW) {
      ++asked;
      // LParam carries the THintInfo to fill in. Worked case: the cursor at client x = 10 is in
      // the left half, so CursorRect covers client columns 0 to 100, converted to screen
      // coordinates.
      auto* info = reinterpret_cast<THintInfo*>(m.LParam);
      const bool left = panel->ScreenToClient(info->CursorPos).X < 100;
      const TPoint origin = panel->ClientToScreen({left ? 0 : 100, 0});
      info->CursorRect = Bounds(origin.X, origin.Y, 100, 50);
      info->HintStr = left ? u"Left half" : u"Right half";
      m.Result = 0;
      return;
    }
    old(m);
  });
  form->Show();
  Pump();
  String shown;
  Application->OnShowHint = [&](String& hint, bool&, THintInfo&) { shown = hint; };
  MoveTo(panel, 10, 10);
  Headless().AdvanceClock(Application->HintPause() + 10);
  EXPECT_EQ(shown, u"Left half");
  // Client x = 60 is still inside the CursorRect returned for the left half, so the control is not
  // asked again.
  MoveTo(panel, 60, 20);  // still in the left half: the hint holds
  Headless().AdvanceClock(Application->HintShortPause() + 10);
  EXPECT_EQ(asked, 1);
  // Client x = 150 leaves that rectangle, so the control is asked again, this time after
  // HintShortPause rather than the full HintPause.
  MoveTo(panel, 150, 20);  // the right half: asked again, quickly
  Headless().AdvanceClock(Application->HintShortPause() + 10);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(shown, u"Right half");
  delete form;
}

TEST_F(TFormsTest, ScreenKnowsFormsMonitorsAndTheActiveForm) {
  TForm* a = NewForm();
  TForm* b = NewForm(300, 200, 200, 100);
  EXPECT_EQ(Screen->FormCount(), 2);
  a->Show();
  b->Show();
  Pump();
  // The form shown last is the active form and comes first in the Forms list.
  EXPECT_EQ(Screen->ActiveForm(), b);
  EXPECT_EQ(Screen->Forms(0), b);
  EXPECT_EQ(Screen->Width(), 1024);
  EXPECT_EQ(Screen->MonitorCount(), 1);
  EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1024, 728));
  EXPECT_EQ(b->Monitor(), Screen->Monitors(0));
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  delete b;
  EXPECT_EQ(Screen->FormCount(), 1);
  delete a;
}

TEST_F(TFormsTest, BorderStyleAndAlphaBlendShapeTheWindow) {
  TForm* form = NewForm();
  form->SetBorderStyle(bsDialog);
  form->SetFormStyle(fsStayOnTop);
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(128);
  form->Show();
  Pump();
  LONG style = GetWindowLong(form->Handle(), GWL_STYLE);
  LONG ex = GetWindowLong(form->Handle(), GWL_EXSTYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(ex & WS_EX_DLGMODALFRAME);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  BYTE alpha = 0;
  GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 128);
  delete form;
}

TEST_F(TFormsTest, StyleChangesKeepTheWindowsOwnState) {
  // What the window system set on the window survives a change of the form's
  // style properties: shown, minimised or maximised, disabled (the scroll bars
  // follow the form's own ranges).
  const DWORD cases[] = {WS_MINIMIZE, WS_MAXIMIZE, WS_DISABLED};
  // Each run sets one window-system state bit directly on the window, behind the form's back, then
  // changes form properties that rebuild the style; that bit and WS_VISIBLE must survive.
  for (DWORD bits : cases) {
    TForm* form = NewForm();
    form->Show();
    Pump();
    HWND h = form->Handle();
    SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | LONG(bits));
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    form->SetAlphaBlend(true);
    DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
    EXPECT_EQ(style & bits, bits) << std::hex << bits;
    EXPECT_TRUE(style & WS_VISIBLE) << std::hex << bits;
    delete form;
  }
}

}  // namespace
}  // namespace qx::test
