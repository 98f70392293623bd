// The VBX support: VBX files are plug-ins (vbxplugin.h) loaded through
// LoadLibrary ("SPIN.VBX" finds spin.vbx, or spin.so in its place); their
// control classes make controls, child windows whose properties, events,
// methods and file channels the program reaches through Control. Events
// reach the control's parent as VBX_EVENT_MESSAGE.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"
#include "platform/vbx/vbxplugin.h"

// To the control's parent: wParam the control's id, lParam a VBXEVENT*.
#define VBX_EVENT_MESSAGE 864

// Picture types.
#define VBX_PIC_NONE 0
#define VBX_PIC_BITMAP 1
#define VBX_PIC_METAFILE 2
#define VBX_PIC_ICON 3

namespace tarn::vbx {

class Control;

// What an event sends: the event name's atom (0 when no atom of the name
// existed when its class was loaded), its index in the class, its
// parameters as the plug-in passed them.
struct VBXEVENT {
  ATOM atom;
  WORD index;
  WORD count;
  const void* params[VBX_MAX_PARAMS];
  Control* control;
};

// Hands the run-time support library its VBX loader and class lister and
// registers the control window class; once.
void Install();

// Loads a VBX file: its module, or a value below 32 (2 not found, 20 not a
// VBX plug-in). A file already loaded answers the same module.
HINSTANCE LoadFile(LPCSTR file);
// The control class names of a loaded module, in registration order.
bool ClassNames(HINSTANCE module, std::vector<std::string>& names);
// The idle clean-up: frees files that were loaded but never made a
// control and that nothing records. Answers how many it freed.
int IdleCleanup();
// Events of classes already loaded take the atom their name has now (none
// when it has none). Files stay loaded once recorded,
// so the atoms a run start adds reach controls loaded in design mode.
void RefreshEventAtoms();

// Pictures: counted handles (1..0xFFFE) of a bitmap or an icon, which the
// picture owns. Create starts the count at 1; 0 is failure.
WORD PictureCreate(WORD type, HANDLE object);
void PictureAddRef(WORD picture);
void PictureRelease(WORD picture);
WORD PictureType(WORD picture);   // VBX_PIC_NONE for an unknown handle
HANDLE PictureObject(WORD picture);
int PictureCount();               // live pictures (for checks)

struct ControlState;

// A control. The program derives its own controls from it; preMessage
// lets it take a window message before the plug-in and the default
// handling see it.
class Control {
 public:
  Control();
  virtual ~Control();  // destroys the window and gives back its pictures
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // windowName is "file;class;caption"; the file is loaded when it is
  // not yet. FALSE when the file or its class is missing.
  BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, HWND parent, UINT id);
  HWND window() const;
  const char* className() const;  // "" before Create
  int error() const;              // the last operation's error, 0 when none

  int propCount() const;
  const char* propName(int prop) const;  // null out of range
  WORD propType(int prop) const;
  WORD propFlags(int prop) const;
  int propIndex(const char* name) const;  // case-insensitive; -1 (error 422)
  int enumMax(int prop) const;            // -1 for a property without names
  const char* enumName(int prop, int value) const;

  BOOL getNumber(int prop, LONG* value, LONG index = 0);
  BOOL getText(int prop, std::string* value, LONG index = 0);
  BOOL getReal(int prop, float* value, LONG index = 0);
  BOOL getPicture(int prop, WORD* picture, LONG index = 0);
  BOOL setNumber(int prop, LONG value, LONG index = 0);
  BOOL setText(int prop, const char* value, LONG index = 0);
  BOOL setReal(int prop, float value, LONG index = 0);
  // Takes over one reference of the picture; gives back the old one.
  BOOL setPicture(int prop, WORD picture, LONG index = 0);

  int eventCount() const;
  const char* eventName(int event) const;
  int eventParamCount(int event) const;
  char eventParamKind(int event, int param) const;  // 'n' or 's'; 0 out of range

  BOOL addItem(const char* text, LONG index);
  BOOL removeItem(LONG index);
  BOOL refresh();
  // A file opened for reading and writing on a channel (0..255).
  BOOL openChannel(const char* file, int channel);
  BOOL closeChannel(int channel);
  HFILE channelFile(int channel) const;

 protected:
  virtual BOOL preMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  friend struct ControlState;
  friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
  ControlState* state_;
};

// The control of a support window, or null.
Control* ControlOfWindow(HWND window);

}  // namespace tarn::vbx
