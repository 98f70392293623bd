/*
 * Connects the Class Editor to the rest of the program through callbacks. One routine fills the
 * editor's service table with shell functions and small adapters, then hooks the run-time shell
 * services, the item layer's sample mapper and the outline editor's links. The last two translate
 * in opposite directions between a class's items and the sample that shows them.
 */
#include "shell/app/class_editor_services.h"

#include "designer/tool_cells.h"
#include "editors/class_editor.h"
#include "engine/host_shell.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/kernel/module.h"
#include "shell/app/class_editor_support.h"
#include "shell/app/outline_frame.h"
#include "shell/app/pin_button.h"
#include "shell/app/tool_windows.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"
#include "shell/frame/frame_services.h"
#include "shell/frame/view_set.h"
#include "shell/loop/dialogs.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"
#include "shell/views/item_lists.h"

namespace {

// Kept at file level because a lambda stored as a plain function pointer can't capture it. Install
// once: a second run would save the new hook as its own predecessor, and it would call itself
// without end.
void (*previousDestroyed)(HWND window) = nullptr;

void OpenClassView(HITEM cls) { OedShowItem(cls, TRUE, FALSE); }
void ItemChanged(WORD outline, HITEM item) { EdcItemEdited(outline, item); }
HBITMAP ToolBitmap(WORD type) { return FedToolCellBitmap(tarn::ProgramInstance(), type, 0); }
void EditorWindowChanged(HWND editor) { hwndClassEditor = editor; }

}  // namespace

void MaiInstallClassEditorServices() {
  ClassEditorShellServices s;
  s.runModalDialog = MaiRunModalDialog;
  s.pinDesignWindow = MaiPinDesignWindow;
  s.isPinned = EdcIsOwnedTopWindow;
  s.frameCommand = OedFrameCommand;
  s.editorWindowChanged = EditorWindowChanged;
  s.openClassView = OpenClassView;
  s.itemChanged = ItemChanged;
  s.toolToObjectType = OedToolToObjectType;
  s.objectTypeToTool = OedObjectTypeToTool;
  s.toolBitmap = ToolBitmap;
  // Reads the preference at each call, so a changed setting needs no new installation.
  s.pinningMode = [] { return MaiPrefGetInt(kPrefDesignWindowPinning); };
  s.paintPinButton = [](HWND window) { MaiPaintPinButton(window, FALSE); };
  s.pinHitTest = MaiPinHitTest;
  s.typeListOwnerDraw = OedTypeListOwnerDraw;
  s.itemListOwnerDraw = OedItemListOwnerDraw;
  s.selectClassObjectType = OedSelectClassObjectType;
  s.sizeComboDropDown = OedSizeComboDropDown;
  OedSetClassEditorServices(&s);

  // Starts from the table already installed and changes two entries, so the others survive when it
  // is set again.
  RunShellServices host = RunShell();
  host.isClassEditorWindow = OedIsClassEditorWindow;
  previousDestroyed = host.designWindowDestroyed;
  host.designWindowDestroyed = [](HWND window) {
    if (previousDestroyed) previousDestroyed(window);
    OedClassSampleDestroyed(OutlOfWindow(window), ItemOfWindow(window));
  };
  RunSetShellServices(host);
  // A design window of the sample reports the class's item; the class's
  // objects and tool bar have their windows in the sample.
  ItemSetSampleMapper([](HITEM item) {
    WORD outline = OutlCurrentIndex();
    HITEM cls = 0;
    if (!OedResolveClassInstance(outline, item, &cls)) return item;
    // A successful resolve leaves its outline current, so it is restored here; a failed one has
    // already done so itself.
    OutlRestoreCurrent(outline);
    return cls;
  });
  edcLinks.classItemToSample = [](HITEM item) {
    // Answers 0 when no sample item stands for the class item, whereas the mapper above falls back
    // to the item it was given.
    HITEM sample = 0;
    return OedClassItemToSample(OutlCurrentIndex(), item, &sample) ? sample : HITEM{0};
  };
}
