// The gallery's main form: a top bar with the page buttons and one page per
// control family, each showing its controls in their states on a plain, a
// gradient and a picture background. Named controls (the page buttons
// "TabButtons" ..., "ProbeButton", "ProbeCheck") let tests find them.
#pragma once

#include <functional>
#include <vector>

#include "controls/base/uQxSkinPanel.h"
#include "controls/buttons/uQxSkinButton.h"
#include "forms/uQxSkinForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "popups/uQxSkinMenu.h"

namespace qx::gallery {

inline constexpr int kClientWidth = 912;
inline constexpr int kClientHeight = 480;
inline constexpr int kTopBarHeight = 52;

// The three backgrounds every page shows its controls on.
enum TBackdrop { bdPlain, bdGradient, bdPicture };

// What a page builder hands back: the control that takes the focus when the
// page shows (may be null), and animations to settle before a screenshot.
struct TPageContent {
  TWinControl* Focus = nullptr;
};

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner);

  // "buttons", "tools", "toggles", "panels", "labels", "msgbox", "forms", "data", "menus".
  std::vector<String> PageNames() const;
  // Shows the page of that name; false for an unknown name.
  bool ShowPage(const String& Name);
  const String& CurrentPage() const { return FCurrent; }
  // Lines "NAME x y w h" (form client coordinates) of every named control and
  // of the title-bar menu's items ("TitleMenuPages", "TitleMenuWindow", "TitleMenuHelp").
  std::vector<std::string> Probes();
  // Called with the page's name each time a page is shown.
  std::function<void(const String&)> OnPageShown;

 private:
  struct TPage {
    String Name;
    TQxSkinPanel* Panel = nullptr;
    TQxSkinButton* Tab = nullptr;
    // Its item in the title-bar menu "Pages".
    TMenuItem* MenuItem = nullptr;
    TPageContent Content;
  };
  void AddPage(const String& Name, const String& Title, TPageContent (*Build)(TComponent*, TWinControl*, TBackdrop));
  void LayoutTabs();
  // The title-bar main menu: "Pages" (one item per page) and "Help".
  void MakeTitleMenu();
  // Checks the shown page's item, in the menu and in the title bar's copy of it.
  void CheckPageItem(int Index);

  TQxSkinForm* FSkin = nullptr;
  TQxSkinPanel* FTopBar = nullptr;
  TQxSkinLabel* FTitle = nullptr;
  TQxSkinLabel* FHint = nullptr;
  TQxSkinMenu* FMenuSkin = nullptr;
  TMainMenu* FTitleMenu = nullptr;
  TMenuItem* FPagesMenu = nullptr;
  std::vector<TPage> FPages;
  String FCurrent;
};

// Page builders: each fills one column (a backdrop panel) of its page.
TPageContent BuildButtonsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);
TPageContent BuildToolsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);
TPageContent BuildTogglesColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);
TPageContent BuildPanelsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);
TPageContent BuildLabelsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);

// Shared helpers of the builders.
TColor Rgb(uint8_t R, uint8_t G, uint8_t B);
// A small grey heading at (14, Y) of the column.
void Section(TComponent* Owner, TWinControl* Parent, int Y, const String& Text);
// An auto-sized label at (X, Y) in the gallery's text colour (Size 0: the form's size).
TQxSkinLabel* AddLabel(TComponent* Owner, TWinControl* Parent, int X, int Y, const String& Caption, int Size = 0,
                       TFontStyles Style = 0);

}  // namespace qx::gallery
