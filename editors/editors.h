// What the application model and the shell need of the outline editing
// tools: attribute choices and popups, the class editor's state, include
// libraries and the options box. Until those tools exist there is no open
// class editor.
#pragma once

#include "editors/attr_menu_popup.h"
#include "editors/include_libs.h"
#include "editors/value_choices.h"
#include "model/item.h"
#include "model/item_flags.h"

// Class editor state, read by the outline side.
extern HITEM classEditorClass;
extern HITEM classEditorSample;
extern HITEM classEditorSampleShown;
extern HWND classEditorPreview;
extern HWND classEditorSampleWindow;
// The tool page the New Class dialog's tool grid shows (0, or the class
// page while the dialog is open).
inline constexpr WORD kClassToolPage = 1;
extern WORD classEditorToolPage;
WORD OedClassEditorToolPage();
void OedShowClassEditor(HWND frame, UINT command);
void OedClassPreviewDiscard(WORD outline);

// Include libraries.
// FALSE, after the error box 2708 or 2711 owned by `owner`, for a path of
// 20 or more elements or with a blank.
BOOL IncCheckSearchPath(HWND owner, LPCSTR text);
LPCSTR IncSearchPath();  // the path setting as last given
// What the line store asks while it checks an include item's value; each
// answers TRUE on success: the include file opens as a normal, editable,
// converted application; the include database (the connect item's
// value) connects; the database include object is fetched.
struct IncLineStoreHooks {
  BOOL (*openIncludeFile)(LPCSTR name);
  BOOL (*connectIncludeDatabase)(HITEM connectItem, LPCSTR value);
  BOOL (*fetchDatabaseInclude)(HITEM item, LPCSTR name);
};
const IncLineStoreHooks& IncGetLineStoreHooks();
void IncSetLineStoreHooks(const IncLineStoreHooks* hooks);

