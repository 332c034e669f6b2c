// Files dropped on a window: a window that accepts files (DragAcceptFiles, the
// WS_EX_ACCEPTFILES style) receives WM_DROPFILES with an HDROP when files are
// dropped on it or its children; the shell's query calls read the list and
// DragFinish frees it. The window system makes the HDROP from the back end's
// drop event (headless: THeadlessDriver::DropFiles; X11: XDND).
//
// A drop target (RegisterDragDrop) hears more: IDropTarget is told when a drag of
// files from another program enters the window, moves over it, leaves it or drops
// on it, and answers with the effect it would take; the back end passes that answer
// to the dragging program (XDND status and finished messages on X11).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win/WinDef.h"

namespace qx {

void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise copies file `index` into
// buffer (at most size - 1 characters and a NUL) and returns its length in
// characters; with buffer null, the length needed without the NUL. 0 for a
// stale handle or a bad index.
UINT DragQueryFile(HDROP drop, UINT index, char16_t* buffer, UINT size);
inline UINT DragQueryFileW(HDROP drop, UINT index, char16_t* buffer, UINT size) {
  return DragQueryFile(drop, index, buffer, size);
}
// The drop point in the client coordinates of the receiving window; TRUE when
// it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// The file names of a live HDROP (empty for a stale one).
std::vector<String> DroppedFiles(HDROP drop);

// --- drop targets
using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFFu);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = HRESULT(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = HRESULT(0x80040101u);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = HRESULT(0x80040102u);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// What a drop would do; a target answers one of the effects offered, or none.
inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;

// The data of a drag from another program as a drop target sees it: the local
// files it carries. GetFileList makes the shell's dropped-file list of them (the
// caller frees it with DragFinish); nullptr when there are no files.
class TDropData {
 public:
  TDropData(std::vector<String> files, POINT clientPoint) : FFiles(std::move(files)), FPoint(clientPoint) {}
  bool HasFiles() const { return !FFiles.empty(); }
  const std::vector<String>& Files() const { return FFiles; }
  HDROP GetFileList() const;

 private:
  std::vector<String> FFiles;
  POINT FPoint;  // client coordinates of the target window, for DragQueryPoint
};

// A window's drop target. keyState holds MK_* (MK_LBUTTON while the drag goes on),
// points are screen coordinates. On entry *effect holds the effects the dragging
// program offers; the target leaves there the one it would take (DROPEFFECT_NONE
// refuses). A failed result counts as a refusal. The target must outlive its
// registration: revoke it before the target goes (destroying the window revokes it).
class IDropTarget {
 public:
  virtual ~IDropTarget() = default;
  virtual HRESULT DragEnter(const TDropData& data, DWORD keyState, POINT point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINT point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(const TDropData& data, DWORD keyState, POINT point, DWORD* effect) = 0;
};

// Makes the window (and the children that have no target of their own) a drop
// target. DRAGDROP_E_INVALIDHWND for a stale window, E_INVALIDARG without a target,
// DRAGDROP_E_ALREADYREGISTERED when the window has one.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has none (or is stale).
HRESULT RevokeDragDrop(HWND window);
// The target registered for exactly this window (nullptr when none).
IDropTarget* GetDropTarget(HWND window);

}  // namespace qx
