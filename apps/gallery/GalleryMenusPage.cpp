// The menus page: popup menus drawn by the form's skinned-menu component.
#include "GalleryMenusPage.h"

#include <cstdio>
#include <filesystem>

#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxSkinMainMenu.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/HeadlessDriver.h"

namespace qx::gallery {

namespace {

// Left edge, in column pixels, of every button, note and label this page places.
constexpr int kLeft = 14;

// Small 16 x 16 pictures for the image column: a page, a folder and a disk.
TImageList* MenuImages(TComponent* Owner) {
  // Looks for a list this owner already holds under the name below and returns it, so a second
  // call gives back the first list instead of building another component with the same name.
  for (int i = 0; i < Owner->ComponentCount(); ++i)
    if (Owner->Components(i)->Name() == u"GalleryMenuImages") return static_cast<TImageList*>(Owner->Components(i));
  auto* list = new TImageList(Owner);
  list->SetName(u"GalleryMenuImages");
  list->SetWidth(16);
  list->SetHeight(16);
  // Each picture starts cleared to 0 so that only the shapes drawn on it show; the page is a white
  // sheet with a blue-grey frame.
  TBitmap32 page(16, 16);
  page.Clear(0);
  page.FillRectS(3, 1, 13, 15, Color32(255, 255, 255));
  page.FrameRectS(3, 1, 13, 15, Color32(90, 110, 140));
  // Three one-pixel text lines on the page, at y 5, 8 and 11 (the loop stops before 13), each from
  // x 5 to 11.
  for (int y = 5; y < 13; y += 3) page.FillRectS(5, y, 11, y + 1, Color32(150, 170, 200));
  // The order of Add fixes the image indices: page 0, folder 1, disk 2. FileMenu relies on these
  // for New, Open and Save.
  list->Add(page);
  TBitmap32 folder(16, 16);
  folder.Clear(0);
  // The darker tab goes in first; the body drawn next overlaps its lower row (y 5), so only the
  // top of the tab stands out.
  folder.FillRectS(1, 3, 7, 6, Color32(226, 170, 50));
  folder.FillRectS(1, 5, 15, 14, Color32(246, 198, 80));
  folder.FrameRectS(1, 5, 15, 14, Color32(180, 130, 30));
  list->Add(folder);
  TBitmap32 disk(16, 16);
  disk.Clear(0);
  disk.FillRectS(2, 2, 14, 14, Color32(70, 110, 180));
  disk.FillRectS(5, 2, 11, 7, Color32(230, 236, 244));
  disk.FillRectS(4, 9, 12, 14, Color32(40, 70, 130));
  list->Add(disk);
  return list;
}

// Makes one item owned by Owner and appends it to Parent. It returns the item so callers can chain
// a setter such as SetEnabled. The defaults Key 0 and Image -1 are what items without a shortcut
// or picture get here, and a caption of "-" gives the separator lines that ReportChoices skips.
TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const String& Caption, TShortCut Key = 0, int Image = -1) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  item->SetShortCut(Key);
  item->SetImageIndex(Image);
  Parent->Add(item);
  return item;
}

// Every chosen item writes its caption into the column's result line.
void ReportChoices(TMenuItem* Parent, TQxSkinLabel* Result) {
  // Walks the menu tree. An item with children gets no handler itself; the walk descends into it
  // instead, so "Recent files" gets nothing but its three entries do.
  for (int i = 0; i < Parent->Count(); ++i) {
    TMenuItem* item = Parent->Items(i);
    if (item->Count() > 0) {
      ReportChoices(item, Result);
      continue;
    }
    if (item->IsLine()) continue;
    // The handler reads the item from Sender, so one lambda shape serves every item; the only
    // capture is the label pointer.
    item->OnClick = [Result](TObject* Sender) {
      auto* chosen = static_cast<TMenuItem*>(Sender);
      // StripHotkey drops the accelerator mark, so "&Open..." reports "Chosen: Open...".
      String text = u"Chosen: " + StripHotkey(chosen->Caption());
      // Only AutoCheck items add a state, read from Checked as it stands when the handler runs.
      if (chosen->AutoCheck()) text += chosen->Checked() ? u" (on)" : u" (off)";
      Result->SetCaption(text);
    };
  }
}

