// The Class Editor's sample: an instance of the selected class, kept out
// of compiling, shown as a live design window (inside a preview dialog on
// the editor's canvas for classes of child objects).
#include <cstring>

#include "builtins/dialogs.h"
#include "editors/class_editor_state.h"
#include "editors/editors.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/files/subtree_ops.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "windows/containers.h"
#include "windows/item_create.h"
#include "windows/routing.h"

namespace {

// Keeps one hidden outline item as an instance of the selected class and gives it a live window.
// OedClassSampleShow drives the work: it drops the previous sample, builds a new item under the
// application or inside the preview dialog, then creates the window, which OedClassSampleCreated
// records, places and shows. The functions share the single ClassEditorState and repeat its
// handles in the classEditor globals, so both must change together. Teardown runs from the inside
// out: sample window, sample item, then preview.
ClassEditorState& S() { return OedClassEditor(); }

constexpr WORD kModeless = 1, kEtched = 2;

bool IsTopLevelObject(WORD objectType) {
  return objectType == itype::FormWindow || objectType == 2 || objectType == 19 || objectType == itype::DialogBox ||
         objectType == 274;
}

HITEM ApplicationItem() {
  // No current outline or an empty one gives 0, which AppendHidden passes on as 0, so callers test
  // only the final item.
  BYTE* hdr = OutlCurrentHeader();
  HITEM root = hdr ? tarn::get32(hdr + ohdr::hItemTop) : 0;
  return root ? ItemFindChildOfType(root, itype::Application, FALSE) : 0;
}

void SetListAttr(HITEM item, WORD propType, WORD value) {
  // The value is stored low byte first: kEtched (2) becomes the bytes 2, 0.
  BYTE data[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
  ItemSetAttr(item, propType, DK_LIST, data, 2);
}

// A new item of the type, appended, kept out of compiling.
HITEM AppendHidden(HITEM parent, WORD type) {
  HITEM h = parent ? ItemAppendChild2(parent, type) : 0;
  if (h) ItemSetFlag02Tree(h, TRUE, TRUE);
  return h;
}

HWND MakePreview() {
  ClassEditorState& s = S();
  if (s.preview && IsWindow(s.preview)) return s.preview;
  s.previewItem = OutlCall(s.outline, [] {
    HITEM dialog = AppendHidden(ApplicationItem(), itype::DialogBox);
    if (!dialog) return HITEM{0};
    SetListAttr(dialog, itype::DialogType, kModeless);
    SetListAttr(dialog, itype::FormDispStyle, kEtched);
    return dialog;
  });
  if (!s.previewItem) return 0;
  s.preview = WndCreateItemWindow(s.outline, s.previewItem, s.editor, FALSE, nullptr);
  if (!s.preview) return 0;
  classEditorPreview = s.preview;
  RECT canvas;
  GetWindowRect(GetDlgItem(s.editor, ced::Canvas), &canvas);
  // The canvas rectangle is in screen coordinates, but the preview is placed relative to the
  // editor's client area. With the canvas at screen x 300 and the client area starting at 250, x
  // becomes 50; width and height need no conversion.
  POINT at{canvas.left, canvas.top};
  ScreenToClient(s.editor, &at);
  SetWindowPos(s.preview, 0, at.x, at.y, canvas.right - canvas.left, canvas.bottom - canvas.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(s.preview, SW_SHOWNA);
  return s.preview;
}

// The sample item inside the preview dialog's contents.
HITEM MakeChildSample() {
  ClassEditorState& s = S();
  WORD objectType = s.objectType;
  std::string name = s.name;
  HITEM column = 0;
  HITEM made = OutlCall(s.outline, [&]() -> HITEM {
    HITEM contents = ItemFindChildOfType(s.previewItem, itype::FormContents, FALSE);
    if (!contents) return 0;
    // A column needs a table around it, so a child table is built and the column goes into its
    // contents. The table is returned as the sample, and the column is handed out separately.
    if (objectType == itype::TableColumn) {
      HITEM table = AppendHidden(contents, itype::ChildTable);
      HITEM inner = table ? ItemFindChildOfType(table, itype::TableContents, FALSE) : 0;
      column = inner ? AppendHidden(inner, itype::TableColumn) : 0;
      if (!column) {
        if (table) ItemDelete(table);
        return 0;
      }
      return table;
    }
    return AppendHidden(contents, objectType);
  });
  if (!made) return 0;
  s.sampleColumn = column;
  // The class belongs to the column when there is one, not to the table that holds it. If it
  // cannot be set, the new item is deleted and the column handle cleared, so no stale handle is
  // left to match in the mapping functions.
  if (!OutlItemSetClass(s.outline, column ? column : made, name.c_str())) {
    OutlCall(s.outline, ItemDelete, made);
    s.sampleColumn = 0;
    return 0;
  }
  return made;
}

HITEM MakeTopLevelSample() {
  ClassEditorState& s = S();
  WORD objectType = s.objectType;
  HITEM made = OutlCall(s.outline, [objectType] { return AppendHidden(ApplicationItem(), objectType); });
  if (made && !OutlItemSetClass(s.outline, made, s.name.c_str())) {
    OutlCall(s.outline, ItemDelete, made);
    return 0;
  }
  return made;
}

}  // namespace

void OedUpdateShowHide() {
  ClassEditorState& s = S();
  bool usable = s.cls && s.classType != itype::ClassFunction;
  EnableWindow(GetDlgItem(s.editor, ced::Hide), usable && s.shown);
  // Show stays enabled for a visible top-level sample, because pressing it again brings that
  // window to the front.
  EnableWindow(GetDlgItem(s.editor, ced::Show), usable && (!s.shown || s.topLevel));
}

void OedClassSampleShow(BOOL show, BOOL shrink) {
  ClassEditorState& s = S();
  if (!s.editor) return;
  if (!show) {
    if (s.sampleWindow && IsWindow(s.sampleWindow)) {
      if (shrink) OedSetEditorHeight(FALSE);
      HWND w = s.sampleWindow;
      // Destroying the window may be reported back through OedClassSampleDestroyed; the flag makes
      // that call return early, and the state is reset once below.
      s.quietDestroy = TRUE;
      TevDestroyWindow(w);
      if (IsWindow(w)) DestroyWindow(w);
      s.quietDestroy = FALSE;
    }
    // This reset also runs when no window exists, so hiding twice is harmless. The sample item
    // itself stays until OedClassSampleDelete.
    s.sampleWindow = 0;
    classEditorSampleWindow = 0;
    s.shown = FALSE;
    classEditorSampleShown = 0;
    WndSetClassEditorWindows(s.editor, 0);
    OedUpdateShowHide();
    // Must follow OedUpdateShowHide, since the default button is chosen by whether Show has just
    // been enabled.
    SendMessage(s.editor, DM_SETDEFID, IsWindowEnabled(GetDlgItem(s.editor, ced::Show)) ? ced::Show : ced::Hide, 0);
    return;
  }
  if (!s.cls || s.classType == itype::ClassFunction) return;
  if (s.sampleWindow && IsWindow(s.sampleWindow)) {
    BringWindowToTop(s.topLevel ? s.sampleWindow : s.editor);
    return;
  }
  // A hidden sample still has its item; overwriting the handle without this call would leave that
  // item behind in the outline.
  OedClassSampleDelete();
  s.topLevel = IsTopLevelObject(s.objectType);
  HWND parent = 0;
  if (s.topLevel) {
    s.sample = MakeTopLevelSample();
  } else {
    parent = MakePreview();
    s.sample = parent ? MakeChildSample() : 0;
  }
  if (!s.sample) {
    OedErrorBox(s.editor, 2103);
    return;
  }
  classEditorSample = s.sample;
  OedSetEditorHeight(!s.topLevel);
  // Placement happens only while this flag is set, so it must stay on until OedClassSampleCreated
  // has run.
  s.positioning = TRUE;
  HWND window = WndCreateItemWindow(s.outline, s.sample, parent, FALSE, nullptr);
  if (window) OedClassSampleCreated(s.outline, s.sample, window);
  s.positioning = FALSE;
}

void OedClassSampleCreated(WORD outline, HITEM item, HWND window) {
  ClassEditorState& s = S();
  if (!s.editor || outline != s.outline || !item || item != s.sample || !window) return;
  HWND top = window;
  // Climbs from the item's window to its outermost frame, stopping at a popup or just below the
  // desktop, so that the frame is what gets moved and hidden.
  if (s.topLevel)
    while (GetParent(top) && !(GetWindowLong(top, GWL_STYLE) & WS_POPUP) && GetParent(top) != GetDesktopWindow())
      top = GetParent(top);
  s.sampleWindow = top;
  classEditorSampleWindow = top;
  if (s.positioning) {
    RECT editor;
    GetWindowRect(s.editor, &editor);
    if (s.topLevel) {
      SetWindowPos(top, 0, editor.left, editor.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      const ClassEditorShellServices& sv = OedClassServices();
      if (sv.isPinned && sv.isPinned(s.editor) && sv.pinDesignWindow) sv.pinDesignWindow(top, TRUE);
    } else if (s.sampleColumn && s.preview) {
      RECT r;
      GetClientRect(s.preview, &r);
      // The table fills the preview with its left and top edges one pixel outside: a 200 by 100
      // client area gives a 201 by 101 window at -1, -1, ending exactly at 200 and 100.
      SetWindowPos(top, 0, -1, -1, r.right + 1, r.bottom + 1, SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (s.preview) {
      RECT r, w;
      GetClientRect(s.preview, &r);
      GetWindowRect(top, &w);
      int width = w.right - w.left, height = w.bottom - w.top;
      // Centres the sample: width 100 in a client width of 300 gives x 100. A sample 340 wide
      // gives -20, cut equally on both sides.
      SetWindowPos(top, 0, (r.right - width) / 2, (r.bottom - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // A hidden item's window is not shown when it is made; a frame around
  // it (its accessories) is.
  WndShowItem(window, SW_SHOW);
  if (top != window) WndShowItem(top, SW_SHOW);
  BringWindowToTop(top);
  s.shown = TRUE;
  classEditorSampleShown = s.sample;
  WndSetClassEditorWindows(s.editor, top);
  OedUpdateShowHide();
}

// Handles a window that goes away other than through OedClassSampleShow. The item handle is kept,
// so the next show can delete the item.
void OedClassSampleDestroyed(WORD outline, HITEM item) {
  ClassEditorState& s = S();
  if (!s.editor || outline != s.outline || !item || item != s.sample || s.quietDestroy) return;
  s.sampleWindow = 0;
  classEditorSampleWindow = 0;
  s.shown = FALSE;
  classEditorSampleShown = 0;
  OedUpdateShowHide();
}

void OedClassSampleDelete() {
  ClassEditorState& s = S();
  if (!s.sample) return;
  if (s.sampleWindow && IsWindow(s.sampleWindow)) OedClassSampleShow(FALSE, FALSE);
  HITEM sample = s.sample;
  OutlCall(s.outline, [sample] {
    // The item may already be gone from the outline, so the handle is looked up before deleting.
    if (ItemPtr(sample)) ItemDelete(sample);
    return 0;
  });
  s.sample = s.sampleColumn = 0;
  classEditorSample = 0;
}

// Call this after OedClassSampleDelete: a child sample lies inside the preview item's contents.
void OedClassPreviewDelete() {
  ClassEditorState& s = S();
  if (s.preview && IsWindow(s.preview)) {
    TevDestroyWindow(s.preview);
    if (IsWindow(s.preview)) DestroyWindow(s.preview);
  }
  s.preview = 0;
  classEditorPreview = 0;
  if (s.previewItem) {
    HITEM item = s.previewItem;
    OutlCall(s.outline, [item] {
      if (ItemPtr(item)) ItemDelete(item);
      return 0;
    });
  }
  s.previewItem = 0;
}

void OedClassPreviewDiscard(WORD outline) {
  ClassEditorState& s = S();
  if (!s.editor || outline != s.outline) return;
  OedClassSampleShow(FALSE, TRUE);
  OedClassSampleDelete();
  OedClassPreviewDelete();
}

HITEM OedMapClassToSample(WORD outline, HITEM item) {
  ClassEditorState& s = S();
  if (!s.editor || outline != s.outline || !s.sample || !s.cls || !item) return 0;
  // For a column class the counterpart is the column, not the table around it. Only the class item
  // itself is mapped; items inside it give 0.
  HITEM target = s.sampleColumn ? s.sampleColumn : s.sample;
  if (item == s.cls) return target;
  return 0;
}

HITEM OedMapSampleToClass(HITEM item) {
  ClassEditorState& s = S();
  // The handle comes without its outline, so it is compared only while the editor's outline is the
  // current one.
  if (!s.editor || !s.cls || !item || OutlCurrentIndex() != s.outline) return 0;
  return item == s.sample || (s.sampleColumn && item == s.sampleColumn) ? s.cls : 0;
}
