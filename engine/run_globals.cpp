#include "engine/run_globals.h"

#include <cstring>

#include "compiler/compile_scopes.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/symbol_table.h"
#include "engine/instance_vars.h"
#include "engine/arrays.h"
#include "engine/call_services.h"
#include "engine/engine.h"
#include "engine/registers.h"
#include "engine/run_context.h"
#include "engine/tools_library.h"
#include "model/class_model.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

HGLOBAL RunGlobalsHandle = 0;
WORD RunGlobalsSize = 0;

namespace {

constexpr UINT kErrGlobalsMemory = 2108;
constexpr UINT kErrWindowSysVars = 3513;
constexpr UINT kErrNumberSysVars = 3514;
constexpr BYTE kKindNumber = 1, kKindString = 2, kKindHandle = 3, kKindDate = 4, kKindObject = 7;

RunFileServices files;

// An array takes 2 bytes whatever its kind, since the variable holds only the array's id. A result
// of 0, as for a single object, means there is no storage of its own to set or free.
DWORD StorageBytes(const VarInitRecord& r) {
  if (r.array) return 2;
  switch (r.kind) {
    case kKindNumber: case kKindDate: return 13;
    case kKindString: return 4;
    case kKindHandle: return 2;
    default: return 0;
  }
}

HITEM VariablesItem() { return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Variables); }

BOOL InitVariables(FARADDR block, HITEM variables) {
  for (HITEM v = ItemFirstRealChild(variables); v; v = ItemNextRealSibling(v))
    if (!RunInitVariable(block, 0, v)) return FALSE;
  return TRUE;
}

// No resource record means there is nothing to do and counts as success; a record without the
// installed file services is a failure.
BOOL InitStoredVariables(FARADDR block, HITEM variables) {
  WORD blob = 0;
  if (!ItemHasAttrRecord(variables, DK_RESOURCE)) return TRUE;
  if (!files.blobGetData || !files.blobFreeCopy) return FALSE;
  ItemGetAttr(variables, DK_RESOURCE, &blob, sizeof blob);
  DWORD size = 0;
  BYTE* data = static_cast<BYTE*>(files.blobGetData(OutlCurrentIndex(), blob, &size));
  if (!data) return FALSE;
  std::vector<VarInitRecord> records;
  BOOL ok = RunParseStoredVariables(data, size, &records);
  // The parsed records are copies, so the data can go back before they are used, whether or not
  // the parse succeeded.
  files.blobFreeCopy(data);
  for (size_t i = 0; ok && i < records.size(); ++i) ok = RunInitVarStorage(block, records[i], 0);
  return ok;
}

// What the run's variables hold (strings, arrays, the strings and objects
// inside objects) goes back when the globals go: by the items of the
// outline the globals were made from, and by its stored list.
HGLOBAL globalsOutline = 0;
HITEM globalsVariables = 0;

// Clears the id or handle after releasing it, so a second pass over the same variable does not
// release it twice. Numbers, dates and handles own nothing and are left alone.
void FreeVarStorage(FARADDR block, const VarInitRecord& r) {
  DWORD bytes = StorageBytes(r);
  BYTE* p = bytes ? static_cast<BYTE*>(FarResolve(FarAdd(block, static_cast<LONG>(r.offset)), bytes)) : nullptr;
  if (!p) return;
  if (r.array) {
    ArrFree(tarn::get16(p));
    tarn::put16(p, 0);
  } else if (r.kind == kKindString) {
    HstrRelease(tarn::get32(p));
    tarn::put32(p, 0);
  }
}

void FreeStoredVariables(FARADDR block, HITEM variables) {
  WORD blob = 0;
  if (!ItemHasAttrRecord(variables, DK_RESOURCE) || !files.blobGetData || !files.blobFreeCopy) return;
  ItemGetAttr(variables, DK_RESOURCE, &blob, sizeof blob);
  DWORD size = 0;
  BYTE* data = static_cast<BYTE*>(files.blobGetData(OutlCurrentIndex(), blob, &size));
  if (!data) return;
  std::vector<VarInitRecord> records;
  // The result is not tested: if the fourth record of a list does not fit, the three before it are
  // still in records and are released.
  RunParseStoredVariables(data, size, &records);
  files.blobFreeCopy(data);
  for (const VarInitRecord& r : records) FreeVarStorage(block, r);
}

// Releases contents only while the same outline and the same variables item are current as when
// the globals were made. Another outline's items would give offsets that do not belong to this
// block.
void ReleaseGlobals() {
  HITEM variables = VariablesItem();
  if (!RunRegs.globals || !variables || variables != globalsVariables || OutlCurrentHeader() == nullptr ||
      OutlCurrentHeaderHandle() != globalsOutline)
    return;
  for (HITEM v = ItemFirstRealChild(variables); v; v = ItemNextRealSibling(v)) RunFreeVariable(RunRegs.globals, 0, v);
  FreeStoredVariables(RunRegs.globals, variables);
}

}  // namespace