// The only menu with an image list; items without an index passed keep -1 and show no picture.
TPopupMenu* FileMenu(TComponent* Owner) {
  auto* menu = new TPopupMenu(Owner);
  menu->SetName(u"GalleryFileMenu");
  menu->SetOwnerDraw(true);  // drawn by the form's skinned-menu component
  menu->SetImages(MenuImages(Owner));
  TMenuItem* root = menu->Items();
  Item(Owner, root, u"&New", ShortCut('N', TShiftState{ssCtrl}), 0);
  Item(Owner, root, u"&Open...", ShortCut('O', TShiftState{ssCtrl}), 1);
  Item(Owner, root, u"&Save", ShortCut('S', TShiftState{ssCtrl}), 2);
  // Disabled, so it shows the greyed look and never reaches its OnClick.
  Item(Owner, root, u"Save &as...", 0, -1)->SetEnabled(false);
  Item(Owner, root, u"-");
  // The return value becomes the parent of the next three items, which makes this the submenu.
  TMenuItem* recent = Item(Owner, root, u"&Recent files");
  Item(Owner, recent, u"report.txt");
  Item(Owner, recent, u"notes.txt");
  Item(Owner, recent, u"budget.csv");
  Item(Owner, root, u"-");
  // Default item with Alt+F4 as its shortcut text.
  Item(Owner, root, u"E&xit", ShortCut(VK_F4, TShiftState{ssAlt}))->SetDefault(true);
  return menu;
}

TPopupMenu* ViewMenu(TComponent* Owner) {
  auto* menu = new TPopupMenu(Owner);
  menu->SetName(u"GalleryViewMenu");
  menu->SetOwnerDraw(true);  // drawn by the form's skinned-menu component
  TMenuItem* root = menu->Items();
  // caption[0] is '&' in all three, so caption[1] is the first letter: Toolbar and Status bar
  // start checked, Grid lines does not.
  for (const char16_t* caption : {u"&Toolbar", u"&Status bar", u"&Grid lines"}) {
    TMenuItem* item = Item(Owner, root, caption);
    item->SetAutoCheck(true);
    item->SetChecked(caption[1] != u'G');
  }
  Item(Owner, root, u"-");
  // Radio group 1. Only "&Large icons" has 'L' at index 1 ("S&mall" has '&' there), so Large icons
  // alone starts checked.
  for (const char16_t* caption : {u"S&mall icons", u"&Large icons", u"&Details"}) {
    TMenuItem* item = Item(Owner, root, caption);
    item->SetRadioItem(true);
    // A group index different from the zoom group's 2, so checking an item in one group leaves the
    // other group's mark alone.
    item->SetGroupIndex(1);
    item->SetAutoCheck(true);
    item->SetChecked(caption[1] == u'L');
  }
  Item(Owner, root, u"-");
  TMenuItem* zoom = Item(Owner, root, u"&Zoom");
  // caption[0] is '1' only for "100 %", the one zoom item that starts checked.
  for (const char16_t* caption : {u"50 %", u"100 %", u"200 %"}) {
    TMenuItem* item = Item(Owner, zoom, caption);
    item->SetRadioItem(true);
    item->SetGroupIndex(2);
    item->SetAutoCheck(true);
    item->SetChecked(caption[0] == u'1');
  }
  // VK_F11 with no shift state is passed straight as the shortcut value; the item is disabled.
  Item(Owner, root, u"&Full screen", VK_F11)->SetEnabled(false);
  return menu;
}

TPopupMenu* EditMenu(TComponent* Owner) {
  auto* menu = new TPopupMenu(Owner);
  menu->SetName(u"GalleryEditMenu");
  menu->SetOwnerDraw(true);  // drawn by the form's skinned-menu component
  TMenuItem* root = menu->Items();
  Item(Owner, root, u"&Undo", ShortCut('Z', TShiftState{ssCtrl}))->SetEnabled(false);
  Item(Owner, root, u"&Redo", ShortCut('Y', TShiftState{ssCtrl}))->SetEnabled(false);
  Item(Owner, root, u"-");
  Item(Owner, root, u"Cu&t", ShortCut('X', TShiftState{ssCtrl}));
  Item(Owner, root, u"&Copy", ShortCut('C', TShiftState{ssCtrl}));
  Item(Owner, root, u"&Paste", ShortCut('V', TShiftState{ssCtrl}));
  Item(Owner, root, u"-");
  Item(Owner, root, u"Select &all", ShortCut('A', TShiftState{ssCtrl}));
  return menu;
}

