// The WindowProc link chain and the window hook.
#include "forms/uQxStdCtrl.h"

#include <unordered_map>

namespace qx {

namespace detail {

// The chain of one control: links from the top down, and the procedure the
// chain was made over at the bottom. The control's WindowProc is a
// TChainEntry holding the chain, which is how the chain recognises that it is
// still the control's procedure.
class TWindowProcChain : public std::enable_shared_from_this<TWindowProcChain> {
 public:
  TWindowProcChain(TControl* control, TWndMethod bottom) : FControl(control), FBottom(std::move(bottom)) {}

  void Dispatch(TMessage& m) {
    // Keep the chain (and through it the bottom procedure) alive for the call.
    auto self = shared_from_this();
    TWindowProcLink::TNode* top = FirstLive(FTop.get());
    if (top) CallNode(top, m);
    else CallBottom(m);
  }
  void CallNext(TWindowProcLink::TNode* from, TMessage& m);
  void Push(const std::shared_ptr<TWindowProcLink::TNode>& node);
  void Remove(TWindowProcLink::TNode* node);
  TControl* Control() const { return FControl; }

 private:
  static TWindowProcLink::TNode* FirstLive(TWindowProcLink::TNode* n);
  void CallNode(TWindowProcLink::TNode* n, TMessage& m);
  void CallBottom(TMessage& m) {
    if (FBottom) FBottom(m);
  }
  TControl* FControl;
  TWndMethod FBottom;
  std::shared_ptr<TWindowProcLink::TNode> FTop;
};

struct TChainEntry {
  std::shared_ptr<TWindowProcChain> Chain;
  void operator()(TMessage& m) const { Chain->Dispatch(m); }
};

namespace {

// The chain a control's WindowProc is now, or nullptr when it is something else.
std::shared_ptr<TWindowProcChain> CurrentChain(TControl* control) {
  const TChainEntry* entry = control->WindowProc().target<TChainEntry>();
  if (!entry || !entry->Chain || entry->Chain->Control() != control) return nullptr;
  return entry->Chain;
}

}  // namespace

}  // namespace detail

struct TWindowProcLink::TNode {
  TWndMethod Proc;
  std::shared_ptr<TNode> Next;
  std::weak_ptr<detail::TWindowProcChain> Chain;
  bool Removed = false;
};

namespace detail {

TWindowProcLink::TNode* TWindowProcChain::FirstLive(TWindowProcLink::TNode* n) {
  while (n && n->Removed) n = n->Next.get();
  return n;
}

void TWindowProcChain::CallNode(TWindowProcLink::TNode* n, TMessage& m) {
  // The node may be removed (and its owner gone) while its procedure runs;
  // a copy of the procedure and a hold on the node keep the call sound.
  TWndMethod proc = n->Proc;
  proc(m);
}

void TWindowProcChain::CallNext(TWindowProcLink::TNode* from, TMessage& m) {
  auto self = shared_from_this();
  TWindowProcLink::TNode* next = FirstLive(from->Next.get());
  if (next) CallNode(next, m);
  else CallBottom(m);
}

void TWindowProcChain::Push(const std::shared_ptr<TWindowProcLink::TNode>& node) {
  node->Next = FTop;
  node->Chain = weak_from_this();
  FTop = node;
}

void TWindowProcChain::Remove(TWindowProcLink::TNode* node) {
  node->Removed = true;
  // Splice: the link before it (or the top) now points past it; the node
  // keeps its own Next for a call that is running through it.
  if (FTop.get() == node) {
    FTop = node->Next;
  } else {
    for (TWindowProcLink::TNode* n = FTop.get(); n; n = n->Next.get()) {
      if (n->Next.get() == node) {
        n->Next = node->Next;
        break;
      }
    }
  }
  if (FTop) return;
  // The last link went: put the bottom procedure back if the control's
  // procedure is still this chain. When someone replaced it meanwhile, the
  // chain stays underneath (their saved procedure calls it) and simply passes
  // every message to the bottom.
  if (IsLiveObject(FControl) && CurrentChain(FControl).get() == this) {
    TWndMethod bottom = FBottom;
    FControl->SetWindowProc(std::move(bottom));
  }
}

}  // namespace detail

TWindowProcLink::~TWindowProcLink() { Remove(); }

bool TWindowProcLink::Pushed() const { return FNode && !FNode->Removed && !FNode->Chain.expired(); }

bool TWindowProcLink::Push(TControl* Control, TWndMethod Proc) {
  if (!Control || !Proc || Pushed()) return false;
  std::shared_ptr<detail::TWindowProcChain> chain = detail::CurrentChain(Control);
  if (!chain) {
    chain = std::make_shared<detail::TWindowProcChain>(Control, Control->WindowProc());
    Control->SetWindowProc(detail::TChainEntry{chain});
  }
  FNode = std::make_shared<TNode>();
  FNode->Proc = std::move(Proc);
  chain->Push(FNode);
  return true;
}

void TWindowProcLink::Remove() {
  // The node stays with the link, so a handler that removes its own link can
  // still pass the message it is handling on.
  if (!FNode || FNode->Removed) return;
  if (auto chain = FNode->Chain.lock()) chain->Remove(FNode.get());
  FNode->Removed = true;
}

void TWindowProcLink::CallNext(TMessage& Message) {
  if (!FNode) return;
  if (auto chain = FNode->Chain.lock()) chain->CallNext(FNode.get(), Message);
}

// ---------------------------------------------------------------------------

TQxHookWindowProc::TQxHookWindowProc(TComponent* AOwner) : TComponent(AOwner) { HookForm(); }

TQxHookWindowProc::~TQxHookWindowProc() { FOldWindowProc.Remove(); }

void TQxHookWindowProc::HookForm() {
  if (FOldWindowProc.Pushed()) return;
  if (ComponentState().Contains(csDesigning)) return;
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  if (!form) return;
  FDestForm = form;
  FOldWindowProc.Push(form, [this](TMessage& m) { NewWndProc(m); });
}

void TQxHookWindowProc::NewWndProc(TMessage& Message) { FOldWindowProc.CallNext(Message); }

}  // namespace qx
