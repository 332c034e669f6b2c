// The window hook: TQxHookWindowProc, a non-visual component that takes over
// its form's window procedure (the form's WindowProc, which sees the window's
// messages and the framework's notifications alike) and forwards what it does
// not handle to the procedure below it. Also the link chain on a control's
// WindowProc that the hook and every other "replace the procedure, put it back
// later" component push onto and remove from in any order.
#pragma once

#include <memory>

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Forms.h"

namespace qx {

namespace detail {
class TWindowProcChain;
}

// One link on a control's WindowProc chain. The link's procedure runs for
// every message that reaches it and calls CallNext for what it passes on.
// Remove (or the destructor) splices the link out wherever it is; a call that
// is running through it still reaches the rest of the chain, and a removed
// link is skipped by every later call.
class TWindowProcLink {
 public:
  TWindowProcLink() = default;
  ~TWindowProcLink();
  TWindowProcLink(const TWindowProcLink&) = delete;
  TWindowProcLink& operator=(const TWindowProcLink&) = delete;

  // Pushes a link on top of Control's WindowProc. False (nothing pushed) when
  // Control is null or this link is already pushed.
  bool Push(TControl* Control, TWndMethod Proc);
  // Splices the link out; nothing when it is not pushed. When the chain is
  // left empty and the control's WindowProc is still the chain's, the
  // procedure the chain was made over is put back.
  void Remove();
  bool Pushed() const;
  // Hands the message to the next live link below, or to the procedure the
  // chain was made over. Nothing when the link was never pushed.
  void CallNext(TMessage& Message);

 private:
  friend class detail::TWindowProcChain;
  struct TNode;
  std::shared_ptr<TNode> FNode;
};

// TQxHookWindowProc: placed on a form, it takes over the form's window
// procedure at run time. Descendants override NewWndProc and call the
// inherited one for every message they do not consume.
class TQxHookWindowProc : public TComponent {
 public:
  explicit TQxHookWindowProc(TComponent* AOwner);
  ~TQxHookWindowProc() override;

  // The hooked form (the owner); nullptr at design time or when the owner is
  // not a form.
  TCustomForm* DestForm() const { return FDestForm; }
  // Whether a link is in the form's chain.
  bool Hooked() const { return FOldWindowProc.Pushed(); }

 protected:
  // The message entry point installed in the form's chain; the base passes
  // the message on to the procedure below.
  virtual void NewWndProc(TMessage& Message);
  // Pushes the link (the constructor calls it; a descendant whose state must
  // exist first may call it again after its own construction: a second call
  // does nothing).
  void HookForm();
  // Removes the link now (descendants whose handler uses their own fields
  // unhook at the start of their destructor).
  void UnhookForm() { FOldWindowProc.Remove(); }

  TWindowProcLink FOldWindowProc;
  TCustomForm* FDestForm = nullptr;
};

}  // namespace qx
