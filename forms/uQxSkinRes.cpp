// The theme component: the theme file, its folder, and the broadcast.
#include "forms/uQxSkinRes.h"

#include <cstdlib>

#include <sys/stat.h>

#include "controls/base/uQxSkinHelper.h"
#include "forms/uQxSkinResFile.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinUser.h"

namespace qx {

// --- the theme folder

namespace {

// Appends '/' unless the path already ends with one, so "a" becomes "a/", "a/" stays as it is, and
// an empty path becomes "/".
String WithSlash(String path) {
  if (path.empty() || path.back() != u'/') path += u'/';
  return path;
}

}  // namespace

// A non-empty QX_SKIN_DIR wins outright and is used as given, without the qxskin/<program> part.
String QxSkinUserFolder() {
  if (const char* dir = std::getenv("QX_SKIN_DIR"); dir && *dir) return WithSlash(FromUtf8(dir));
  String base;
  // XDG_CONFIG_HOME counts only when it starts with '/'. Otherwise HOME/.config is used, or
  // "./.config" when HOME is unset or empty. Example: HOME=/home/u with executable "demo" gives
  // /home/u/.config/qxskin/demo/Skin/.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = FromUtf8(xdg);
  } else {
    const char* home = std::getenv("HOME");
    base = FromUtf8(std::string(home && *home ? home : ".") + "/.config");
  }
  String program = ExtractFileName(ParamStr(0));
  // An executable name that could not be a single path component, such as an empty one, is
  // replaced by a fixed name so the folder stays under base.
  if (!IsQxSkinPictureName(program)) program = u"qxskin-program";
  return WithSlash(base) + u"qxskin/" + program + u"/Skin/";
}

String QxSkinProgramFolder() { return WithSlash(ProgramFolder()) + u"Skin/"; }

String QxSkinConfigFileName() { return QxSkinUserFolder() + u"Config.xml"; }

