// The two process-wide registries that connect skinned controls with skinned
// forms: TQxWinControlHelper, the ordered list of live skinned windowed
// controls (a change of look walks it to make every control recapture its
// background), and TQxFormSkinHelper, one entry per (form, skin form
// component) pair (parent-background capture finds a form's skin form there).
// Also the interface through which capture reads a skin form's background.
#pragma once

#include <memory>
#include <vector>

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Forms.h"

namespace qx {

// What parent-background capture needs of a skin form component. The skin
// form implements it; the registry keeps the component and capture asks it
// through this interface.
class IQxSkinFormBackground {
 public:
  virtual ~IQxSkinFormBackground() = default;
  // The background cache of the current style (colour cache with its origin
  // at the client area's top-left, picture cache with its origin at the
  // window's top-left); nullptr while there is none.
  virtual TBitmap32* SkinBackgroundPicture() = 0;
  // The current frame width (0 while maximised) and the unscaled title height.
  virtual int SkinFrameWidth() const = 0;
  virtual int SkinTitleHeight() const = 0;
  virtual TQxSkinStyle SkinStyle() const = 0;
};

// The list of live skinned windowed controls, in the order they were created.
// The list owns nothing; controls add themselves at run-time construction and
// remove themselves when destroyed.
class TQxWinControlHelper {
 public:
  TQxWinControlHelper() = default;
  ~TQxWinControlHelper() = default;
  TQxWinControlHelper(const TQxWinControlHelper&) = delete;
  TQxWinControlHelper& operator=(const TQxWinControlHelper&) = delete;

  std::vector<TWinControl*>& Items() { return FItems; }
  int Count() const { return int(FItems.size()); }
  void Add(TWinControl* AControl) { FItems.push_back(AControl); }
  // Takes out the control (every entry of it); nothing when it is not listed.
  void Remove(TWinControl* AControl);
  int IndexOf(TWinControl* AControl) const;

 private:
  std::vector<TWinControl*> FItems;
};

// One entry of the form registry; owned by the registry.
struct TFormSkinHelperDataRec {
  TCustomForm* Form = nullptr;
  // The skin form component on Form (a TQxSkinForm); capture reads it as an
  // IQxSkinFormBackground.
  TComponent* QxSkinObj = nullptr;
};
using PFormSkinHelperData = TFormSkinHelperDataRec*;

// The registry of skinned forms: one entry per (form, skin form) pair, in the
// order added. Nothing prevents two entries for the same form.
class TQxFormSkinHelper {
 public:
  TQxFormSkinHelper() = default;
  // Frees the entries still registered.
  ~TQxFormSkinHelper();
  TQxFormSkinHelper(const TQxFormSkinHelper&) = delete;
  TQxFormSkinHelper& operator=(const TQxFormSkinHelper&) = delete;

  // Appends a new entry for the pair (no duplicate check) and returns it.
  PFormSkinHelperData Add(TCustomForm* AForm, TComponent* AQxSkinForm);
  // The index of the first entry of the form, or -1.
  int IndexOf(TCustomForm* AForm) const;
  // The index of the entry of exactly this pair, or -1.
  int IndexOf(TCustomForm* AForm, TComponent* AQxSkinForm) const;
  // The first entry of the form, or nullptr.
  PFormSkinHelperData Get(TCustomForm* AForm) const;
  // Takes out and frees the entry of the pair that leaves; nothing when the
  // pair is not registered. (A skin form's destructor passes itself, so a
  // second skin form on the same form keeps its entry.)
  void Remove(TCustomForm* AForm, TComponent* AQxSkinForm);
  int Count() const { return int(FList.size()); }
  // Entry `index` in the order added.
  PFormSkinHelperData Items(int index) const;

 private:
  std::vector<std::unique_ptr<TFormSkinHelperDataRec>> FList;
};

// The single instance of each registry, created on first call and freed once
// at process exit. After that both return nullptr.
TQxFormSkinHelper* TQxFormSkinHelperObj();
TQxWinControlHelper* TQxWinControlHelperObj();

// The skin form registered for a form (its first entry) as the capture
// interface; nullptr when the form has none or the component does not offer it.
IQxSkinFormBackground* FindSkinFormBackground(TCustomForm* AForm);

}  // namespace qx
