// The interface of a VBX control plug-in: a shared object (a "VBX file")
// that exports
//   extern "C" BOOL VbxRegisterControls(const VbxPluginHost* host);
// and calls host->registerClass once per control class it holds. The
// support keeps every property value; the plug-in reads and changes them
// through the host, draws through the host's routines and fires its events
// through it, so it links nothing of the platform.
#pragma once

#include "platform/kernel/wintypes.h"

// Property types.
#define VBX_DT_HSZ 1      // string
#define VBX_DT_SHORT 2
#define VBX_DT_LONG 3
#define VBX_DT_BOOL 4
#define VBX_DT_COLOR 5
#define VBX_DT_ENUM 6
#define VBX_DT_REAL 7     // single precision
#define VBX_DT_PICTURE 12

// Property flags.
#define VBX_PF_ARRAY 0x0001     // indexed by an array index
#define VBX_PF_READONLY 0x0800  // not settable by name

// Methods a plug-in may answer.
#define VBX_METHOD_ADDITEM 1
#define VBX_METHOD_REMOVEITEM 2

// Error codes (a control's last error; 0 is none).
#define VBX_ERR_WND 2
#define VBX_ERR_MEM 7
#define VBX_ERR_DISK 61
#define VBX_ERR_EOF 62
#define VBX_ERR_PROPVAL 380
#define VBX_ERR_OBJREF 420
#define VBX_ERR_PROPNONE 422

#define VBX_MAX_PARAMS 8

typedef struct VbxControlState* HCTL;  // the support's control, opaque to plug-ins

struct VbxPropDesc {
  const char* name;               // at most 31 characters
  WORD type;                      // VBX_DT_*
  WORD flags;                     // VBX_PF_*
  LONG defaultNumber;             // numbers, Booleans, colours, enumerated
  const char* defaultText;        // strings; null is empty
  const char* const* enumNames;   // enumerated: the names by value, null-ended
};

struct VbxEventDesc {
  const char* name;               // at most 31 characters
  WORD paramCount;                // at most VBX_MAX_PARAMS
  const char* paramKinds;         // 'n' a 16-bit number, 's' a string; null: all numbers
};

struct VbxControlClass {
  const char* className;          // at most 63 characters
  const VbxPropDesc* props;
  WORD propCount;
  const VbxEventDesc* events;
  WORD eventCount;
  // After a property changed; an error code refuses the change.
  int (*propChanged)(HCTL control, WORD property);
  // A method; its error code. Null: methods are refused (VBX_ERR_OBJREF).
  int (*method)(HCTL control, WORD method, const char* text, LONG index);
  // A window message of the control; TRUE when the plug-in answered it.
  BOOL (*message)(HCTL control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void (*paint)(HCTL control, HDC dc, const RECT* rect);
};

struct VbxPluginHost {
  WORD version;  // 1
  BOOL (*registerClass)(const VbxControlClass* cls);
  // Property values by index (an array index for array properties).
  LONG (*getNumber)(HCTL control, WORD property, LONG index);
  const char* (*getText)(HCTL control, WORD property, LONG index);
  float (*getReal)(HCTL control, WORD property, LONG index);
  void (*setNumber)(HCTL control, WORD property, LONG index, LONG value);
  void (*setText)(HCTL control, WORD property, LONG index, const char* value);
  // Fires an event: numbers point to 16-bit values, strings to texts.
  // The parent's answer.
  LRESULT (*fireEvent)(HCTL control, WORD event, const void* const* params);
  void (*invalidate)(HCTL control);
  // Drawing for paint.
  void (*fillRect)(HDC dc, const RECT* rect, DWORD colour);
  void (*drawText)(HDC dc, const RECT* rect, const char* text, DWORD colour);
};

typedef BOOL (*VBXREGISTERCONTROLSPROC)(const VbxPluginHost* host);
#define VBX_REGISTER_CONTROLS_SYMBOL "VbxRegisterControls"
