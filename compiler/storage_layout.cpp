#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/storage_layout.h"

#include <cstring>

#include "compiler/class_checks.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/outline_sections.h"
#include "compiler/run_routines.h"
#include "compiler/symbol_table.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr WORD kClassVars = 280, kClassFunctions = 279, kVariables = 223, kIntFunctions = 134, kIntFunName = 135,
               kIntLocals = 136, kIntParameters = 137, kStaticVars = 281, kFormVariables = 118,
               kWindowFunctions = 278, kWindowParameters = 401, kClsObjFunction = 261, kClassName = 287;

// The next free offset in the global area, which is also its size. A layout starts it at 2, so the
// first variable placed gets offset 2 and not 0.
WORD globalSize = 2;

bool IsTopWindow(WORD t) { return CmpIsTopWindowType(t); }

// Sections of a window whose children are not objects of the window.
bool IsNonObjectSection(WORD t) {
  return t == kFormVariables || t == kWindowFunctions || t == kWindowParameters || t == 173 || t == 159 ||
         t == 299 || t == 63 || t == kClassName;
}

// The size of one element, before array bounds matter. A user-defined variable takes the object
// size of its class, so this fails when no class is found.
BOOL ElementSize(HITEM item, WORD type, WORD* size) {
  if (type != kClsObjFunction) {
    *size = CmpValueSizeOfType(type);
    return TRUE;
  }
  HITEM cls = ClsClassOf(item, TRUE);
  return cls && CmpObjectClassSize(cls, item, size);
}

BOOL LayoutWindowItem(HITEM item, WORD* offset);
BOOL LayoutChild(HITEM child, WORD* offset);

}  // namespace

BOOL CmpIsVariableType(WORD t) {
  return t == 37 || t == 58 || t == 103 || t == 154 || t == 172 || t == 204 || t == 206 || t == 234 ||
         t == kClsObjFunction || (t >= 191 && t <= 198);
}

BOOL CmpStoreWord(HITEM item, BYTE kind, WORD value) {
  BYTE b[2];
  tarn::put16(b, value);
  return ItemStoreAttr(item, kind, b, 2);
}

// Either output pointer may be null. A record shorter than 8 bytes counts as no bounds, and the
// outputs are then left untouched.
BOOL CmpGetItemValueAttr(HITEM item, LONG* lower, LONG* upper) {
  WORD len = 0;
  BYTE* p = ItemFindAttr(item, DK_ARRAYBOUNDS, &len);
  if (!p || len < 8) return FALSE;
  if (lower) *lower = static_cast<LONG>(tarn::get32(p));
  if (upper) *upper = static_cast<LONG>(tarn::get32(p + 4));
  return TRUE;
}

// Stores the offset, element size and array bounds on the item, then advances offset. A '[' in the
// item's text is what makes it an array; bounds that do not parse fail the layout before the
// offset is stored.
BOOL CmpLayoutVariable(HITEM item, WORD* offset, BOOL windowParameters) {
  WORD type = ItemGetType(item);
  WORD size = 0;
  if (!ElementSize(item, type, &size)) return FALSE;
  std::string text = CmpItemText(item);
  size_t bracket = text.find('[');
  BOOL array = bracket != std::string::npos;
  if (array) {
    LONG lower = 0, upper = 0;
    if (!CmpParseArrayBounds(text.c_str() + bracket, &lower, &upper)) return FALSE;
    BYTE b[8];
    tarn::put32(b, static_cast<DWORD>(lower));
    tarn::put32(b + 4, static_cast<DWORD>(upper));
    if (!ItemStoreAttr(item, DK_ARRAYBOUNDS, b, 8)) return FALSE;
  } else if (ItemHasAttrRecord(item, DK_ARRAYBOUNDS)) {
    // Without this, a declaration that has lost its brackets would keep its old bounds and still
    // get an array's initialisation record.
    ItemRemoveAttr(OutlCurrentIndex(), item, DK_ARRAYBOUNDS);
  }
  if (!CmpStoreWord(item, DK_VAROFFSET, *offset) || !CmpStoreWord(item, DK_INT, size)) return FALSE;
  // The class name children repeat the variable's own offset, so this must run before offset moves
  // on.
  if (type == kClsObjFunction)
    for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c))
      if (ItemGetType(c) == kClassName && !CmpStoreWord(c, DK_VAROFFSET, *offset)) return FALSE;
  // The space taken can differ from the stored size. An array takes 2 bytes whatever its bounds:
  // with elements of size 8 at offset 6, size 8 is stored and the next variable starts at 8.
  // Receive window parameters take 4, user-defined variables passed as parameters 8.
  WORD space = size;
  if (array) space = 2;
  else if (windowParameters && CmpIsReceiveType(type)) space = 4;
  else if (type == kClsObjFunction && (windowParameters || ItemGetType(ItemParent(item)) == kIntParameters))
    space = 8;
  return CmpAddSize(offset, space);
}