void RunSetFileServices(const RunFileServices& services) { files = services; }
const RunFileServices& RunFiles() { return files; }

BOOL RunVarInitOfItem(HITEM item, VarInitRecord* r) {
  *r = VarInitRecord{};
  r->offset = ItemGetVarOffset(item);
  r->kind = CmpValueKindOfType(ItemGetType(item));
  WORD len = 0;
  // The bounds are two 32-bit values, lower then upper, so an attribute shorter than 8 bytes does
  // not make the variable an array.
  const BYTE* bounds = ItemFindAttr(item, DK_ARRAYBOUNDS, &len);
  if (bounds && len >= 8) {
    r->array = 1;
    r->lower = static_cast<LONG>(tarn::get32(bounds));
    r->upper = static_cast<LONG>(tarn::get32(bounds + 4));
    r->elementSize = static_cast<WORD>(ItemGetInt(item));
  }
  if (r->kind == kKindObject) r->classItem = CmpGetClassNameText(item, FALSE);
  return TRUE;
}

// A list of one plain and one array record takes 2 + 10 + 18 = 30 bytes. Sizes are checked before
// each read; on FALSE, out keeps the records read so far. The classItem field stays 0.
BOOL RunParseStoredVariables(const BYTE* data, DWORD size, std::vector<VarInitRecord>* out) {
  out->clear();
  if (size < 2) return FALSE;
  WORD count = tarn::get16(data);
  DWORD at = 2;
  for (WORD i = 0; i < count; ++i) {
    if (at + kVarInitBytes > size) return FALSE;
    VarInitRecord r;
    r.offset = tarn::get16(data + at);
    r.kind = data[at + 2];
    r.elementSize = tarn::get16(data + at + 3);
    r.array = data[at + 5];
    // Bytes 6-9 held a class-name pointer of the compiling program: never
    // followed.
    if (r.array > 1) return FALSE;
    at += kVarInitBytes;
    if (r.array) {
      if (at + kVarInitBoundsBytes > size) return FALSE;
      r.lower = static_cast<LONG>(tarn::get32(data + at));
      r.upper = static_cast<LONG>(tarn::get32(data + at + 4));
      at += kVarInitBoundsBytes;
    }
    out->push_back(r);
  }
  return TRUE;
}

BOOL RunInitVarStorage(FARADDR block, const VarInitRecord& r, WORD extra) {
  DWORD bytes = StorageBytes(r);
  if (!bytes) return TRUE;  // other kinds stay as the zero-filled block has them
  // A variable at offset 10 inside an object placed at 20 lands at block + 30; FarResolve is asked
  // for its full size there.
  FARADDR at = FarAdd(block, static_cast<LONG>(r.offset) + extra);
  BYTE* p = static_cast<BYTE*>(FarResolve(at, bytes));
  if (!p) return FALSE;
  if (r.array) {
    bool objects = r.kind == kKindObject;
    // An array of objects with no stored element size is created with size 1.
    WORD size = objects && r.elementSize == 0 ? 1 : r.elementSize;
    WORD id = objects ? ArrCreateObjects(size, r.lower, r.upper, r.classItem) : ArrCreate(size, r.lower, r.upper, r.kind, 0);
    if (!id) return FALSE;
    tarn::put16(p, id);
    return TRUE;
  }
  switch (r.kind) {
    case kKindNumber: Tools().fromShort(reinterpret_cast<NUMBER*>(p), 0); break;
    case kKindString:
      // Handle 0 is given a reference like any other, to match the HstrRelease that FreeVarStorage
      // makes on whatever handle it finds.
      HstrAddRef(0);
      tarn::put32(p, 0);
      break;
    case kKindHandle: tarn::put16(p, 0); break;
    // Only the first byte is written; the other 12 keep what they held.
    case kKindDate: p[0] = 0; break;
  }
  return TRUE;
}

BOOL RunInitVariable(FARADDR block, WORD extra, HITEM item) {
  VarInitRecord r;
  // A single object has no storage of its own, so its instance variables are walked instead. An
  // array of objects is one 2-byte id and takes the ordinary path.
  RunVarInitOfItem(item, &r);
  // The walk adds the object's own offset.
  if (r.kind == kKindObject && !r.array) return ClsForEachInstVarAt(item, extra, block);
  return RunInitVarStorage(block, r, extra);
}

// Has the same callback form as AddInstanceVariable, with the block's far address carried in the
// LPARAM.
BOOL RunCreateInstanceVar(LPARAM block, WORD offset, HITEM variable) {
  return RunInitVariable(static_cast<FARADDR>(block), offset, variable);
}