// Both names are checked first, so neither can carry a separator or "..". The user folder is tried
// before the program folder, and only a regular file counts.
String FindQxSkinPicture(const String& subFolder, const String& fileName) {
  if (!IsQxSkinPictureName(subFolder) || !IsQxSkinPictureName(fileName)) return String();
  for (const String& folder : {QxSkinUserFolder(), QxSkinProgramFolder()}) {
    const String path = folder + subFolder + u"/" + fileName;
    struct stat st {};
    if (::stat(ToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return String();
}

// --- the component

namespace {

const char16_t* const kDefaultPicture = u"skin_bk_leaf.jpg";

// Locks the settings for a read and unlocks them on every way out.
class TReadLock {
 public:
  // Records whether the settings were already locked before locking them. The destructor then
  // undoes only its own lock, and an enclosing lock stays in force.
  explicit TReadLock(TQxFormSkinRes& settings) : FSettings(settings), FWasLocked(settings.Locked()) {
    FSettings.Lock();
  }
  ~TReadLock() {
    if (!FWasLocked) FSettings.UnLock();
  }
  TReadLock(const TReadLock&) = delete;
  TReadLock& operator=(const TReadLock&) = delete;

 private:
  TQxFormSkinRes& FSettings;
  bool FWasLocked;
};

// A write failure at design time is shown once per process.
bool gDesignWriteFailureShown = false;

}  // namespace

// FForm and FXml are declared before FXmlFileName, so all three exist before the load below runs.
// Loaded reads the file again when UseSkinFile is on.
TQxSkinRes::TQxSkinRes(TComponent* AOwner)
    : TComponent(AOwner),
      FForm(std::make_unique<TQxFormSkinRes>(this)),
      FXml(std::make_unique<detail::TQxThemeDocument>()),
      FXmlFileName(QxSkinConfigFileName()) {
  LoadReporting();
}

TQxSkinRes::~TQxSkinRes() {
  // The settings may not call back into a component being destroyed.
  FForm->SetOnChanged(nullptr);
}

void TQxSkinRes::SetForm(TQxFormSkinRes* Value) {
  if (Value && Value != FForm.get()) FForm->Assign(Value);
}

void TQxSkinRes::Loaded() {
  TComponent::Loaded();
  // With UseSkinFile off, the settings stored with the form are written to the theme file instead
  // of being replaced by it.
  if (!FUseSkinFile) {
    SaveReporting();
    return;
  }
  LoadReporting();
  // The skin forms read with this component took the settings stored with
  // the form when their references were fixed up; reading the file announces
  // nothing, so they are told once that the file's settings are in.
  auto* form = dynamic_cast<TCustomForm*>(Owner());
  TQxFormSkinHelper* registry = TQxFormSkinHelperObj();
  // The message goes only at run time, and only to an owner form that the skin registry holds.
  if (!form || Designing() || !registry || registry->IndexOf(form) < 0) return;
  form->Perform(QX_WM_THEMECHANGED, 0, 0);
}

void TQxSkinRes::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
}

void TQxSkinRes::Load() {
  TQxFormSkinRes& form = *FForm;
  const std::string path = ToUtf8(FXmlFileName);
  detail::TQxThemeRead read = FXml->Read(path);
  if (read.Outcome == detail::TQxThemeRead::Missing) {
    // No file yet: the default picture when there is one, then one announcement.
    form.BeginUpdate();
    // The try/catch calls EndUpdate on both the normal path and the throwing path, so BeginUpdate
    // and EndUpdate stay paired.
    try {
      const String leaf = FindQxSkinPicture(u"Default", kDefaultPicture);
      if (!leaf.empty()) {
        form.SetCustomPictureName(kDefaultPicture);
        form.SetCustomPicture(leaf);
      }
    } catch (...) {
      form.EndUpdate();
      throw;
    }
    form.EndUpdate();
    return;
  }
  // Unreadable and Damaged files are reported here, before any value is touched, so the settings
  // and gHSB keep their values.
  if (read.Outcome != detail::TQxThemeRead::Read) throw EQxThemeError(read.Error);

  std::vector<std::string> problems;
  {
    // The values are set under the read lock. The block ends, releasing the lock, before the
    // collected problems are raised below.
    TReadLock lock(form);
    const detail::TQxThemeValues& v = read.Values;
    // take applies a value only when it has no problem and otherwise records the problem text, so
    // one bad element never stops the others.
    auto take = [&](const detail::TQxThemeInt& value, auto&& set) {
      if (value.Problem.empty())
        set(value.Value);
      else
        problems.push_back(value.Problem);
    };
    // The casts keep the value, because ParseQxTheme already held each element to a range that
    // fits: Style to 0..1, the rest to 32 bits or less.
    take(v.Style, [&](int64_t x) { form.SetStyle(TQxSkinStyle(x)); });
    take(v.DefaultSkinOrder, [&](int64_t x) { form.SetDefaultSkinOrder(int(x)); });
    // The picture: Custom/<FormBg>, else the default picture, else unchanged.
    if (!v.FormBgProblem.empty()) {
      problems.push_back(v.FormBgProblem);
    } else {
      const String name = FromUtf8(v.FormBg);
      // Example: FormBg "sea.jpg" with no Custom/sea.jpg in either folder falls back to
      // Default/skin_bk_leaf.jpg and that name. An empty FormBg goes straight to the default. If
      // the default is missing too, both picture fields stay unchanged.
      String picture = name.empty() ? String() : FindQxSkinPicture(u"Custom", name);
      String pictureName = name;
      if (picture.empty()) {
        picture = FindQxSkinPicture(u"Default", kDefaultPicture);
        pictureName = kDefaultPicture;
      }
      if (!picture.empty()) {
        form.SetCustomPictureName(pictureName);
        form.SetCustomPicture(picture);
      }
    }
    take(v.GradientHeight, [&](int64_t x) { form.SetGradientHeight(int(x)); });
    take(v.HitTestWidth, [&](int64_t x) { form.SetHitTestWidth(int(x)); });
    take(v.TitleHeight, [&](int64_t x) { form.SetTitleHeight(int(x)); });
    take(v.TitlerColor, [&](int64_t x) { form.SetTitlerColor(TColor(x)); });
    take(v.Color, [&](int64_t x) { form.SetColor(TColor(x)); });
    take(v.FramWidth, [&](int64_t x) { form.SetFramWidth(int(x)); });
    take(v.HSB_H, [&](int64_t x) { gHSB.H = int32_t(x); });
    take(v.HSB_S, [&](int64_t x) { gHSB.S = int32_t(x); });
    take(v.HSB_B, [&](int64_t x) { gHSB.B = int32_t(x); });
  }
  if (!problems.empty()) {
    std::string text = "The theme file " + path + " has values that were not taken (the previous ones stay): ";
    for (size_t i = 0; i < problems.size(); ++i) text += (i ? "; " : "") + problems[i];
    throw EQxThemeError(text);
  }
}

void TQxSkinRes::Save() {
  const TQxFormSkinRes& form = *FForm;
  detail::TQxThemeValues v;
  v.Style.Value = int(form.Style());
  v.FormBg = ToUtf8(form.CustomPictureName());
  v.DefaultSkinOrder.Value = form.DefaultSkinOrder();
  v.HitTestWidth.Value = form.HitTestWidth();
  v.GradientHeight.Value = form.GradientHeight();
  v.TitleHeight.Value = form.TitleHeight();
  v.TitlerColor.Value = form.TitlerColor();
  v.Color.Value = form.Color();
  v.FramWidth.Value = form.FramWidth();
  v.HSB_H.Value = gHSB.H;
  v.HSB_S.Value = gHSB.S;
  v.HSB_B.Value = gHSB.B;
  // The Problem fields stay empty. A write failure is raised as EQxThemeError, and Save lets it
  // through.
  FXml->Write(ToUtf8(FXmlFileName), v);
}

void TQxSkinRes::Apply() {
  // At design time Apply only stores the settings in the file and sends nothing.
  if (Designing()) {
    SaveReporting();
    return;
  }
  TQxFormSkinHelper* registry = TQxFormSkinHelperObj();
  if (!registry) return;
  // Messages run between the forms, so a form (or its skin form) may go away,
  // or the registry change, before its turn: walk a snapshot and send only to
  // entries that are still registered with a live form.
  std::vector<TFormSkinHelperDataRec> snapshot;
  // Copies the entries, last index first, so later registry changes neither shift the walk nor
  // leave it holding pointers into the registry.
  for (int i = registry->Count() - 1; i >= 0; --i) snapshot.push_back(*registry->Items(i));
  for (const TFormSkinHelperDataRec& entry : snapshot) {
    Application->ProcessMessages();
    registry = TQxFormSkinHelperObj();
    // The registry is fetched again on each turn because it may have gone away. The entry must
    // still be registered with the same form and skin object.
    if (!registry || registry->IndexOf(entry.Form, entry.QxSkinObj) < 0) continue;
    if (!IsLiveObject(static_cast<TObject*>(entry.Form))) continue;
    if (entry.Form->IsDestroying() || !entry.Form->HandleAllocated()) continue;
    SendMessage(entry.Form->Handle(), QX_WM_THEMECHANGED, 0, 0);
  }
}

void TQxSkinRes::ApplyDefault() {
  if (Designing()) return;
  TQxFormSkinRes& form = *FForm;
  form.BeginUpdate();
  try {
    form.SetStyle(ssColor);
    form.SetDefaultSkinOrder(0);
    form.SetCustomPicture(String());
    form.SetHitTestWidth(5);
    form.SetTitleHeight(27);
    form.SetGradientHeight(168);
    form.SetTitlerColor(16761926);
    form.SetColor(15920353);
    form.SetFramWidth(2);
    gHSB = THSBRec();
  } catch (...) {
    form.EndUpdate();
    throw;
  }
  form.EndUpdate();
}

// Used by the constructor and Loaded. Failures derived from std::exception go to
// Application->HandleException instead of propagating.
void TQxSkinRes::LoadReporting() {
  try {
    Load();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

void TQxSkinRes::SaveReporting() {
  try {
    Save();
  } catch (const std::exception& e) {
    // At run time every failure reaches the application's handler. At design time only the first
    // failure in the process shows the notice; later ones are silent.
    if (!Designing()) {
      Application->HandleException(e);
      return;
    }
    if (gDesignWriteFailureShown) return;
    gDesignWriteFailureShown = true;
    detail::ShowThemeDesignWriteFailure(e);
  }
}

}  // namespace qx
