// The shell's translations between a class open in the Class Editor and
// the sample instance the editor shows it by, and the editor's windows as
// the window layer and the tool palette ask for them.
#include "shell/app/class_editor_support.h"

#include "compiler/compiler.h"
#include "designer/tool_grid.h"
#include "editors/class_editor.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/run_state.h"
#include "model/class_props.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/user/user.h"
#include "platform/user/controls.h"
#include "shell/app/tool_windows.h"
#include "shell/frame/frame_services.h"

namespace {

constexpr int kKindCombo = 2507, kToolGrid = 2208;

// A stored handle can outlive its window; such a handle is answered as 0.
HWND live(HWND w) { return w && IsWindow(w) ? w : 0; }

// The sample that stands for the open class: the one shown, else the one made.
HITEM current_sample() { return classEditorSampleShown ? classEditorSampleShown : classEditorSample; }

// The item of a sample that shows the class itself: a column class's
// sample is a table around the column that is the instance.
HITEM class_instance_of(HITEM sample) {
  const ClassEditorState& s = OedClassEditor();
  return sample && sample == s.sample && s.sampleColumn ? s.sampleColumn : sample;
}

// Looks at direct children only and answers the first match. A null parent gives 0, so callers may
// pass a failed lookup straight in.
HITEM child_of_type(HITEM parent, WORD type) {
  for (HITEM c = parent ? ItemFirstChild(parent) : 0; c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

HITEM class_item_to_sample(HITEM item) {
  bool toolBar = ItemGetType(item) == itype::FormToolBar;
  HITEM cls = item;
  bool inside = false;
  if (toolBar) {
    cls = ItemEnclosingClassDef(item);
  } else if (HITEM def = ItemEnclosingClassDef(ItemParent(item))) {
    cls = def;
    inside = true;
  }
  if (OutlCurrentIndex() != OutlApplicationIndex() || !cls || cls != classEditorClass) return 0;
  HITEM sample = current_sample();
  if (!sample) return 0;
  if (inside) return ClsFindDerivedByKey(sample, item);
  if (toolBar) return child_of_type(sample, itype::FormToolBar);
  return class_instance_of(sample);
}

HITEM resolve_instance(HITEM item) {
  bool reference = ItemIsClassChildRef(item);
  bool toolBar = ItemGetType(item) == itype::FormToolBar;
  // The instance that holds an object or tool bar of its class.
  HITEM instance = item;
  if (reference || toolBar)
    for (HITEM p = ItemParent(item); p; p = ItemParent(p))
      if (p == classEditorSample || p == classEditorSampleShown) {
        instance = p;
        break;
      }
  if (!reference && !toolBar && classEditorSample && item == class_instance_of(classEditorSample))
    instance = classEditorSample;
  bool accepted = (classEditorSampleShown && instance == classEditorSampleShown) ||
                  (OutlCurrentIndex() == OutlApplicationIndex() && instance == classEditorSample &&
                   !classEditorSampleShown);
  if (!accepted || !classEditorClass) return 0;
  if (reference) return ClsFindUseOfKey(classEditorClass, item);
  if (toolBar) return child_of_type(classEditorClass, itype::FormToolBar);
  return classEditorClass;
}

}  // namespace

HWND OedClassEditorPreview() { return !RunState.running ? live(classEditorPreview) : 0; }

HWND OedClassSampleWindow() { return live(classEditorSampleWindow); }

HITEM OedClassEditorClass() { return classEditorClass; }

LRESULT OedClassEditorQuery() {
  HWND editor = live(hwndClassEditor);
  return editor ? SendMessage(editor, kOedClassesChanged, 0, 0) : 0;
}

BOOL OedClassItemToSample(WORD outline, HITEM item, HITEM* sample) {
  if (sample) *sample = 0;
  if (!item || !OutlIsOpen(outline)) return FALSE;
  // The lookup depends on the current outline, so it is run through OutlCall for the outline asked
  // for.
  HITEM found = OutlCall(outline, class_item_to_sample, item);
  if (sample) *sample = found;
  return found != 0;
}

BOOL OedResolveClassInstance(WORD outline, HITEM item, HITEM* cls) {
  if (cls) *cls = 0;
  if (!item || !OutlIsOpen(outline)) return FALSE;
  // Found, the outline stays current as the caller asked it to be.
  WORD saved = OutlCurrentIndex();
  if (!OutlMakeCurrent(outline)) return FALSE;
  HITEM found = resolve_instance(item);
  // Only a failed lookup puts the caller's outline back; after a success the item in *cls belongs
  // to the outline now current.
  if (!found) OutlRestoreCurrent(saved);
  if (cls) *cls = found;
  return found != 0;
}

void OedSelectClassObjectType(HWND dialog, WORD classType, BOOL selectInList, BOOL selectTool) {
  if (!dialog || !classType) return;
  // The entry is found by its item data, not its text or position. Without a match the selection
  // stays as it was. CB_SETCURSEL sends the dialog no selection notice.
  if (HWND combo = selectInList ? GetDlgItem(dialog, kKindCombo) : 0) {
    for (LRESULT i = 0, n = SendMessage(combo, CB_GETCOUNT, 0, 0); i < n; ++i)
      if (static_cast<WORD>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == classType) {
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        break;
      }
  }
  HWND grid = selectTool ? GetDlgItem(dialog, kToolGrid) : 0;
  WORD objectType = CmpClassTypeToObjectType(classType);
  if (!grid || !objectType) return;
  // Starts at no page, so the grid is left alone unless the lookup reports page 1.
  int page = -1;
  int tool = OedObjectTypeToTool(objectType, &page);
  // Only object tools stand for a kind of class.
  if (page == 1) SendMessage(grid, FED_GRID_SELECT, static_cast<WPARAM>(tool), TRUE);
}