// Without a variables item there is no block, RunRegs.globals is left as it was and the result is
// still TRUE. On failure the block is not freed here; RunFreeGlobals does that.
BOOL RunCreateGlobals() {
  HITEM variables = VariablesItem();
  if (!variables) return TRUE;
  // For the variables item itself the offset field gives the size of the whole block. A size of 0
  // still allocates one byte.
  RunGlobalsSize = ItemGetVarOffset(variables);
  BOOL ok = FALSE;
  RunGlobalsHandle = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, RunGlobalsSize ? RunGlobalsSize : 1);
  if (RunGlobalsHandle) {
    RunRegs.globals = GlobalLockFar(RunGlobalsHandle);
    ok = RunRegs.globals && InitVariables(RunRegs.globals, variables) && InitStoredVariables(RunRegs.globals, variables);
    // Noted even when initialising failed, so that ReleaseGlobals can give back the variables
    // already made.
    globalsVariables = variables;
    globalsOutline = OutlCurrentHeaderHandle();
  }
  if (!ok) {
    ErrBox(0, kErrGlobalsMemory);
    return FALSE;
  }
  return TRUE;
}

void RunFreeGlobals() {
  // Must come first: it needs the locked block, RunRegs.globals and the two noted handles, all of
  // which are cleared below.
  ReleaseGlobals();
  globalsVariables = 0;
  globalsOutline = 0;
  if (RunGlobalsHandle) {
    GlobalUnlock(RunGlobalsHandle);
    GlobalFree(RunGlobalsHandle);
  }
  RunGlobalsHandle = 0;
  RunGlobalsSize = 0;
  RunRegs.globals = 0;
  // Unbinds the system variables, whose places mean nothing without this block.
  RunSysVars = RunSystemVarBinding{};
}

namespace {
BOOL AddInstanceVariable(LPARAM, WORD offset, HITEM variable) { return RunAddStoredVariable(variable, offset); }
}  // namespace

// Writes the layout RunParseStoredVariables reads: offset at 0, kind at 2, element size at 3,
// array flag at 5, four zero bytes, then the bounds at 10 and 14. The two must change together.
// Offset 40 with extra 6 is stored as 46.
BOOL RunAddStoredVariable(HITEM item, WORD extra) {
  VarInitRecord r;
  RunVarInitOfItem(item, &r);
  // The object's place becomes the base for its instance variables, each of which comes back here
  // through AddInstanceVariable; objects inside objects are flattened the same way.
  if (r.kind == kKindObject && !r.array)
    return ClsForEachInstVarOfClassWith(r.classItem, AddInstanceVariable, 0, static_cast<WORD>(r.offset + extra));
  BYTE rec[kVarInitBytes + kVarInitBoundsBytes] = {};
  tarn::put16(rec, static_cast<WORD>(r.offset + extra));
  rec[2] = r.kind;
  tarn::put16(rec + 3, r.elementSize);
  rec[5] = r.array;
  int n = kVarInitBytes;
  if (r.array) {
    tarn::put32(rec + 10, static_cast<DWORD>(r.lower));
    tarn::put32(rec + 14, static_cast<DWORD>(r.upper));
    n += kVarInitBoundsBytes;
  }
  return CmpAppendConstants(rec, n);
}

BOOL RunSystemVarsBound() { return RunSysVars.bound; }
WORD RunSystemVarOffset(int which) {
  const WORD places[] = {RunSysVars.hWndForm, RunSysVars.hWndMDI, RunSysVars.hWndItem, RunSysVars.wParam, RunSysVars.lParam};
  return which >= 0 && which < 5 ? places[which] : 0;
}

BOOL RunBindSystemVars() {
  // Set again only after all five names are found. A failure halfway may leave some places filled
  // in, but RunStoreSystemVars ignores them while bound is FALSE.
  RunSysVars.bound = FALSE;
  struct Want {
    const char* name;
    WORD* place;
    BYTE kind;
    UINT error;
  } wants[] = {
      {"hWndForm", &RunSysVars.hWndForm, kKindHandle, kErrWindowSysVars},
      {"hWndMDI", &RunSysVars.hWndMDI, kKindHandle, kErrWindowSysVars},
      {"hWndItem", &RunSysVars.hWndItem, kKindHandle, kErrWindowSysVars},
      {"wParam", &RunSysVars.wParam, kKindNumber, kErrNumberSysVars},
      {"lParam", &RunSysVars.lParam, kKindNumber, kErrNumberSysVars},
  };
  // The kind matters as much as the name: RunStoreSystemVars writes 2 bytes for a handle and 13
  // for a number, so a number written to a handle's place would run over its neighbours.
  for (const Want& w : wants) {
    SymbolInfo s;
    // Stores at these places resolve against the block's own size.
    if (!CmpLookupName(w.name, &s) || s.valueKind != w.kind) {
      ErrMessageBox(0, w.error, MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    *w.place = static_cast<WORD>(s.value);
  }
  RunSysVars.bound = TRUE;
  return TRUE;
}
