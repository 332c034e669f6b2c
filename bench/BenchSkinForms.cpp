// Painting a skinned form: the frame (title strip with three system buttons,
// sides, border lines) and the client area of an 800 x 600 form with a label,
// and the rebuild of a blurred picture background under a colour shift.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchHeadless.h"
#include "controls/base/uQxSkinClasses.h"
#include "forms/uQxFormSkinVar.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

struct TSkinnedForm {
  std::unique_ptr<TForm> Form;
  TQxSkinForm* Skin = nullptr;

  TSkinnedForm() : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetBounds(0, 0, 800, 600);
    Form->SetBorderStyle(bsSizeable);
    Skin = new TQxSkinForm(Form.get());
    for (TSystemButtonKind kind : {bkClose, bkMaximize, bkMinimize}) {
      auto* b = new TQxSkinSystemButton(Form.get());
      b->SetKind(kind);
    }
    auto* label = new TLabel(Form.get());
    label->SetParent(Form.get());
    label->SetBounds(20, 20, 200, 20);
    label->SetCaption(u"A label on a skinned form");
    Form->Show();
    Headless().AdvanceClock(200);
  }
};

void BM_SkinFormPaint800x600(benchmark::State& state) {
  bench::FreshHeadlessSkin(1024, 768);
  TSkinnedForm f;
  HWND h = f.Form->Handle();
  for (auto _ : state) {
    SendMessage(h, WM_NCPAINT, 1, 0);
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}
BENCHMARK(BM_SkinFormPaint800x600)->Unit(benchmark::kMicrosecond);

void BM_SkinFormPictureCache800x600(benchmark::State& state) {
  bench::FreshHeadlessSkin(1024, 768);
  TSkinnedForm f;
  f.Skin->SetStyle(ssPicture);
  f.Skin->SetFillStyle(mfsBlur);
  f.Skin->SetCustomPicture(u"QxSkinButton");
  const THSBRec saved = gHSB;
  gHSB = THSBRec{30, 10, 0};
  for (auto _ : state) {
    f.Skin->ResetBkGraphic();
    benchmark::DoNotOptimize(f.Skin->BackgroundPicture());
  }
  gHSB = saved;
}
BENCHMARK(BM_SkinFormPictureCache800x600)->Unit(benchmark::kMicrosecond);

}  // namespace
