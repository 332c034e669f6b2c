// The window hook and the WindowProc link chain: links pass messages on in
// order, leave in any order without cutting anyone off, and put the form's
// own procedure back when the last one goes.
#include <memory>
#include <string>
#include <vector>

#include "forms/uQxStdCtrl.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

constexpr UINT kProbe = WM_USER + 77;

// A hook that notes its name for every probe message and passes everything on.
class TRecordingHook : public TQxHookWindowProc {
 public:
  TRecordingHook(TComponent* owner, std::string name, std::vector<std::string>* log)
      : TQxHookWindowProc(owner), FName(std::move(name)), FLog(log) {}

 protected:
  void NewWndProc(TMessage& m) override {
    if (m.Msg == kProbe) FLog->push_back(FName);
    TQxHookWindowProc::NewWndProc(m);
  }

 private:
  std::string FName;
  std::vector<std::string>* FLog;
};

// The form itself answers the probe at the bottom of the chain.
class TProbeForm : public TForm {
 public:
  TProbeForm(TComponent* owner, std::vector<std::string>* log) : TForm(owner), FLog(log) {}
  void Dispatch(TMessage& m) override {
    if (m.Msg == kProbe) {
      FLog->push_back("form");
      m.Result = 42;
      return;
    }
    TForm::Dispatch(m);
  }

 private:
  std::vector<std::string>* FLog;
};

class HookTest : public TSkinTest {};

TEST_F(HookTest, HooksChainAndLeaveInAnyOrder) {
  struct TCase {
    const char* name;
    bool upperFirst;  // destroy the hook made last first (the classic order) or the other one
  };
  for (const TCase& c : {TCase{"reverse order", true}, TCase{"lower hook first", false}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    auto* form = new TProbeForm(Application, &log);
    auto* a = new TRecordingHook(form, "a", &log);
    auto* b = new TRecordingHook(form, "b", &log);
    EXPECT_EQ(form->Perform(kProbe), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "form"}));

    log.clear();
    delete (c.upperFirst ? static_cast<TComponent*>(b) : a);
    EXPECT_EQ(form->Perform(kProbe), 42);
    EXPECT_EQ(log, (std::vector<std::string>{c.upperFirst ? "a" : "b", "form"}));

    log.clear();
    delete (c.upperFirst ? static_cast<TComponent*>(a) : b);
    EXPECT_EQ(form->Perform(kProbe), 42);
    EXPECT_EQ(log, std::vector<std::string>{"form"});
    delete form;
  }
}

TEST_F(HookTest, WindowMessagesReachTheHookBeforeTheForm) {
  std::vector<std::string> log;
  auto* form = new TProbeForm(Application, &log);
  form->Show();
  new TRecordingHook(form, "hook", &log);
  EXPECT_EQ(SendMessage(form->Handle(), kProbe, 0, 0), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"hook", "form"}));
  delete form;
}

TEST_F(HookTest, NothingIsHookedOffAFormOrAtDesignTime) {
  std::vector<std::string> log;
  auto* form = new TProbeForm(Application, &log);
  auto* panel = new TPanel(form);
  auto* onPanel = new TRecordingHook(panel, "panel", &log);
  EXPECT_FALSE(onPanel->Hooked());
  EXPECT_EQ(onPanel->DestForm(), nullptr);

  form->SetDesigning(true);
  auto* designed = new TRecordingHook(form, "designed", &log);
  EXPECT_FALSE(designed->Hooked());
  EXPECT_EQ(form->Perform(kProbe), 42);
  EXPECT_EQ(log, std::vector<std::string>{"form"});
  form->SetDesigning(false);
  delete form;
}

TEST_F(HookTest, ALinkRemovedWhileItRunsStillPassesTheMessageOn) {
  std::vector<std::string> log;
  auto* form = new TProbeForm(Application, &log);
  TWindowProcLink below;
  below.Push(form, [&](TMessage& m) {
    if (m.Msg == kProbe) log.push_back("below");
    below.CallNext(m);
  });
  TWindowProcLink link;
  link.Push(form, [&](TMessage& m) {
    if (m.Msg == kProbe) {
      log.push_back("link");
      below.Remove();  // the next link goes while the message is inside
      link.Remove();   // and so does this one
    }
    link.CallNext(m);
  });
  EXPECT_EQ(form->Perform(kProbe), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"link", "form"}));
  log.clear();
  EXPECT_EQ(form->Perform(kProbe), 42);
  EXPECT_EQ(log, std::vector<std::string>{"form"});
  delete form;
}

TEST_F(HookTest, AProcedureSetOverTheChainIsNeverOverwritten) {
  std::vector<std::string> log;
  auto* form = new TProbeForm(Application, &log);
  auto* hook = new TRecordingHook(form, "hook", &log);
  // Someone replaces the procedure the classic way, keeping the old one.
  TWndMethod saved = form->WindowProc();
  form->SetWindowProc([&, saved](TMessage& m) {
    if (m.Msg == kProbe) log.push_back("outer");
    saved(m);
  });
  delete hook;
  EXPECT_EQ(form->Perform(kProbe), 42);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "form"}));
  form->SetWindowProc(saved);
  delete form;
}

}  // namespace
}  // namespace qx::test