// A 160 x 27 button at the column's left edge whose click opens Menu.
TQxSkinButton* MenuButton(TComponent* Owner, TWinControl* Column, int Y, const String& Caption, TPopupMenu* Menu) {
  auto* button = new TQxSkinButton(Owner);
  button->SetParent(Column);
  button->SetBounds(kLeft, Y, 160, 27);
  button->SetCaption(Caption);
  button->OnClick = [button, Menu](TObject*) {
    // The button's bottom-left corner in screen coordinates, so the menu drops down just below the
    // button.
    const TPoint at = button->ClientToScreen({0, button->Height()});
    Menu->Popup(at.X, at.Y);
  };
  return button;
}

// A grey explanatory line at the column's left edge.
TQxSkinLabel* Note(TComponent* Owner, TWinControl* Parent, int Y, const String& Text) {
  TQxSkinLabel* label = AddLabel(Owner, Parent, kLeft, Y, Text);
  label->Font()->SetColor(Rgb(92, 104, 120));
  return label;
}

// Copies rectangle r out of the headless driver's screen bitmap one pixel at a time, saves the
// copy as a PNG and prints the path on its own line.
void SaveScreenPart(const TRect& r, const std::string& path) {
  const TBitmap32& screen = Headless().Screen();
  TBitmap32 image(r.Width(), r.Height());
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, screen.PixelS(r.Left + x, r.Top + y));
  SavePngToFile(image, FromUtf8(path));
  std::printf("%s\n", path.c_str());
}

// The screen area of the form joined with every open menu window.
TRect FormAndMenus(TForm* Form) {
  // Starts from the form's rectangle and widens it by each popup window's rectangle, so a submenu
  // that hangs past the form's edge still fits in the shot.
  TRect r = Form->BoundsRect();
  for (HWND w : PopupMenuWindows()) {
    RECT m;
    GetWindowRect(w, &m);
    r.Left = std::min(r.Left, m.Left);
    r.Top = std::min(r.Top, m.Top);
    r.Right = std::max(r.Right, m.Right);
    r.Bottom = std::max(r.Bottom, m.Bottom);
  }
  return r;
}

}  // namespace

// Each backdrop kind builds different content. On the first two, every menu reports its choices to
// the same result line at y 330.
TPageContent BuildMenusColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  TPageContent content;
  switch (Kind) {
    case bdPlain: {
      Section(Owner, Column, 40, u"Popup menus");
      TQxSkinLabel* result = AddLabel(Owner, Column, kLeft, 330, u"Chosen: -");
      TPopupMenu* file = FileMenu(Owner);
      // Handlers are attached after FileMenu has added every item; an item added later would
      // report nothing.
      ReportChoices(file->Items(), result);
      TQxSkinButton* first = MenuButton(Owner, Column, 66, u"File menu", file);
      // MenuShots finds this button and the menu by these names through FindComponent.
      first->SetName(u"ProbeMenuButton");
      content.Focus = first;
      Note(Owner, Column, 98, u"Images, shortcuts, a disabled item,");
      Note(Owner, Column, 116, u"separators and a submenu.");
      TPopupMenu* view = ViewMenu(Owner);
      ReportChoices(view->Items(), result);
      MenuButton(Owner, Column, 150, u"View menu", view);
      Note(Owner, Column, 182, u"Check marks, a radio group and");
      Note(Owner, Column, 200, u"a submenu of radio items.");
      Note(Owner, Column, 250, u"Arrows move, Enter chooses, Esc");
      Note(Owner, Column, 268, u"closes one level at a time.");
      break;
    }
    case bdGradient: {
      Section(Owner, Column, 40, u"Shortcut texts");
      TQxSkinLabel* result = AddLabel(Owner, Column, kLeft, 330, u"Chosen: -");
      TPopupMenu* edit = EditMenu(Owner);
      ReportChoices(edit->Items(), result);
      MenuButton(Owner, Column, 66, u"Edit menu", edit);
      Note(Owner, Column, 98, u"Disabled items in grey, the");
      Note(Owner, Column, 116, u"shortcut texts right-aligned.");
      break;
    }
    case bdPicture: {
      Section(Owner, Column, 40, u"The title-bar menu");
      const char16_t* const lines[] = {
          u"The window's title strip carries a main",
          u"menu: \"Pages\", \"Window\", \"Help\". Click one;",
          u"while it is open, move the pointer to",
          u"another and it opens instead.",
          u"",
          u"Alt or F10 opens the first one, Left and",
          u"Right go to the neighbour, Alt+P, Alt+W",
          u"and Alt+H open each directly.",
          u"",
          u"\"Pages\" shows the page you pick;",
          u"\"Window > Size\" is a submenu;",
          u"\"Help > About\" opens a message box.",
      };
      // y advances 18 for every entry, blank ones included, so an empty string leaves a one-line
      // gap instead of a label.
      int y = 66;
      for (const char16_t* line : lines) {
        if (*line) AddLabel(Owner, Column, kLeft, y, line);
        y += 18;
      }
      break;
    }
  }
  return content;
}

