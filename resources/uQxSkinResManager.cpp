// The resource manager: lookups, file images, changes of the main list,
// backups and grey copies, resource files, and the process-wide instance.
#include "resources/uQxSkinResManager.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/vcl/SysUtils.h"
#include "resources/uGR32_PNG.h"
#include "resources/uQxResourcesReg.h"
#include "resources/uQxSkinInstallPath.h"
#include "resources/uQxSkinResDM.h"

namespace qx {

namespace {

// Any character at or below the space counts, so control characters such as tab and newline are
// trimmed too.
bool IsBlank(char16_t c) { return c <= u' '; }

// Only ASCII letters are folded; every other character must match exactly.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// A regular file: an ID that names a directory, a pipe or a device is no image file.
bool RegularFileExists(const String& path) {
  if (path.empty()) return false;
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as one.
  return ::stat(ToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The platform's path combination: a relative path is resolved against the
// folder, "." and ".." parts are folded; an absolute path stays as it is.
String PathCombine(const String& folder, const String& path) {
  std::filesystem::path p(ToUtf8(path));
  if (p.is_absolute()) return path;
  // The folding is purely lexical: ".." removes the part before it without asking the file system.
  return FromUtf8((std::filesystem::path(ToUtf8(folder)) / p).lexically_normal().string());
}

// Loads an image file the way the store does: a ".png" file through the PNG
// loader, blended when it carries any transparency, opaque otherwise; other
// files through the picture loader with the default draw mode.
TQxSkinImagePtr LoadImageFile(const String& FileName) {
  // Each call creates a new image object, so an image already handed out is never overwritten by a
  // later load.
  auto image = std::make_shared<TQxSkinImage>();
  if (UpperCase(ExtractFileExt(FileName)) == u".PNG") {
    bool alphaUsed = false;
    LoadPNGintoBitmap32(*image, FileName, alphaUsed);
    image->SetDrawMode(alphaUsed ? dmBlend : dmOpaque);
  } else {
    LoadImage(FileName, *image);
  }
  return image;
}

void MakeGrayscale(TBitmap32& image) {
  TColor32* bits = image.Bits();
  const size_t n = size_t(image.Width()) * size_t(image.Height());
  // Each pixel becomes grey at its own intensity and keeps its alpha; Changed then marks the
  // bitmap as modified.
  for (size_t i = 0; i < n; ++i) bits[i] = Gray32(Intensity(bits[i]), AlphaComponent(bits[i]));
  image.Changed();
}

std::optional<detail::TQxResDPIState>& DPIOverride() {
  // Function-local static: it is empty until SetQxResDPIOverride sets it.
  static std::optional<detail::TQxResDPIState> state;
  return state;
}

// The data module and the manager, freed once at exit (manager first). Built
// inside this object's construction, the registries and the live-object table
// they use are constructed before it and so outlive it.
struct TResStore {
  TResStore() {
    RegisterResourceClasses();
    DM = std::make_unique<TQxSkinResDM>(nullptr);
    DM->SetName(u"QxSkinResDM");
    // gStore is set only after DM exists. The manager comes last because it reaches the main list
    // through the data module.
    gStore = this;
    Manager = std::make_unique<TQxSkinResManager>();
  }
  ~TResStore() {
    // The manager is freed before DM because it refers to the main list; between the two resets
    // QxSkinResDM yields null, since DM is already empty.
    Manager.reset();
    DM.reset();
    gStore = nullptr;
  }
  std::unique_ptr<TQxSkinResDM> DM;
  std::unique_ptr<TQxSkinResManager> Manager;
  static inline TResStore* gStore = nullptr;
};

TResStore& Store() {
  // Built on the first call and destroyed once at exit; the C++ static-local rules make the
  // construction run only once.
  static TResStore store;
  return store;
}

}  // namespace

// --- free routines

bool SameResID(const String& A, const String& B) {
  // Both strings are narrowed by index, without copies. Example: " abc\t" narrows to "abc", which
  // then matches "ABC".
  size_t a0 = 0, a1 = A.size(), b0 = 0, b1 = B.size();
  while (a0 < a1 && IsBlank(A[a0])) ++a0;
  while (a1 > a0 && IsBlank(A[a1 - 1])) --a1;
  while (b0 < b1 && IsBlank(B[b0])) ++b0;
  while (b1 > b0 && IsBlank(B[b1 - 1])) --b1;
  if (a1 - a0 != b1 - b0) return false;
  for (size_t i = 0; i < a1 - a0; ++i)
    if (AsciiUpper(A[a0 + i]) != AsciiUpper(B[b0 + i])) return false;
  return true;
}

String GetDPIScaleTextFromResID(const String& ResID) {
  // Takes up to 7 characters from the first "@DPI". Example: "Btn@DPI15" gives "@DPI15", which
  // maps to ds100; text after a full variant is dropped.
  const size_t at = ResID.find(u"@DPI");
  return at == String::npos ? String() : ResID.substr(at, 7);
}

TQxResDPIScale TextToQxResDPIScale(const String& Text) {
  if (Text == u"@DPI150") return ds150;
  if (Text == u"@DPI200") return ds200;
  if (Text == u"@DPI300") return ds300;
  // "@DPI100" and any unknown text end here.
  return ds100;
}

TQxResDPIScale GetDPIScaleFromResID(const String& ResID) {
  return TextToQxResDPIScale(GetDPIScaleTextFromResID(ResID));
}

String TrimDPIScaleText(const String& ResID) {
  const size_t at = ResID.find(u"@DPI");
  // Everything after the marker goes too: "Btn@DPI150x" gives "Btn".
  return at == String::npos ? ResID : ResID.substr(0, at);
}

String QxResDPIScaleToText(TQxResDPIScale Scale) {
  switch (Scale) {
    case ds150: return u"@DPI150";
    case ds200: return u"@DPI200";
    case ds300: return u"@DPI300";
    default: return String();
  }
}

String IncludeDPIScaleText(const String& ResID, TQxResDPIScale Scale) {
  // Any existing variant is replaced: "Btn@DPI200" with ds150 gives "Btn@DPI150", and with ds100
  // just "Btn".
  return TrimDPIScaleText(ResID) + QxResDPIScaleToText(Scale);
}

int64_t GetQxSkinImageBytes(const TBitmap32* Image) {
  // A null image counts as zero bytes.
  return Image ? int64_t(BmpFileSize(*Image, 32)) : 0;
}

namespace detail {

TQxResDPIState QxResDPIState() {
  // A set override wins over the platform values, including its HighDPIMode flag.
  if (DPIOverride()) return *DPIOverride();
  return {AppIsHighDPIMode(), GetDPIScaleValue()};
}

void SetQxResDPIOverride(const TQxResDPIState* State) {
  if (State)
    DPIOverride() = *State;
  else
    DPIOverride().reset();
}

}  // namespace detail

// The first call builds the whole store, the data module included.
TQxSkinResManager* TQxSkinResManagerObj() { return Store().Manager.get(); }

// Unlike TQxSkinResManagerObj this never builds the store, so it stays null until the manager is
// first reached.
TQxSkinResDM* QxSkinResDM() { return TResStore::gStore ? TResStore::gStore->DM.get() : nullptr; }

// --- TQxSkinResManager

TQxSkinResManager::TQxSkinResManager() : FRunTimeImageList(std::make_unique<TQxSkinImageList>(nullptr)) {}

TQxSkinResManager::~TQxSkinResManager() = default;

// Looked up through the live data module on each call, so after Reload it follows the new main
// list; null while there is no module.
TQxSkinImageList* TQxSkinResManager::ImageList() const {
  TQxSkinResDM* dm = QxSkinResDM();
  return dm ? dm->QxSkinImageListMain() : nullptr;
}

void TQxSkinResManager::SetImageList(TQxSkinImageList* Value) {
  TQxSkinImageList* list = ImageList();
  // A null source, a missing main list or the main list itself leaves everything as it is and
  // counts no change.
  if (!Value || !list || Value == list) return;
  list->SetBitmaps(Value->Bitmaps());
  Changed(true);
}

uint64_t TQxSkinResManager::ChangeCount() const {
  const TQxSkinImageList* list = ImageList();
  // The sum only grows, because Reload adds the dropped list's counter to FChangeBase first.
  // Example: base 4, main 10 and run-time 2 give 16.
  return FChangeBase + (list ? list->ChangeCount() : 0) + FRunTimeImageList->ChangeCount();
}

void TQxSkinResManager::Changed(bool mainList) {
  // Counts a step of the manager's own on top of the list's counter; only main-list changes reach
  // DoImageChanged.
  ++FChangeBase;
  if (mainList) DoImageChanged();
}

int TQxSkinResManager::IndexOfRes(const String& ResID) const {
  const TQxSkinImageList* list = ImageList();
  if (!list) return -1;
  const int n = list->Count();
  // Linear scan; when IDs repeat, the first item wins.
  for (int i = 0; i < n; ++i)
    if (SameResID(list->Bitmaps()->Items(i)->ResID(), ResID)) return i;
  return -1;
}

// File keys are file names: compared exactly, as the file system does.
int TQxSkinResManager::IndexOfFileName_RunTime(const String& FileName) const {
  const int n = FRunTimeImageList->Count();
  // Exact, case-sensitive comparison, unlike SameResID on the main list.
  for (int i = 0; i < n; ++i)
    if (FRunTimeImageList->Bitmaps()->Items(i)->ResID() == FileName) return i;
  return -1;
}

TQxSkinImagePtr TQxSkinResManager::GetImageByName(const String& ResID, bool UseDPIImage) {
  // A blank ID returns null before the OnGetImage handler is called.
  if (Trim(ResID).empty()) return nullptr;
  TQxSkinImagePtr result;
  // An existing file path wins over any ID, resolved as stat resolves it, so relative paths use
  // the working folder.
  if (RegularFileExists(ResID)) result = GetImageByFileName(ResID);
  if (!result) {
    int index = -1;
    // DPI variants are sought only in high-DPI mode and when asked for; the base class finds none,
    // so the plain ID is used next.
    if (detail::QxResDPIState().HighDPIMode && UseDPIImage) index = GetResIDByDPIScale(ResID);
    if (index < 0) index = IndexOfRes(ResID);
    if (index >= 0) result = ImageList()->Bitmap(index);
  }
  if (!result) {
    // Last resort: the ID taken as a path relative to the program folder.
    const String path = PathCombine(ProgramFolder(), ResID);
    if (RegularFileExists(path)) result = GetImageByFileName(path);
  }
  // The handler sees every non-blank request, misses included, and may supply, replace or clear
  // the image.
  if (FOnGetImage) FOnGetImage(this, ResID, result);
  return result;
}

TQxSkinImagePtr TQxSkinResManager::GetImageByFileName(const String& FileName) {
  String key = FileName;
  const detail::TQxResDPIState dpi = detail::QxResDPIState();
  // Only high-DPI mode above 1.0 rewrites the cache key; the file is still loaded from FileName.
  // Example: 1.25 rounds to 125 and gives "@DPI150", and 2.5 gives "@DPI200".
  if (dpi.HighDPIMode && dpi.ScaleValue > 1.0) {
    const long percent = std::lround(dpi.ScaleValue * 100);
    key = TrimDPIScaleText(FileName) + (percent >= 300 ? u"@DPI300" : percent >= 200 ? u"@DPI200" : u"@DPI150");
  }
  int index = IndexOfFileName_RunTime(key);
  if (index < 0) {
    // The loader raises before any item is added, so a bad file leaves no empty entry.
    TQxSkinImagePtr image = LoadImageFile(FileName);
    TQxSkinBitmapItem* item = FRunTimeImageList->Bitmaps()->Add();
    item->SetResID(key);
    item->SetBitmapPtr(std::move(image));
    index = item->Index();
  }
  TQxSkinBitmapItem* item = FRunTimeImageList->Bitmaps()->Items(index);
  // Later calls with the same key return this same object; the handler is given the key, not
  // FileName.
  TQxSkinImagePtr result = item->Bitmap();
  if (FOnGetImage) FOnGetImage(this, item->ResID(), result);
  return result;
}

int TQxSkinResManager::AddRes(const TBitmap32& AImage, const String& ResID, const String& Description) {
  TQxSkinImageList* list = ImageList();
  if (!list) throw EInvalidOperation(u"QxSkinResDM is not assigned");
  // Duplicate IDs are not checked; lookups by ID find the earliest item.
  TQxSkinBitmapItem* item = list->Bitmaps()->Add();
  item->SetResID(ResID);
  item->SetDescription(Description);
  item->SetBitmap(AImage);
  Changed(true);
  return item->Index();
}

int TQxSkinResManager::AddRes(const String& AImageFileName, String ResID, const String& Description) {
  TQxSkinImagePtr image = LoadImageFile(AImageFileName);
  // Example: "btn.png" becomes "btn"; a name without an extension stays whole.
  if (ResID.empty()) {
    const String name = ExtractFileName(AImageFileName);
    const String ext = ExtractFileExt(name);
    ResID = name;
    if (!ext.empty()) ResID.erase(name.find(ext), ext.size());
  }
  TQxSkinImageList* list = ImageList();
  if (!list) throw EInvalidOperation(u"QxSkinResDM is not assigned");
  TQxSkinBitmapItem* item = list->Bitmaps()->Add();
  item->SetResID(ResID);
  item->SetDescription(Description);
  item->SetBitmapPtr(std::move(image));
  Changed(true);
  return item->Index();
}

int TQxSkinResManager::AddRes(HINSTANCE Instance, const String& ResourceName, const String& ResID,
                              const String& Description) {
  for (const detail::TQxBuiltinImage& res : detail::QxBuiltinImages()) {
    // Entries are matched against the built-in table's IDs with case ignored; the first match is
    // used.
    if (!SameText(res.ID, ResourceName)) continue;
    auto image = std::make_shared<TQxSkinImage>();
    // Unlike the data module's fill, no size check is made here and no draw mode or resampler is
    // set.
    LoadPNGintoBitmap32(*image, std::vector<uint8_t>(res.Png, res.Png + res.PngSize));
    TQxSkinImageList* list = ImageList();
    if (!list) throw EInvalidOperation(u"QxSkinResDM is not assigned");
    TQxSkinBitmapItem* item = list->Bitmaps()->Add();
    item->SetResID(ResID);
    item->SetDescription(Description);
    item->SetBitmapPtr(std::move(image));
    Changed(true);
    return item->Index();
  }
  // Reached only when no table entry matches.
  throw EResNotFound(u"Resource " + ResourceName + u" not found");
}

int TQxSkinResManager::ReplaceRes(const String& DestResID, const TBitmap32& AImage) {
  // The ID is looked up first, so an unknown ID changes nothing.
  const int index = IndexOfRes(DestResID);
  if (index < 0) return -1;
  // SetBitmap gives the item a new image object, so holders of the old one keep the old pixels.
  ImageList()->SetBitmap(index, AImage);
  Changed(true);
  return index;
}

int TQxSkinResManager::ReplaceRes(const String& DestResID, const String& AImageFileName, const String& NewResID,
                                  const String& NewDescription) {
  const int index = IndexOfRes(DestResID);
  if (index < 0) return -1;
  // The file is loaded only once the ID is found; a load failure raises with the item unchanged.
  TQxSkinImagePtr image = LoadImageFile(AImageFileName);
  TQxSkinBitmapItem* item = ImageList()->Bitmaps()->Items(index);
  item->SetBitmapPtr(std::move(image));
  // A new ID that is blank after trimming keeps the old ID, and an empty description keeps the old
  // description.
  if (!Trim(NewResID).empty()) item->SetResID(NewResID);
  if (!NewDescription.empty()) item->SetDescription(NewDescription);
  Changed(true);
  return index;
}

void TQxSkinResManager::Delete(const String& ResID) {
  const int index = IndexOfRes(ResID);
  // Main-list IDs come first; the run-time list is searched only when none matches, and there by
  // exact key.
  if (index >= 0) {
    ImageList()->Bitmaps()->Delete(index);
    Changed(true);
    return;
  }
  const int runTime = IndexOfFileName_RunTime(ResID);
  if (runTime >= 0) {
    FRunTimeImageList->Bitmaps()->Delete(runTime);
    // Run-time deletions are counted but do not call DoImageChanged.
    Changed(false);
  }
}

// Example: "Btn" looks for "Btn_$Bak$", under the same trimmed, case-ignoring rule.
int TQxSkinResManager::FindBackup(const String& ResID) const { return IndexOfRes(ResID + QxSkinBackupSuffix); }

void TQxSkinResManager::BackupImageByID(const String& ResID) {
  // Taken without DPI variants; a missing image yields an empty backup.
  TQxSkinImagePtr image = GetImageByName(ResID, false);
  const TQxSkinImage empty;
  const TBitmap32& source = image ? *image : empty;
  const int backup = FindBackup(ResID);
  if (backup >= 0)
    ImageList()->SetBitmap(backup, source);
  else
    AddRes(source, ResID + QxSkinBackupSuffix, String());
  Changed(true);
}

void TQxSkinResManager::RestoreImageByID(const String& ResID, bool UseDPIImage) {
  TQxSkinImagePtr image = GetImageByName(ResID, UseDPIImage);
  const int backup = FindBackup(ResID);
  // Nothing happens unless both a current image and a backup exist.
  if (!image || backup < 0) return;
  const TQxSkinImagePtr saved = ImageList()->Bitmap(backup);
  // ReplaceRes gives a matching main-list item a new copy of the backup, and returns -1 when no
  // main item has that ID.
  ReplaceRes(ResID, *saved);
  // Also the image handed out before, which matters when it came from a file.
  if (image != saved) image->Assign(*saved);
  Changed(true);
}

TQxSkinImagePtr TQxSkinResManager::MakeGrayscaleImageByID(const String& ResID, bool UseDPIImage) {
  TQxSkinImagePtr image = GetImageByName(ResID, UseDPIImage);
  if (!image) return nullptr;
  const int backup = FindBackup(ResID);
  if (backup < 0) {
    // The first greying backs up the colour image before changing it.
    BackupImageByID(ResID);
  } else {
    // Greying always starts from the colour image, so it never compounds.
    const TQxSkinImagePtr saved = ImageList()->Bitmap(backup);
    if (saved != image) image->Assign(*saved);
  }
  // Greyed in place: every holder of this shared object sees the grey pixels.
  MakeGrayscale(*image);
  Changed(true);
  return image;
}

void TQxSkinResManager::Refresh(const String& RunTimeResFileName) {
  const String fileName = RunTimeResFileName.empty() ? GetQxSkinInstallPath() + QxSkinDesignTimeResFileName
                                                      : RunTimeResFileName;
  TQxSkinImageList* list = ImageList();
  if (!RegularFileExists(fileName) && list) {
    try {
      // Exclusive creation, so an existing file is never overwritten.
      SaveImageListToFile(fileName, list, true);
    } catch (const EStreamError&) {
      // Another writer may have been quicker; the check below decides.
    }
  }
  if (!RegularFileExists(fileName)) throw EFOpenError(u"Not found QxSkinDesignTimeRes.tmp file!");
  if (!list) throw EInvalidOperation(u"QxSkinResDM is not assigned");
  // A failed read leaves the list as it was and raises before the change is counted.
  LoadImageListFromFile(fileName, list);
  Changed(true);
}

void TQxSkinResManager::Reload() {
  TResStore& store = Store();
  // The dropped list's counter is folded in first, so ChangeCount keeps growing.
  if (store.DM) FChangeBase += store.DM->QxSkinImageListMain()->ChangeCount();
  // Destroying the old module frees its main list, but images already handed out live on through
  // their shared pointers. Until the new module is stored, QxSkinResDM yields null.
  store.DM.reset();
  // The new module fills itself with the built-in set, so items added or replaced earlier are
  // gone.
  store.DM = std::make_unique<TQxSkinResDM>(nullptr);
  store.DM->SetName(u"QxSkinResDM");
  Changed(true);
}

void TQxSkinResManager::WriteDefaultDesignTimeRes() {
  TQxSkinImageList* list = ImageList();
  if (!list) throw EInvalidOperation(u"QxSkinResDM is not assigned");
  SaveImageListToFile(GetQxSkinInstallPath() + QxSkinDesignTimeResFileName, list, true);
}

void TQxSkinResManager::BeginUpdate() {
  // Without a data module, both BeginUpdate and EndUpdate do nothing.
  if (TQxSkinImageList* list = ImageList()) list->Bitmaps()->BeginUpdate();
}

void TQxSkinResManager::EndUpdate() {
  if (TQxSkinImageList* list = ImageList()) list->Bitmaps()->EndUpdate();
}

}  // namespace qx
