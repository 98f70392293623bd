// Visual Basic custom controls: custom control items whose library is a
// .VBX file. The file is loaded once through the run-time support
// library's VBX records and the VBX support; each control lives inside a
// holder window (of the layer's class over "KVB") that stands for it among
// the item windows and receives its events as language messages.
#pragma once

#include <string>

#include "model/item.h"
#include "platform/user/user.h"
#include "platform/vbx/vbx.h"

// A picture property and the file it was set from (for the property editor).
struct VbxPictureFile {
  int property;
  std::string file;
  WORD picture;
};

// The program's control: the VBX support's control with what the layer
// keeps beside it.
class VbxControl : public tarn::vbx::Control {
 public:
  VbxControl(BOOL design, HWND holder, WORD outline) : design_(design), holder_(holder), outline_(outline) {}
  ~VbxControl() override;
  BOOL design() const { return design_; }
  HWND holder() const { return holder_; }
  WORD outline() const { return outline_; }
  DWORD savedSize = 0;  // of the property block the editor saved last
  std::vector<VbxPictureFile> pictureFiles;

 protected:
  BOOL preMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  BOOL design_;
  HWND holder_;
  WORD outline_;
};

// Once at start-up: the atoms of the standard events.
void VbxInitStdAtoms();
// At run start: the idle clean-up, and an atom for each cached event constant.
void VbxRegisterEventAtoms();
// Frees VBX files that nothing uses.
void VbxIdleCleanup();

// A custom control item (or custom control class) whose DLL Name ends in ".VBX".
BOOL VbxIsVbxItem(WORD outline, HITEM item);
// A holder window whose control lives.
BOOL VbxIsVbxWindow(HWND window);
// The control of a holder; null when none.
VbxControl* VbxControlOf(HWND holder);
// The module of the VBX file, loaded once; 0 when it cannot be loaded.
HINSTANCE VbxLoadFile(LPCSTR file);
// The control of the holder class's VBX class (the text after its last
// ":") inside the holder, given the saved property block when there is
// one; or 0 after the "VBX Error" box.
HWND VbxCreateControl(LPCSTR file, LPCSTR holderClass, LPCSTR caption, int x, int y, int width, int height,
                      HWND holder, int id, HGLOBAL saved);
// The window procedure of the holder class "KVB".
LRESULT VbxHolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Property access by name; each FALSE for a window without a control or
// when the control reports an error.
BOOL VbxSetProperty(HWND window, LPCSTR property, LPCSTR value, LONG index);
BOOL VbxGetProperty(HWND window, LPCSTR property, LONG index, std::string* value);
BOOL VbxAddItem(HWND window, LPCSTR text, LONG index);
BOOL VbxRemoveItem(HWND window, LONG index);
BOOL VbxRefresh(HWND window);
BOOL VbxCopyPicture(HWND target, LONG property, LONG index, HWND source, LONG sourceProperty, LONG sourceIndex);
BOOL VbxOpenChannel(HWND window, LPCSTR file, LONG channel);
BOOL VbxCloseChannel(HWND window, LONG channel);
BOOL VbxGetError(HWND window, LONG* error);
// Event parameters of an event message's lParam (valid while the event is
// being delivered).
BOOL VbxGetNumParam(HWND window, LPARAM record, LONG* value, LONG index);
BOOL VbxGetStringParam(HWND window, LPARAM record, std::string* value, LONG index);

// Picture properties from files: a .BMP (it must start with "BM") or an
// icon file; the file is recorded for the property editor. FALSE leaves
// the property unchanged.
BOOL VbxSetPictureFromFile(int property, LPCSTR file, LONG index, VbxControl* control);
BOOL VbxSetPictureFromIconFile(int property, LPCSTR file, LONG index, VbxControl* control);
void VbxRecordPictureFile(int property, LPCSTR file, WORD picture, VbxControl* control);
// The file a picture property was set from; "" when none.
std::string VbxPictureFileOf(int property, const VbxControl* control);

// Not read-only and of type 1-7 or 12.
BOOL VbxIsPropertySettable(int property, const tarn::vbx::Control* control);
// The control's events that are not standard events.
int VbxCountCustomEvents(const tarn::vbx::Control* control);

// The language message of a control's event: the standard events by
// their name, others by the application's System constant "VBX_" + name,
// else TVM_CustControlCmd.
UINT VbxEventMessage(WORD outline, LPCSTR eventName);
// The number of a cached VBX event constant, 0 when none.
UINT VbxLookupEventMessage(WORD outline, LPCSTR constant);
// Rewrites the outline's cache of VBX event constants.
BOOL VbxRebuildEventCache(WORD outline);
// User mode: the holder receives the event as its language message.
LRESULT VbxDeliverEvent(HWND holder, LPCSTR eventName, ATOM atom, LPARAM record);
