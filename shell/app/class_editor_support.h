// What the outline side asks of the Class Editor: its preview and sample
// windows, the class it has open, and the translations between that
// class's items and its sample instance's.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// The preview window in design mode, else 0.
HWND OedClassEditorPreview();
// The sample's window, 0 when it has none.
HWND OedClassSampleWindow();
// The class definition open in the editor (0 when none).
HITEM OedClassEditorClass();
// The editor's answer to its message 1124, 0 without an editor.
LRESULT OedClassEditorQuery();
// The sample's item that shows an item of the open class (the class
// itself, one of its objects by its child key, or its form tool bar), in
// the edited application: TRUE with it in *sample.
BOOL OedClassItemToSample(WORD outline, HITEM item, HITEM* sample);
// The open class's item that a sample item shows (a class child reference
// by its key, the tool bar, or the sample itself): TRUE with it in *cls,
// the outline then left current.
BOOL OedResolveClassInstance(WORD outline, HITEM item, HITEM* cls);
// The New Class dialog's controls: with selectInList its kind combo (2507)
// selects the entry whose data is the class type; with selectTool its tool
// grid (2208) selects the tool of the object type of that class type.
void OedSelectClassObjectType(HWND dialog, WORD classType, BOOL selectInList, BOOL selectTool);
