// Drop targets: registration, a drag of files from another program entering,
// moving over, leaving and dropping on a window (through the headless driver),
// the answers the back end passes on, and the windows that only accept files.
#include <stdexcept>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "platform/win/DragDrop.h"

namespace qx::test {
namespace {

// A target that logs what it hears and answers a set effect.
struct TLogTarget : IDropTarget {
  // Each call adds one entry: enter, over and drop add their name and the point they were given,
  // such as "enter 150,160", and DragLeave adds "leave". The tests compare the whole sequence.
  std::vector<std::string> Log;
  // Reply writes this into *effect. The tests set it to take an effect, to refuse with
  // DROPEFFECT_NONE, or to name an effect the source never offered.
  DWORD Answer = DROPEFFECT_COPY;
  // Enter, over and drop all return this, so a case can make the target fail while it still writes
  // a usable effect.
  HRESULT Result = S_OK;
  // Reply throws after it logs the call and before it writes *effect, so the log still shows the
  // call.
  bool Throw = false;
  std::vector<String> EnterFiles;
  std::vector<String> DropFiles;
  // Starts at {-1, -1} so a test can tell whether Drop ever read a file list.
  POINT DropClientPoint{-1, -1};
  // Only DragEnter records the key state.
  DWORD Keys = 0;

  // Logs first, then may throw, then writes the answer and returns Result. Enter, over and drop
  // all share this order.
  HRESULT Reply(const char* what, POINT pt, DWORD* effect) {
    Log.push_back(std::string(what) + " " + std::to_string(pt.X) + "," + std::to_string(pt.Y));
    if (Throw) throw std::runtime_error("target failed");
    *effect = Answer;
    return Result;
  }
  HRESULT DragEnter(const TDropData& data, DWORD keyState, POINT pt, DWORD* effect) override {
    EnterFiles = data.Files();
    Keys = keyState;
    return Reply("enter", pt, effect);
  }
  HRESULT DragOver(DWORD keyState, POINT pt, DWORD* effect) override { return Reply("over", pt, effect); }
  HRESULT DragLeave() override {
    Log.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(const TDropData& data, DWORD keyState, POINT pt, DWORD* effect) override {
    // Files() gives the same list that DragEnter saw. A test compares both with kFiles.
    DropFiles = data.Files();
    // The shell's file list of the data, as a classic target reads it.
    if (HDROP list = data.GetFileList()) {
      // Fills DropClientPoint with the drop point in the registered window's client coordinates.
      // DragFinish then releases the list, which this target owns once it has read it.
      DragQueryPoint(list, &DropClientPoint);
      DragFinish(list);
    }
    return Reply("drop", pt, effect);
  }
};

// Top is a visible popup at screen 100,100. Child is a child of Top, so a screen point over Child
// is also over Top.
struct TDropTargetTest : TWinTest {
  HWND Top = nullptr;
  HWND Child = nullptr;
  void SetUp() override {
    TWinTest::SetUp();
    Top = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200));
    Child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 100, 80), Top);
  }
  // One effect per status report, in order. The tests expect one report for each DragFilesEnter or
  // DragFilesOver call and none for the move that DropFiles delivers.
  std::vector<DWORD> Statuses() const {
    std::vector<DWORD> out;
    for (const auto& a : Headless().Backend().DragStatuses()) out.push_back(a.Effect);
    return out;
  }
  // One effect per finished drop, which is what the back end is told was done with the data.
  std::vector<DWORD> Finished() const {
    std::vector<DWORD> out;
    for (const auto& a : Headless().Backend().DropsFinished()) out.push_back(a.Effect);
    return out;
  }
};

// One path has a non-ASCII directory and the other a space, so the file list must keep both intact
// on the way through.
const std::vector<String> kFiles = {u"/tmp/a.txt", u"/home/用户/b c.png"};