BOOL CmpLayoutList(HITEM list, WORD* offset, BOOL windowParameters) {
  for (HITEM c = ItemFirstRealChild(list); c; c = ItemNextRealSibling(c))
    if (CmpIsVariableType(ItemGetType(c)) && !CmpLayoutVariable(c, offset, windowParameters)) return FALSE;
  return TRUE;
}

BOOL CmpLayoutGlobalList(HITEM list) {
  for (HITEM c = ItemFirstRealChild(list); c; c = ItemNextRealSibling(c)) {
    if (!CmpIsVariableType(ItemGetType(c))) continue;
    if (!CmpLayoutVariable(c, &globalSize, FALSE) || !CmpRun().addStoredVariable(c, 0)) return FALSE;
  }
  return TRUE;
}

BOOL CmpLayoutFunctions(HITEM list) {
  for (HITEM f = ItemFirstRealChild(list); f; f = ItemNextRealSibling(f)) {
    if (ItemGetType(f) != kIntFunName) continue;
    for (WORD section : {kIntLocals, kIntParameters}) {
      HITEM s = CmpChildOfType(f, section);
      if (!s) continue;
      // Locals and parameters each start again at 0, and each section item keeps its own total as
      // its DK_VAROFFSET.
      WORD size = 0;
      if (!CmpLayoutList(s, &size, FALSE) || !CmpStoreWord(s, DK_VAROFFSET, size)) return FALSE;
    }
    // Static variables go to the global area with an initialisation record, not into the
    // function's locals.
    if (HITEM statics = CmpChildOfType(f, kStaticVars))
      if (!CmpLayoutGlobalList(statics)) return FALSE;
  }
  return TRUE;
}

namespace {

BOOL LayoutWindowItem(HITEM item, WORD* offset) {
  WORD type = ItemGetType(item);
  if (!IsTopWindow(type) && !CmpStoreWord(item, DK_VAROFFSET, *offset)) return FALSE;
  if (ItemIsClassRef(item) && !ItemIsClassChildRef(item)) {
    // The run finds an object's class data by its ClassName's offset.
    BYTE at[2];
    tarn::put16(at, *offset);
    if (ItemTypeHasDataField(type, kClassName) && !ItemSetAttr(item, kClassName, DK_VAROFFSET, at, 2)) return FALSE;
    HITEM cls = ClsClassOf(item, FALSE);
    if (!cls) cls = ClsClassOf(item, TRUE);
    WORD size = 0;
    if (!cls || !CmpClassInstanceSize(cls, &size) || !CmpAddSize(offset, size)) return FALSE;
  }
  if (HITEM vars = CmpChildOfType(item, kFormVariables))
    if (!CmpLayoutList(vars, offset, FALSE)) return FALSE;
  if (HITEM fns = CmpChildOfType(item, kWindowFunctions))
    if (!CmpLayoutFunctions(fns)) return FALSE;
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (IsNonObjectSection(t) || ItemIsCommentLike(c)) continue;
    if (ItemIsWindowItem(c) || ItemIsObjectOrObjFunction(c)) {
      if (!LayoutChild(c, offset)) return FALSE;
    } else if (ItemFirstChild(c)) {
      // A contents or tool bar section: its objects are the window's.
      for (HITEM g = ItemFirstChild(c); g; g = ItemNextSibling(g))
        if ((ItemIsWindowItem(g) || ItemIsObjectOrObjFunction(g) || ItemGetType(g) == 270 ||
             ItemGetType(g) == 114) &&
            !LayoutChild(g, offset))
          return FALSE;
    }
  }
  return TRUE;
}

// A top-level window inside another (an MDI window's child form) has a
// variable block of its own for each of its windows: its data starts at 0.
BOOL LayoutChild(HITEM child, WORD* offset) {
  return IsTopWindow(ItemGetType(child)) ? CmpLayoutWindow(child) : LayoutWindowItem(child, offset);
}

}  // namespace

