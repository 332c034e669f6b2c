// Painting through a control's canvas: while Paint runs the canvas is locked
// and draws on the paint DC; afterwards it is unlocked and holds no DC, also
// when Paint throws.
#include <stdexcept>

#include "tests/vcl/VclTestSupport.h"

namespace qx::test {
namespace {

struct TSeen {
  int Paints = 0;
  bool HadHandle = false;
  int LockCount = 0;
  bool Throw = false;
};

template <class TBase>
class TProbe : public TBase {
 public:
  TProbe(TComponent* owner, TSeen* seen) : TBase(owner), FSeen(seen) {}
  void Paint() override {
    ++FSeen->Paints;
    FSeen->HadHandle = this->Canvas()->Handle() != nullptr;
    FSeen->LockCount = this->Canvas()->LockCount();
    if (FSeen->Throw) throw std::runtime_error("paint failed");
  }

 private:
  TSeen* FSeen;
};

class TPaintThroughCanvas : public TVclTest {};

TEST_F(TPaintThroughCanvas, TheCanvasIsLentForPaintAndTakenBackEvenWhenPaintThrows) {
  for (bool fail : {false, true}) {
    TForm* form = NewForm();
    TSeen windowed, graphic;
    windowed.Throw = graphic.Throw = fail;
    auto* w = new TProbe<TCustomControl>(form, &windowed);
    w->SetParent(form);
    w->SetBounds(10, 10, 50, 30);
    auto* g = new TProbe<TGraphicControl>(form, &graphic);
    g->SetParent(form);
    g->SetBounds(10, 60, 50, 30);
    form->Show();
    Pump();
    for (const auto& [seen, canvas] : {std::pair{&windowed, w->Canvas()}, std::pair{&graphic, g->Canvas()}}) {
      EXPECT_GE(seen->Paints, 1) << fail;
      EXPECT_TRUE(seen->HadHandle) << fail;
      EXPECT_EQ(seen->LockCount, 1) << fail;
      EXPECT_EQ(canvas->LockCount(), 0) << fail;
      EXPECT_EQ(canvas->Handle(), nullptr) << fail;
    }
    delete form;
  }
}

}  // namespace
}  // namespace qx::test