TEST_F(TDropTargetTest, RegistrationIsOnePerWindowAndChecked) {
  TLogTarget a, b;
  EXPECT_EQ(RegisterDragDrop(Top, nullptr), E_INVALIDARG);
  // No window stands behind this handle id, so registration is refused before the target is
  // stored.
  EXPECT_EQ(RegisterDragDrop(HandleFromId<HWND>(0x7777), &a), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(Top, &a), S_OK);
  EXPECT_EQ(RegisterDragDrop(Top, &b), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(GetDropTarget(Top), &a);
  // A target is not inherited: Child has its own slot, and it is empty.
  EXPECT_EQ(GetDropTarget(Child), nullptr);
  EXPECT_EQ(RevokeDragDrop(Top), S_OK);
  EXPECT_EQ(RevokeDragDrop(Top), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RegisterDragDrop(Top, &b), S_OK);
  // Destroying the window also removes its registration, so a later revoke finds nothing.
  DestroyWindow(Top);
  EXPECT_EQ(GetDropTarget(Top), nullptr);
  EXPECT_EQ(RevokeDragDrop(Top), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(TDropTargetTest, EnterOverDropReachTheTargetUnderThePointer) {
  TLogTarget target;
  ASSERT_EQ(RegisterDragDrop(Top, &target), S_OK);
  // Point 150,160 lies over Child, which has no target, so every event goes to Top's target. Top's
  // client point is then 50,60.
  Screen().DragFilesEnter({150, 160}, kFiles, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  Screen().DragFilesOver({151, 162});
  Screen().DropFiles({152, 163}, kFiles);
  // DropFiles first moves to the drop point, which logs an over, and then delivers the drop.
  EXPECT_EQ(target.Log, (std::vector<std::string>{"enter 150,160", "over 151,162", "over 152,163", "drop 152,163"}));
  EXPECT_EQ(target.EnterFiles, kFiles);
  EXPECT_EQ(target.DropFiles, kFiles);
  EXPECT_EQ(target.DropClientPoint, (POINT{52, 63}));  // client coordinates of the registered window
  // The key state at enter includes the left button, as it does for a drag that holds the button.
  EXPECT_TRUE(target.Keys & MK_LBUTTON);
  EXPECT_EQ(Statuses(), (std::vector<DWORD>{DROPEFFECT_COPY, DROPEFFECT_COPY}));
  EXPECT_EQ(Finished(), (std::vector<DWORD>{DROPEFFECT_COPY}));
  // The window that only has a target heard no WM_DROPFILES.
  EXPECT_TRUE(Messages(Top, {WM_DROPFILES}).empty());
}

// Offered is what the source allows; Answer, Result and Throws set up the target; Reported is the
// effect the back end should receive.
struct TAnswerCase {
  const char* Name;
  DWORD Offered;
  DWORD Answer;
  HRESULT Result;
  bool Throws;
  DWORD Reported;
};

TEST_F(TDropTargetTest, TheAnswerPassedOnIsAnOfferedEffectOrNone) {
  // Asking for LINK when only COPY was offered, returning a failure, or throwing all end as
  // DROPEFFECT_NONE. Only an offered effect from a successful call is passed on.
  const TAnswerCase cases[] = {
      {"copy taken", DROPEFFECT_COPY, DROPEFFECT_COPY, S_OK, false, DROPEFFECT_COPY},
      {"move taken", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, S_OK, false, DROPEFFECT_MOVE},
      {"refused", DROPEFFECT_COPY, DROPEFFECT_NONE, S_OK, false, DROPEFFECT_NONE},
      {"not offered", DROPEFFECT_COPY, DROPEFFECT_LINK, S_OK, false, DROPEFFECT_NONE},
      {"failed", DROPEFFECT_COPY, DROPEFFECT_COPY, E_UNEXPECTED, false, DROPEFFECT_NONE},
      {"threw", DROPEFFECT_COPY, DROPEFFECT_COPY, S_OK, true, DROPEFFECT_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case rebuilds the window system and calls SetUp again, so the back end's lists start
    // empty and Top and Child are new windows.
    ResetWindowSystem();
    SetUp();
    TLogTarget target;
    target.Answer = c.Answer;
    target.Result = c.Result;
    target.Throw = c.Throws;
    ASSERT_EQ(RegisterDragDrop(Top, &target), S_OK);
    Screen().DragFilesEnter({150, 160}, kFiles, c.Offered);
    Screen().DragFilesOver({155, 160}, c.Offered);
    Screen().DropFiles({155, 160}, kFiles);
    // The enter report and the over report carry the same effect because the target gives the same
    // answer each time.
    EXPECT_EQ(Statuses(), (std::vector<DWORD>{c.Reported, c.Reported}));
    EXPECT_EQ(Finished(), (std::vector<DWORD>{c.Reported}));
  }
}

TEST_F(TDropTargetTest, MovingBetweenTargetsAndLeavingTellsEachOne) {
  TLogTarget outer, inner;
  ASSERT_EQ(RegisterDragDrop(Top, &outer), S_OK);
  ASSERT_EQ(RegisterDragDrop(Child, &inner), S_OK);
  // Inner refuses, so the statuses for the step over Child show NONE even though outer would take
  // COPY.
  inner.Answer = DROPEFFECT_NONE;
  POINT inChild{20, 20};
  ClientToScreen(Child, &inChild);
  Screen().DragFilesEnter({300, 250}, kFiles);     // over the top-level only
  Screen().DragFilesOver({inChild.X, inChild.Y});  // into the child
  Screen().DragFilesOver({300, 250});              // back out
  Screen().DragFilesOver({900, 700});              // off our windows
  Screen().DragFilesLeave();
  // Outer gets leave when the pointer moves into Child, enter on the way back, and leave again off
  // the windows. The final DragFilesLeave adds nothing, because no target is entered by then.
  EXPECT_EQ(outer.Log, (std::vector<std::string>{"enter 300,250", "leave", "enter 300,250", "leave"}));
  EXPECT_EQ(inner.Log, (std::vector<std::string>{"enter " + std::to_string(inChild.X) + "," +
                                                     std::to_string(inChild.Y),
                                                 "leave"}));
  // COPY over Top, NONE over Child because inner refuses, COPY back over Top, NONE off all
  // windows.
  EXPECT_EQ(Statuses(), (std::vector<DWORD>{DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE}));
  EXPECT_TRUE(Finished().empty());
}

TEST_F(TDropTargetTest, ARevokedOrDestroyedTargetHearsNothingMore) {
  TLogTarget target;
  ASSERT_EQ(RegisterDragDrop(Child, &target), S_OK);
  POINT inChild{20, 20};
  ClientToScreen(Child, &inChild);
  Screen().DragFilesEnter({inChild.X, inChild.Y}, kFiles);
  // After a revoke during the drag, the target hears no over, drop or leave, and the drop is
  // reported as not taken.
  RevokeDragDrop(Child);
  Screen().DragFilesOver({inChild.X, inChild.Y});
  Screen().DropFiles({inChild.X, inChild.Y}, kFiles);
  EXPECT_EQ(target.Log, (std::vector<std::string>{"enter " + std::to_string(inChild.X) + "," +
                                                      std::to_string(inChild.Y)}));
  EXPECT_EQ(Finished(), (std::vector<DWORD>{DROPEFFECT_NONE}));

  ASSERT_EQ(RegisterDragDrop(Child, &target), S_OK);
  Screen().DragFilesEnter({inChild.X, inChild.Y}, kFiles);
  // Destroying the window during the drag also stops the leave from reaching the target, so the
  // enter is still the last entry.
  DestroyWindow(Child);
  Screen().DragFilesLeave();
  EXPECT_EQ(target.Log.back(), "enter " + std::to_string(inChild.X) + "," + std::to_string(inChild.Y));
}

TEST_F(TDropTargetTest, WindowsThatOnlyAcceptFilesAreAnsweredCopyAndGetTheirDrop) {
  DragAcceptFiles(Top, TRUE);
  std::vector<String> dropped;
  POINT where{-1, -1};
  BOOL inClient = FALSE;
  // The handler gets the HDROP in wParam. It reads the files and the point from it and then
  // releases it with DragFinish.
  Handle(Top, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_DROPFILES) return std::nullopt;
    HDROP drop = HandleFromId<HDROP>(wp);
    dropped = DroppedFiles(drop);
    inClient = DragQueryPoint(drop, &where);
    DragFinish(drop);
    return 0;
  });
  POINT inChild{20, 20};
  ClientToScreen(Child, &inChild);
  // The pointer is over Child, which does not accept files, so its ancestor Top, which does, gets
  // the drop. Top is answered COPY even though LINK was also offered.
  Screen().DragFilesEnter({inChild.X, inChild.Y}, kFiles, DROPEFFECT_COPY | DROPEFFECT_LINK);
  Screen().DropFiles({inChild.X, inChild.Y}, kFiles);
  EXPECT_EQ(Statuses(), (std::vector<DWORD>{DROPEFFECT_COPY}));
  EXPECT_EQ(Finished(), (std::vector<DWORD>{DROPEFFECT_COPY}));
  EXPECT_EQ(Entries(Top, WM_DROPFILES).size(), 1u);
  EXPECT_EQ(dropped, kFiles);
  EXPECT_TRUE(inClient);
  // Screen point 130,130 minus Top's origin at 100,100 gives 30,30.
  EXPECT_EQ(where, (POINT{30, 30}));  // the top-level's client coordinates
  // Nobody accepts: refused, and the drop is reported as not taken.
  DragAcceptFiles(Top, FALSE);
  Screen().DragFilesEnter({150, 160}, kFiles);
  Screen().DropFiles({150, 160}, kFiles);
  EXPECT_EQ(Statuses().back(), DROPEFFECT_NONE);
  EXPECT_EQ(Finished().back(), DROPEFFECT_NONE);
}

}  // namespace
}  // namespace qx::test
