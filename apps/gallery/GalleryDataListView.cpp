// The ListView block of the "data" page: a small file list in report view.
#include "GalleryDataPage.h"
#include "platform/vcl/ComCtrls.h"

namespace qx::gallery {

// Builds a report-style list view with three columns and six fixed rows at (14, Y), 150 pixels
// high, and returns the Y just below it. Focus is filled only when it is still null, so an earlier
// block's focus control is kept.
int AddListViewBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus) {
  auto* view = new TListView(Owner);
  view->SetParent(Column);
  view->SetBounds(14, Y, Width, 150);
  view->SetViewStyle(vsReport);
  view->SetRowSelect(true);
  view->SetHideSelection(false);
  struct TColumnDef {
    const char16_t* Caption;
    int Width;
    TAlignment Alignment;
  };
  // Size is right-justified so the sizes line up. The column widths add up to 252 pixels whatever
  // Width is.
  const TColumnDef columns[] = {{u"Name", 112, taLeftJustify}, {u"Size", 56, taRightJustify}, {u"Type", 84, taLeftJustify}};
  for (const TColumnDef& c : columns) {
    TListColumn* column = view->Columns()->Add();
    column->SetCaption(c.Caption);
    column->SetWidth(c.Width);
    column->SetAlignment(c.Alignment);
  }
  struct TRow {
    const char16_t* Name;
    const char16_t* Size;
    const char16_t* Type;
  };
  const TRow rows[] = {{u"Annual report.docx", u"48 KB", u"Document"}, {u"Budget 2026.xlsx", u"112 KB", u"Spreadsheet"},
                       {u"Holiday photo.jpg", u"2.4 MB", u"Picture"},   {u"notes.txt", u"3 KB", u"Text"},
                       {u"Presentation.pptx", u"5.1 MB", u"Slides"},    {u"setup.sh", u"1 KB", u"Script"}};
  {
    // The rows are added inside their own braces, so the update scope ends as soon as all six rows
    // are in.
    TUpdateScope update(view->Items());
    for (const TRow& r : rows) {
      TListItem* item = view->Items()->Add();
      item->SetCaption(r.Name);
      // Sub-items follow the column order: the first goes under Size, the second under Type.
      item->SubItems()->Add(r.Size);
      item->SubItems()->Add(r.Type);
    }
  }
  // Index 1 selects the second row. HideSelection was turned off above, so the row stays marked
  // without focus.
  view->SetItemIndex(1);
  if (!Focus) Focus = view;
  return Y + view->Height();
}

}  // namespace qx::gallery
