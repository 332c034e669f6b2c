// The theme component TQxSkinRes: it reads and writes the theme file
// Skin/Config.xml (the form-look settings and the colour shift gHSB) and
// broadcasts a change of its settings to every registered skinned form, which
// then follows the new look. Also the theme folder's location rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/uQxFormSkinVar.h"
#include "platform/gfx/Exception.h"
#include "platform/vcl/Classes.h"

namespace qx {

// The theme file could not be read or written, or holds values that were not
// taken (the message names the file, the line and the elements).
class EQxThemeError : public Exception {
 public:
  using Exception::Exception;
};

// The theme changed; a skin form follows its theme component's settings.
inline constexpr unsigned QX_WM_THEMECHANGED = 0x0400 + 2005;  // 3029

// --- the theme folder
// The user's theme folder, with a trailing '/': $QX_SKIN_DIR when set, else
// $XDG_CONFIG_HOME/qxskin/<program>/Skin/ (~/.config when XDG_CONFIG_HOME is
// unset or not absolute); <program> is the executable's file name.
String QxSkinUserFolder();
// The theme folder shipped beside the executable: <program folder>/Skin/.
String QxSkinProgramFolder();
// The theme file: QxSkinUserFolder() + "Config.xml".
String QxSkinConfigFileName();
// A picture of the theme's Custom/ or Default/ folder (`subFolder` without
// separators): looked for in the user's theme folder first, then beside the
// executable. Empty when neither holds a regular file of that name.
String FindQxSkinPicture(const String& subFolder, const String& fileName);
// Whether `name` may name a picture of the theme folder: a plain file name,
// without separators, not "." or "..", not empty, no control characters.
bool IsQxSkinPictureName(const String& name);

namespace detail {
class TQxThemeDocument;
}  // namespace detail

class TQxSkinRes : public TComponent {
 public:
  // Creates the settings, sets the file name and UseSkinFile, then loads the
  // file (a failure goes to the application's exception handler).
  explicit TQxSkinRes(TComponent* AOwner);
  ~TQxSkinRes() override;

  TQxFormSkinRes* Form() const { return FForm.get(); }
  // Copies the given settings' values.
  void SetForm(TQxFormSkinRes* Value);
  bool UseSkinFile() const { return FUseSkinFile; }
  void SetUseSkinFile(bool Value) { FUseSkinFile = Value; }
  TQxAboutInfo About() const { return FAboutInfo; }
  void SetAbout(TQxAboutInfo Value) { FAboutInfo = Value; }
  // The theme file this component reads and writes.
  const String& XmlFileName() const { return FXmlFileName; }
  void SetXmlFileName(const String& Value) { FXmlFileName = Value; }

  // Reads the theme file into Form and gHSB without announcing a change. A
  // missing file is no error: the default picture (if any) is applied. A file
  // that is not a theme file is kept aside as Config.xml.bad-<timestamp> and
  // nothing changes; elements that are missing or out of range keep their
  // values. Both raise EQxThemeError after everything sound was taken.
  void Load();
  // Writes Form and gHSB to the theme file atomically. Raises EQxThemeError
  // when the file cannot be written.
  void Save();
  // Design time: Save. Run time: sends QX_WM_THEMECHANGED to every registered
  // form, the last registered first, processing pending messages before each;
  // forms that went away meanwhile are skipped.
  void Apply();
  // Run time only: the initial settings and no colour shift, then one broadcast.
  void ApplyDefault();

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Load/Save from automatic paths: failures go to the application's handler.
  void LoadReporting();
  void SaveReporting();

  std::unique_ptr<TQxFormSkinRes> FForm;
  std::unique_ptr<detail::TQxThemeDocument> FXml;
  String FXmlFileName;
  bool FUseSkinFile = true;
  TQxAboutInfo FAboutInfo = aiQxSkinComponent;
};

}  // namespace qx