namespace {

constexpr WORD kInstanceVars = 265, kDerivedFrom = 243;

bool IsClassSection(WORD t) {
  return IsNonObjectSection(t) || t == kInstanceVars || t == kClassVars || t == kClassFunctions || t == kDerivedFrom;
}

// Only a window item that is a class reference, but not a class child reference, takes space;
// other items are just searched. With size at 12 and an object of 20 bytes, the object is stored
// at 12 and the next one at 32.
BOOL LayoutObjectsBelow(HITEM item, WORD* size) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemIsCommentLike(c) || IsClassSection(ItemGetType(c))) continue;
    if (ItemIsWindowItem(c) && ItemIsClassRef(c) && !ItemIsClassChildRef(c)) {
      HITEM cls = ClsClassOf(c, FALSE);
      if (!cls) cls = ClsClassOf(c, TRUE);
      WORD classSize = 0;
      BYTE at[2];
      tarn::put16(at, *size);
      if (!CmpStoreWord(c, DK_VAROFFSET, *size)) return FALSE;
      if (ItemTypeHasDataField(ItemGetType(c), kClassName) && !ItemSetAttr(c, kClassName, DK_VAROFFSET, at, 2))
        return FALSE;
      if (!cls || !CmpObjectClassSize(cls, c, &classSize) || !CmpAddSize(size, classSize)) return FALSE;
    }
    // The walk goes below a placed object too, after its size was added, so objects found there
    // come behind it.
    if (!LayoutObjectsBelow(c, size)) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CmpLayoutClassObjects(HITEM cls, WORD* size) { return LayoutObjectsBelow(cls, size); }

BOOL CmpLayoutWindow(HITEM window) {
  WORD offset = 0;
  if (!LayoutWindowItem(window, &offset)) return FALSE;
  // Parameters follow the variables and objects, and TRUE selects the parameter sizes in
  // CmpLayoutVariable.
  if (HITEM params = CmpChildOfType(window, kWindowParameters))
    if (!CmpLayoutList(params, &offset, TRUE)) return FALSE;
  // A window without any data is stored with size 2 rather than 0.
  if (offset == 0) offset = 2;
  return CmpStoreWord(window, DK_VAROFFSET, offset);
}

namespace {

// Items that are no class definition return TRUE so that the walk over the classes goes on.
BOOL LayoutClass(HITEM cls, LPARAM, LPVOID) {
  if (!CmpIsClassDefType(ItemGetType(cls))) return TRUE;
  WORD size = 0;
  // The size itself is not used here; a class whose instance size cannot be worked out stops the
  // layout.
  if (!CmpClassInstanceSize(cls, &size)) return FALSE;
  if (HITEM vars = CmpChildOfType(cls, kClassVars))
    if (!CmpLayoutGlobalList(vars)) return FALSE;
  if (HITEM fns = CmpChildOfType(cls, kClassFunctions))
    if (!CmpLayoutFunctions(fns)) return FALSE;
  return TRUE;
}

// The stored variable list as the Variables item's named blob.
BOOL StoreVariableList(HITEM variables) {
  WORD index = OutlCurrentIndex();
  WORD count = static_cast<WORD>(CmpConstantCount());
  WORD handle = 0;
  ItemGetAttr(variables, DK_RESOURCE, &handle, 2);
  // With no records, a list left by an earlier layout is released together with the attribute that
  // refers to it.
  if (!count) {
    if (handle) {
      BlobRelease(index, handle);
      ItemRemoveAttr(index, variables, DK_RESOURCE);
    }
    return TRUE;
  }
  // The count goes into the 2 bytes that CmpResetConstantArea(2) reserved at the front, and must
  // be there before the area is copied to the blob.
  CmpSetConstantAreaWord(0, count);
  if (!handle) {
    handle = BlobAcquire(index, nullptr, 0);
    if (!handle || !CmpStoreWord(variables, DK_RESOURCE, handle)) return FALSE;
  }
  const auto& area = CmpConstantArea();
  return BlobSetData(index, handle, area.data(), static_cast<DWORD>(area.size()), FALSE);
}

}  // namespace

BOOL CmpLayoutVariables() {
  CmpResetConstantArea(2);
  // The Variables item keeps the global area's size and stored list, which
  // the system variables need whatever sections the application has.
  HITEM variables = CmpMakeGlobalSection(kVariables);
  if (!variables) return FALSE;
  globalSize = 2;
  CmpResetInstanceSizes();
  if (!CmpForEachClass(LayoutClass, 0, nullptr)) return FALSE;
  WORD offset = globalSize;
  if (!CmpLayoutList(variables, &offset, FALSE)) return FALSE;
  globalSize = offset;
  if (HITEM fns = CmpGlobalSection(kIntFunctions))
    if (!CmpLayoutFunctions(fns)) return FALSE;
  if (!CmpForEachTopWindow([](HITEM w) { return CmpLayoutWindow(w); })) return FALSE;
  return CmpStoreWord(variables, DK_VAROFFSET, globalSize) && StoreVariableList(variables);
}

WORD CmpGlobalAreaSize() { return globalSize; }
// Keeps the attribute on the Variables item in step with globalSize; without that section only the
// size in memory changes.
void CmpSetGlobalAreaSize(WORD size) {
  globalSize = size;
  if (HITEM variables = CmpGlobalSection(kVariables)) CmpStoreWord(variables, DK_VAROFFSET, size);
}