void MenuShots(const std::string& Dir, TGalleryForm* Form) {
  // The page's first popup with its submenu open.
  Form->ShowPage(u"menus");
  Headless().ProcessMessages();
  // Either lookup yields null if the page has no such component or it has another type. The popup
  // shot is then skipped, but the title-menu shot still runs.
  auto* button = dynamic_cast<TQxSkinButton*>(Form->FindComponent(u"ProbeMenuButton"));
  auto* file = dynamic_cast<TPopupMenu*>(Form->FindComponent(u"GalleryFileMenu"));
  const std::string popupPath = (std::filesystem::path(Dir) / "menus-popup.png").string();
  if (button && file) {
    // Both callbacks are queued before Popup. Popup does not return while the menu is open, so
    // they run from inside the menu's loop. Up twice from the menu's end lands on "Recent files"
    // (the separator is skipped), and Right opens its submenu.
    Headless().OnIdle([] {
      for (UINT key : {VK_UP, VK_UP, VK_RIGHT}) Headless().KeyPress(key);
    });
    Headless().OnIdle([Form, popupPath] {
      // Moves the driver's clock on and drains messages so work timed off the key presses is done
      // before the picture is taken. EndMenu then closes the menus, which lets Popup return.
      Headless().AdvanceClock(50);
      Headless().ProcessMessages();
      SaveScreenPart(FormAndMenus(Form), popupPath);
      EndMenu();
    });
    const TPoint at = button->ClientToScreen({0, button->Height()});
    file->Popup(at.X, at.Y);
    Headless().ProcessMessages();
  }
  // The title-bar menu "Pages", opened by F10 (the hand-over timer opens it).
  const std::string titlePath = (std::filesystem::path(Dir) / "title-menu.png").string();
  // Queued before F10 for the same reason: they run while the title-bar menu's loop is idle.
  Headless().OnIdle([] { Headless().KeyPress(VK_DOWN); });
  Headless().OnIdle([Form, titlePath] {
    Headless().AdvanceClock(50);
    Headless().ProcessMessages();
    SaveScreenPart(FormAndMenus(Form), titlePath);
    EndMenu();
  });
  // The form must be in front so the F10 press is routed to it.
  SetForegroundWindow(Form->Handle());
  Headless().KeyPress(VK_F10);
  // Runs the clock past the delay that opens the menu.
  Headless().AdvanceClock(100);
  Headless().ProcessMessages();
  // Pumps messages until both queued callbacks have run. WaitMessage blocks while the queue is
  // empty instead of spinning.
  while (Headless().PendingIdleCallbacks() > 0) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    else WaitMessage();
  }
  // Leaves the form on its buttons page once both shots are saved.
  Form->ShowPage(u"buttons");
  Headless().ProcessMessages();
}

}  // namespace qx::gallery
