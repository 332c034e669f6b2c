// TScreen and TMonitor: the monitors and work areas of the window system, the
// list of forms, the active form and the cursors.
#include <algorithm>

#include "platform/vcl/Forms.h"

namespace qx {

namespace {
// Holds the one shared TScreen pointer in a function-local static; it stays null until the first
// access through TScreenRef.
TScreen*& ScreenInstance() {
  static TScreen* instance = nullptr;
  return instance;
}
}  // namespace

// Creates the TScreen with no owner on first use, so every later access returns that same object.
TScreen* TScreenRef::operator->() const {
  TScreen*& s = ScreenInstance();
  if (!s) s = new TScreen(nullptr);
  return s;
}

TRect TMonitor::BoundsRect() const {
  MONITORINFO info;
  // A failed monitor query yields an empty rectangle rather than partly filled data.
  if (!GetMonitorInfo(FHandle, &info)) return {};
  return info.rcMonitor;
}

TRect TMonitor::WorkareaRect() const {
  MONITORINFO info;
  if (!GetMonitorInfo(FHandle, &info)) return {};
  return info.rcWork;
}

// Reports false when the monitor query fails, as well as for a secondary monitor.
bool TMonitor::Primary() const {
  MONITORINFO info;
  return GetMonitorInfo(FHandle, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

// The virtual screen spans all monitors, so its left or top is negative when a monitor lies left
// of or above the primary one.
TRect TScreen::DesktopRect() const {
  return Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const {
  TRect r;
  // Falls back to the whole primary screen when the work area cannot be read.
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0)) r = Rect(0, 0, Width(), Height());
  return r;
}

// Collects the monitor handles in enumeration order and rebuilds the list only when the count or
// any handle at a position differs; for example handles {A,B} against a stored {A,B} keep the
// objects, while {B,A} rebuilds them. A rebuild destroys the earlier TMonitor objects.
void TScreen::RefreshMonitors() {
  std::vector<HMONITOR> handles;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [&](HMONITOR m, HDC, RECT*, LPARAM) {
        handles.push_back(m);
        return TRUE;
      },
      0);
  bool same = handles.size() == FMonitors.size();
  for (size_t i = 0; same && i < handles.size(); ++i) same = FMonitors[i]->FHandle == handles[i];
  if (same) return;
  FMonitors.clear();
  for (size_t i = 0; i < handles.size(); ++i) {
    auto m = std::make_unique<TMonitor>();
    m->FHandle = handles[i];
    // FNum is the monitor's position in this enumeration.
    m->FNum = int(i);
    FMonitors.push_back(std::move(m));
  }
}

int TScreen::MonitorCount() {
  RefreshMonitors();
  return int(FMonitors.size());
}

TMonitor* TScreen::Monitors(int index) {
  RefreshMonitors();
  // Out-of-range indexes, negative ones included, throw EListError carrying the index.
  if (index < 0 || index >= int(FMonitors.size())) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FMonitors[size_t(index)].get();
}

// Falls back to the first monitor when the handle is not in the list, and returns null only when
// no monitor was enumerated.
static TMonitor* FindMonitor(std::vector<std::unique_ptr<TMonitor>>& list, HMONITOR h) {
  for (auto& m : list)
    if (m->Handle() == h) return m.get();
  return list.empty() ? nullptr : list.front().get();
}

TMonitor* TScreen::MonitorFromWindow(HWND window) {
  RefreshMonitors();
  // MONITOR_DEFAULTTONEAREST maps a window that lies off every monitor to the nearest one.
  return FindMonitor(FMonitors, ::qx::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

TMonitor* TScreen::MonitorFromPoint(TPoint point) {
  RefreshMonitors();
  return FindMonitor(FMonitors, ::qx::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

// The first monitor flagged primary wins; without one the first monitor is used, and null only
// with no monitors.
TMonitor* TScreen::PrimaryMonitor() {
  RefreshMonitors();
  for (auto& m : FMonitors)
    if (m->Primary()) return m.get();
  return FMonitors.empty() ? nullptr : FMonitors.front().get();
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

// Removes every occurrence of the form; OnActiveFormChange fires only if it was the active form.
void TScreen::RemoveForm(TCustomForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FActiveForm == form) {
    FActiveForm = nullptr;
    if (OnActiveFormChange) OnActiveFormChange(this);
  }
}

// A form missing from the list still becomes active but is not added; passing null clears the
// active form and fires the event.
void TScreen::SetActiveForm(TCustomForm* form) {
  if (form == FActiveForm) return;
  FActiveForm = form;
  // Most recently active first.
  auto it = std::find(FForms.begin(), FForms.end(), form);
  if (it != FForms.end()) {
    FForms.erase(it);
    FForms.insert(FForms.begin(), form);
  }
  if (OnActiveFormChange) OnActiveFormChange(this);
}

// crDefault is shown as the arrow cursor.
void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  TPoint p;
  GetCursorPos(&p);
  ::qx::SetCursor(Cursors(value == crDefault ? crArrow : value));
}

// Maps the cursor to a system cursor; crNone yields null, and crDefault, crArrow and any unlisted
// value load the arrow.
HCURSOR TScreen::Cursors(TCursor cursor) const {
  int id = IDC_ARROW;
  switch (cursor) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: case crSQLWait: id = IDC_WAIT; break;
    case crNo: case crNoDrop: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
  }
  return LoadCursor(nullptr, id);
}

}  // namespace qx
