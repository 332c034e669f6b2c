// The process-wide skin resource store, TQxSkinResManager (reached through
// TQxSkinResManagerObj): images by ID or file path, the built-in set in the
// data module's main list, file images in a run-time list, DPI-variant names,
// backups, grey copies and the design-time resource file. Every image it hands
// out is shared (TQxSkinImagePtr); ChangeCount tells holders when to fetch again.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"
#include "platform/vcl/Classes.h"
#include "platform/win/WinDef.h"
#include "resources/uQxSkinImageList.h"

namespace qx {

class TQxSkinResDM;

// A module resource that does not exist.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// (Sender, ResID, Image): the handler may replace or clear Image.
using TOnGetImageEvent = std::function<void(TObject* Sender, const String& ResID, TQxSkinImagePtr& Image)>;

enum TQxResDPIScale : uint8_t { ds100, ds150, ds200, ds300 };

// One row of the design-time editor's list.
struct TQxSkinImageNodeRec {
  String ID;
  TQxResDPIScale DPIScale = ds100;
  TQxSkinImagePtr Image;
  String Description;
};
using PQxSkinImageNode = TQxSkinImageNodeRec*;

// The suffix that marks a backup item: ResID + "_$Bak$".
inline constexpr const char16_t* QxSkinBackupSuffix = u"_$Bak$";
// The design-time resource file in the install folder.
inline constexpr const char16_t* QxSkinDesignTimeResFileName = u"QxSkinDesignTimeRes.tmp";

class TQxSkinResManager : public TPersistent {
 public:
  // Over the data module's main list (not owned), with an empty run-time list.
  TQxSkinResManager();
  ~TQxSkinResManager() override;

  // By ID or file path (see the rules in the implementation); null when none.
  TQxSkinImagePtr GetImageByName(const String& ResID, bool UseDPIImage);
  // The run-time image of a file, loaded on first use. Raises the loader's
  // EImageError for an unreadable or damaged file.
  TQxSkinImagePtr GetImageByFileName(const String& FileName);
  // First item whose ID matches (blanks and control characters trimmed, ASCII
  // case ignored), or -1.
  int IndexOfRes(const String& ResID) const;
  int IndexOfFileName_RunTime(const String& FileName) const;

  // Appends an item holding a copy of AImage; returns its index.
  int AddRes(const TBitmap32& AImage, const String& ResID, const String& Description);
  // Loads an image file; an empty ResID becomes the file name without its
  // folder and without its first extension.
  int AddRes(const String& AImageFileName, String ResID, const String& Description);
  // A bitmap resource of a module by name. The library's own resources are
  // its built-in images (Instance null or HInstance); raises EResNotFound.
  int AddRes(HINSTANCE Instance, const String& ResourceName, const String& ResID, const String& Description);
  // The item with that ID gets a new image object holding a copy of AImage;
  // -1 and no change when there is none.
  int ReplaceRes(const String& DestResID, const TBitmap32& AImage);
  // The same from an image file. The item keeps its ID and description unless
  // NewResID / NewDescription are not empty.
  int ReplaceRes(const String& DestResID, const String& AImageFileName, const String& NewResID,
                 const String& NewDescription);
  // The main-list item with that ID, else the run-time item with that key.
  void Delete(const String& ResID);

  void BackupImageByID(const String& ResID);
  void RestoreImageByID(const String& ResID, bool UseDPIImage);
  TQxSkinImagePtr MakeGrayscaleImageByID(const String& ResID, bool UseDPIImage);

  // Replaces the main list's items by those of a resource file (object text
  // of a TQxSkinImageList); without a name, the design-time resource file of
  // the install folder. A missing file is first created from the current list.
  void Refresh(const String& RunTimeResFileName = String());
  // Recreates the data module with the built-in set.
  void Reload();
  // Writes the main list as object text to the install folder's design-time
  // resource file (created exclusively; raises when it exists).
  void WriteDefaultDesignTimeRes();

  void BeginUpdate();
  void EndUpdate();

  TQxSkinImageList* ImageList() const;
  // Copies the items of `Value` into the main list.
  void SetImageList(TQxSkinImageList* Value);
  TQxSkinImageList* RunTimeImageList() const { return FRunTimeImageList.get(); }
  bool Designing() const { return FDesigning; }
  void SetDesigning(bool Value) { FDesigning = Value; }
  const TOnGetImageEvent& OnGetImage() const { return FOnGetImage; }
  void SetOnGetImage(TOnGetImageEvent Value) { FOnGetImage = std::move(Value); }

  // Grows with every change of either list (add, replace, delete, refresh,
  // reload, restore, grey). Holders of images fetch again when it moved.
  uint64_t ChangeCount() const;

 protected:
  // Called after every change of the main list; the base does nothing.
  virtual void DoImageChanged() {}
  // Index of a DPI variant of SourceResID in the main list; -1 = none.
  virtual int GetResIDByDPIScale(const String& SourceResID) { return -1; }

 private:
  friend class TQxSkinResDM;
  void Changed(bool mainList);
  int FindBackup(const String& ResID) const;

  std::unique_ptr<TQxSkinImageList> FRunTimeImageList;
  bool FDesigning = false;
  TOnGetImageEvent FOnGetImage;
  uint64_t FChangeBase = 0;  // changes of lists that were replaced, and of the manager itself
};

// The single resource manager; the first call creates it together with the
// data module QxSkinResDM (the built-in set). Both are freed once at exit.
TQxSkinResManager* TQxSkinResManagerObj();

// --- DPI names: "QxSkinButton@DPI150" is the 150 % variant of "QxSkinButton".
// The 7 characters from the first "@DPI" ("@DPI150"), or empty.
String GetDPIScaleTextFromResID(const String& ResID);
// "@DPI100" / "@DPI150" / "@DPI200" / "@DPI300" (exact case) -> the scale; else ds100.
TQxResDPIScale TextToQxResDPIScale(const String& Text);
TQxResDPIScale GetDPIScaleFromResID(const String& ResID);
// The text before the first "@DPI" (all of it when there is none).
String TrimDPIScaleText(const String& ResID);
// ds100 -> empty, ds150 -> "@DPI150", ds200 -> "@DPI200", ds300 -> "@DPI300".
String QxResDPIScaleToText(TQxResDPIScale Scale);
String IncludeDPIScaleText(const String& ResID, TQxResDPIScale Scale);
// Bytes of the image saved as a 32-bit bitmap file (what the editor shows).
int64_t GetQxSkinImageBytes(const TBitmap32* Image);
// The ID matching rule: trimmed of blanks and control characters, ASCII case ignored.
bool SameResID(const String& A, const String& B);

namespace detail {

// The high-DPI switch as the resource store sees it: AppIsHighDPIMode and
// GetDPIScaleValue (off and 1.0 in the shipped library, so IDs are never
// rewritten), unless an override is set; tests use it to reach the DPI paths.
struct TQxResDPIState {
  bool HighDPIMode = false;
  double ScaleValue = 1.0;
};
TQxResDPIState QxResDPIState();
// Null (the default) removes the override.
void SetQxResDPIOverride(const TQxResDPIState* State);

}  // namespace detail

}  // namespace qx
