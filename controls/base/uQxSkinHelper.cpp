// The registries of skinned controls and skinned forms.
#include "controls/base/uQxSkinHelper.h"

#include <algorithm>

namespace qx {

namespace {

// The single instances live on the heap and are freed by one object with
// static storage, built before main and so destroyed after everything that
// was created later (forms and controls freed at exit still find the lists).
// The flag is trivially destructible: it stays readable during the whole exit.
TQxFormSkinHelper* gFormSkinHelper = nullptr;
TQxWinControlHelper* gWinControlHelper = nullptr;
bool gRegistriesFreed = false;

struct TRegistriesFinaliser {
  ~TRegistriesFinaliser() {
    gRegistriesFreed = true;
    delete gFormSkinHelper;
    gFormSkinHelper = nullptr;
    delete gWinControlHelper;
    gWinControlHelper = nullptr;
  }
};
TRegistriesFinaliser gFinaliser;

}  // namespace

// --- TQxWinControlHelper

void TQxWinControlHelper::Remove(TWinControl* AControl) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), AControl), FItems.end());
}

int TQxWinControlHelper::IndexOf(TWinControl* AControl) const {
  auto it = std::find(FItems.begin(), FItems.end(), AControl);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// --- TQxFormSkinHelper

TQxFormSkinHelper::~TQxFormSkinHelper() = default;

PFormSkinHelperData TQxFormSkinHelper::Add(TCustomForm* AForm, TComponent* AQxSkinForm) {
  auto entry = std::make_unique<TFormSkinHelperDataRec>();
  entry->Form = AForm;
  entry->QxSkinObj = AQxSkinForm;
  FList.push_back(std::move(entry));
  return FList.back().get();
}

int TQxFormSkinHelper::IndexOf(TCustomForm* AForm) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->Form == AForm) return int(i);
  return -1;
}

int TQxFormSkinHelper::IndexOf(TCustomForm* AForm, TComponent* AQxSkinForm) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->Form == AForm && FList[i]->QxSkinObj == AQxSkinForm) return int(i);
  return -1;
}

PFormSkinHelperData TQxFormSkinHelper::Get(TCustomForm* AForm) const {
  const int i = IndexOf(AForm);
  return i < 0 ? nullptr : FList[size_t(i)].get();
}

void TQxFormSkinHelper::Remove(TCustomForm* AForm, TComponent* AQxSkinForm) {
  const int i = IndexOf(AForm, AQxSkinForm);
  if (i >= 0) FList.erase(FList.begin() + i);
}

PFormSkinHelperData TQxFormSkinHelper::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FList[size_t(index)].get();
}

// --- accessors

TQxFormSkinHelper* TQxFormSkinHelperObj() {
  if (gRegistriesFreed) return nullptr;
  if (!gFormSkinHelper) gFormSkinHelper = new TQxFormSkinHelper();
  return gFormSkinHelper;
}

TQxWinControlHelper* TQxWinControlHelperObj() {
  if (gRegistriesFreed) return nullptr;
  if (!gWinControlHelper) gWinControlHelper = new TQxWinControlHelper();
  return gWinControlHelper;
}

IQxSkinFormBackground* FindSkinFormBackground(TCustomForm* AForm) {
  if (!AForm || gRegistriesFreed || !gFormSkinHelper) return nullptr;
  PFormSkinHelperData entry = gFormSkinHelper->Get(AForm);
  if (!entry || !entry->QxSkinObj) return nullptr;
  return dynamic_cast<IQxSkinFormBackground*>(entry->QxSkinObj);
}

}  // namespace qx
