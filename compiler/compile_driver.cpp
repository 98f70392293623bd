// The compile driver: the whole application in a fixed sequence of phases,
// each announced in the status box; with the declarations still valid only
// the statements not marked compiled are compiled again.
#include <cstdio>
#include <string>
#include <vector>

#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/class_checks.h"
#include "compiler/class_menus.h"
#include "compiler/class_paths.h"
#include "compiler/late_bound.h"
#include "compiler/code_emission.h"
#include "compiler/compile_statements.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/declaration_walk.h"
#include "compiler/expression_check.h"
#include "compiler/external_decls.h"
#include "compiler/failure_text.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/parse_tree.h"
#include "compiler/storage_layout.h"
#include "compiler/stored_pictures.h"
#include "compiler/stored_symbols.h"
#include "compiler/symbol_table.h"
#include "model/run_state.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_flags.h"
#include "model/item_class.h"
#include "compiler/code_block.h"
#include "compiler/run_routines.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "model/status_box_hooks.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kCompiling = 3501, kExecutableCode = 3502, kApplicationActions = 3503, kConstantsPhase = 3504,
               kFinished = 3505, kFields = 3506, kInternalFunctions = 3507, kClassActions = 3508,
               kMessageActions = 3509, kSymbolTable = 3510, kVariablesPhase = 3511, kWindowActions = 3512,
               kResourcesPhase = 3539, kClassMessages = 3540, kExternalFunctionsPhase = 3541, kNamedMenus = 3631;
constexpr UINT kNoMemory = 3301, kVariablesFailed = 3170, kConstantExpected = 3107, kConstantRequired = 3118,
               kDuplicateOn = 3125, kSectionFull = 2112, kCannotLoadResource = 3151,
               kCannotOpenIcon = 3201, kBadIcon = 3202, kResourceLoadError = 3634;
constexpr WORD kConstants = 52, kSystemConstants = 208, kUserConstants = 222, kIntFunctions = 134,
               kIntFunName = 135, kIntLocals = 136, kIntParameters = 137, kIntReturns = 138, kDoActions = 70,
               kClassDefines = 244, kAppActions = 28, kOnActions = 173, kOnMessage = 174, kTplMethods = 340,
               kNamedMenusList = 299, kResources = 406, kResFile = 410, kIconFile = 128;

std::string lastFailure;
// What the picture loader said of the resource file being loaded.
std::string resourceLoadError;

// The outline whose strings the detached segments hold since its last
// compile: only then are the code blocks kept by a recompile still valid.
HGLOBAL stringsOfHeader = 0;

// A freed outline's header handle may come back for another outline,
// whose strings are then not the ones attached.
void ForgetFreedOutline(HGLOBAL header) {
  if (header == stringsOfHeader) stringsOfHeader = 0;
}

struct Phase {
  explicit Phase(UINT id) { ModelStatusBoxSetLine2(id); }
};

BYTE* Header() { return OutlCurrentHeader(); }
void SetHeaderBit(BYTE bit, bool on) {
  if (BYTE* h = Header()) h[ohdr::Flags] = static_cast<BYTE>(on ? h[ohdr::Flags] | bit : h[ohdr::Flags] & ~bit);
}
bool HeaderBit(BYTE bit) { return Header() && (Header()[ohdr::Flags] & bit); }

// The first error of the compile says what went wrong, its values filled
// in; the boxes that follow it (3170, 3176) only say which phase failed.
void NoteFailure(UINT id, HITEM item) {
  char text[256] = "";
  if (id) LoadString(tarn::ProgramInstance(), id, text, sizeof text);
  if (*CmpFailureText()) lastFailure = CmpFailureText();
  else lastFailure = id ? (text[0] ? std::string(text) : "error " + std::to_string(id)) : "the compile was cancelled";
  if (item) {
    std::string what = CmpItemText(item);
    if (!what.empty()) lastFailure += " (at \"" + what.substr(0, 60) + "\")";
  }
}

void Box(UINT id) {
  if (!RunState.quietEvaluation) CmpReportError(0, 0, id);
}

// The outline's stored string segments: the strings are detached while a
// compile runs and attached again at its end.
void FreeOutlineStringSegments() {
  if (!Header()) return;
  for (int i = 0; i < ohdr::kStringSegmentCount; ++i) {
    WORD desc = tarn::get16(Header() + ohdr::StringSegments + 2 * i);
    if (desc) OutlHeapSegFree(desc);
    tarn::put16(Header() + ohdr::StringSegments + 2 * i, 0);
  }
}

// Every constant's value and size.
BOOL CompileConstants() {
  Phase phase(kConstantsPhase);
  HITEM constants = CmpGlobalSection(kConstants);
  for (WORD section : {kSystemConstants, kUserConstants})
    for (HITEM c = ItemFirstRealChild(CmpChildOfType(constants, section)); c; c = ItemNextRealSibling(c)) {
      UINT error = 0;
      if (!CmpCompileItem(c, kConstants, &error)) return FALSE;
      if (!CmpEmitAndStore(c)) return FALSE;
      BYTE kind = CmpValueKindOfType(ItemGetType(c));
      BYTE value[13] = {};
      WORD size = kind == kValueString ? 4 : kind == kValueHandle ? 2 : 13;
      LPBYTE block = CmpTreeBase();
      if (!CmpEvalConstExpr(block, tarn::get16(block + 3), kind, value, &size)) {
        return CmpFailAt(c, kConstantExpected);
      }
      ItemRemoveAttr(OutlCurrentIndex(), c, DK_CODE);
      if (!ItemStoreAttr(c, DK_STRUCT, value, size) || !CmpStoreWord(c, DK_INT, size)) {
        CmpReportError(c, 0, kSectionFull);
        return FALSE;
      }
      CmpSetConstantValue(c, value, static_cast<BYTE>(size));
      if (CmpCancelled()) return FALSE;
    }
  return TRUE;
}

// The On message numbers of one actions list; a second On of one number
// in the list is an error.
BOOL CompileOnItems(HITEM actions) {
  for (HITEM c = ItemFirstRealChild(actions); c; c = ItemNextRealSibling(c)) {
    if (ItemGetType(c) != kOnMessage) continue;
    UINT error = 0;
    if (!CmpCompileItem(c, kOnMessage, &error)) return FALSE;
    if (!CmpEmitAndStore(c)) return FALSE;
    LONG number = 0;
    if (!RunGetNumberAsInt(CmpCompileBufferHandle(), &number, TRUE)) {
      return CmpFailAt(c, kConstantRequired);
    }
    ItemRemoveAttr(OutlCurrentIndex(), c, DK_CODE);
    if (!CmpStoreWord(c, DK_INT, static_cast<WORD>(number))) {
      Box(kNoMemory);
      return FALSE;
    }
    if (CmpFindOnMessage(actions, static_cast<WORD>(number), c)) {
      return CmpFailAt(c, kDuplicateOn);
    }
  }
  return TRUE;
}

// Every Message Actions list of the application.
BOOL CompileMessageActions(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    if (t == kTplMethods || ItemIsCommentLike(c)) continue;
    if ((t == kOnActions || t == kAppActions) && !CompileOnItems(c)) return FALSE;
    if (t != kOnMessage && ItemFirstChild(c) && !CompileMessageActions(c)) return FALSE;
  }
  return TRUE;
}

// The function record the engine's internal calls read.
BOOL StoreFunctionRecord(HITEM f) {
  BYTE r[18] = {};
  HITEM params = CmpChildOfType(f, kIntParameters), locals = CmpChildOfType(f, kIntLocals);
  tarn::put32(r, CmpChildOfType(f, kDoActions));
  tarn::put32(r + 4, params);
  tarn::put32(r + 8, locals);
  HITEM ret = ItemFirstRealChild(CmpChildOfType(f, kIntReturns));
  BYTE kind = ret ? CmpValueKindOfType(ItemGetType(ret)) : 0;
  tarn::put16(r + 12, kind ? kind : static_cast<BYTE>(kValueNumber));
  tarn::put16(r + 14, locals ? ItemGetVarOffset(locals) : 0);
  tarn::put16(r + 16, params ? ItemGetVarOffset(params) : 0);
  if (ItemStoreAttr(f, DK_STRUCT, r, sizeof r)) return TRUE;
  Box(kNoMemory);
  return FALSE;
}

// The function records of the functions below the item.
BOOL StoreFunctionRecords(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    if (ItemGetType(c) == kIntFunName && !StoreFunctionRecord(c)) return FALSE;
    if (ItemFirstChild(c) && ItemGetType(c) != kDoActions && !StoreFunctionRecords(c)) return FALSE;
  }
  return TRUE;
}

// Statements below the item and the function records of its functions.
BOOL CompileSubtree(HITEM item) { return CmpCompileStatements(item) && StoreFunctionRecords(item); }

// The menu records of a window and of the forms inside it (an MDI
// window's children).
BOOL StoreMenuRecords(HITEM window) {
  if (!CmpStoreMenuRecord(window)) return CmpFailAt(window, kNoMemory);
  for (HITEM section = ItemFirstRealChild(window); section; section = ItemNextRealSibling(section))
    for (HITEM c = ItemFirstRealChild(section); c; c = ItemNextRealSibling(c))
      if (CmpIsTopWindowType(ItemGetType(c)) && !StoreMenuRecords(c)) return FALSE;
  return TRUE;
}

// A resource's file loaded into its picture blob, unless the blob kept
// from the last compile still has its data.
BOOL LoadResource(HITEM resource) {
  HITEM file = CmpChildOfType(resource, kResFile);
  std::string path = CmpItemText(file);
  if (path.empty()) return TRUE;
  WORD index = OutlCurrentIndex();
  WORD have = ItemGetPicture(index, resource, kOwnTypeProperty);
  DWORD size = 0;
  if (ItemGetFlag0100(resource) && have) {
    if (LPVOID copy = BlobGetData(index, have, &size)) {
      BlobFreeCopy(copy);
      if (size) {
        BlobSetFlag(index, have, TRUE);
        return TRUE;
      }
    }
  }
  WORD t = ItemGetType(resource);
  WORD kind = t == 408 ? 2 : t == 409 ? 3 : 1;
  resourceLoadError.clear();
  WORD h = ItemSetPicture(index, resource, kOwnTypeProperty, path.c_str(), kind, nullptr, 0);
  // The file's bytes go into the application with it.
  if (h && !BlobRefreshFromFile(index, h)) h = 0;
  if (!h) {
    if (resourceLoadError.empty()) return CmpFailAt(file, kCannotLoadResource);
    // The loader said what went wrong: its words, at the file's item.
    cmpLastErrorId = kResourceLoadError;
    cmpLastErrorItem = file;
    CmpReportErrorText(file, 0, kResourceLoadError, resourceLoadError.c_str());
    return FALSE;
  }
  BlobSetFlag(index, h, TRUE);
  return TRUE;
}

BOOL CompileResources() {
  Phase phase(kResourcesPhase);
  BlobEnum(OutlCurrentIndex(), CmpUnmarkResourceBlob);
  // A file that cannot be read is told at its item, not in a box of its own.
  ResourceErrorReporter previous = ItemSetResourceErrorReporter([](LPCSTR text) { resourceLoadError = text; });
  BOOL ok = TRUE;
  for (HITEM r = ItemFirstRealChild(CmpGlobalSection(kResources)); ok && r; r = ItemNextRealSibling(r)) {
    CmpBeginItem(r);
    ok = LoadResource(r);
    if (ok) ItemSetFlag0100(r, TRUE);
  }
  ItemSetResourceErrorReporter(previous);
  return ok;
}

// A window's icon file stored as its icon picture; no file clears it.
BOOL LoadIconFile(HITEM window) {
  char path[260] = "";
  ItemGetChildText(window, kIconFile, path, sizeof path);
  WORD index = OutlCurrentIndex();
  if (!path[0]) {
    if (ItemGetPicture(index, window, kIconFile)) ItemClearPicture(index, window, kIconFile);
    return TRUE;
  }
  // The platform's open takes the DOS-style names that applications carry.
  OFSTRUCT of{};
  HFILE f = OpenFile(path, &of, OF_READ);
  UINT error = f != HFILE_ERROR ? 0 : kCannotOpenIcon;
  std::vector<BYTE> bytes;
  if (f != HFILE_ERROR) {
    LONG size = _llseek(f, 0, FILE_END);
    _llseek(f, 0, FILE_BEGIN);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (size <= 0 || _lread(f, bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) error = kBadIcon;
    _lclose(f);
  }
  // A named picture keeps only the name: its bytes are read into it here,
  // so that they go into the application with it.
  WORD h = error ? 0 : ItemSetPicture(index, window, kIconFile, path, 2, nullptr, 0);
  if (h && !BlobLoadObjectFile(index, h)) {
    error = kBadIcon;
    h = 0;
  }
  if (!h) {
    ItemClearPicture(index, window, kIconFile);
    return error ? CmpFailAt(window, error) : FALSE;
  }
  BlobSetFlag(index, h, TRUE);
  return TRUE;
}

BOOL CompileCode() {
  Phase phase(kExecutableCode);
  if (!CompileResources()) return FALSE;
  {
    Phase functions(kInternalFunctions);
    HITEM fns = CmpGlobalSection(kIntFunctions);
    if (fns && !CompileSubtree(fns)) return FALSE;
  }
  if (HITEM menus = CmpGlobalSection(kNamedMenusList); menus && ItemFirstRealChild(menus)) {
    Phase named(kNamedMenus);
    if (!CmpCompileStatements(menus)) return FALSE;
  }
  {
    Phase app(kApplicationActions);
    if (HITEM actions = CmpGlobalSection(kAppActions))
      if (!CmpCompileStatements(actions)) return FALSE;
  }
  {
    Phase classes(kClassActions);
    for (HITEM c = ItemFirstRealChild(CmpGlobalSection(kClassDefines)); c; c = ItemNextRealSibling(c))
      if (CmpIsClassDefType(ItemGetType(c)) && !(CompileSubtree(c) && StoreMenuRecords(c))) return FALSE;
  }
  {
    Phase windows(kWindowActions);
    if (!CmpForEachTopWindow([](HITEM w) {
          return CmpStoreWindowPictures(w) && CompileSubtree(w) && StoreMenuRecords(w) && LoadIconFile(w);
        }))
      return FALSE;
  }
  BlobEnum(OutlCurrentIndex(), CmpMarkResourceBlob);
  return TRUE;
}

// Drops what a failed compile leaves: no symbol table, declarations not
// valid, the status box gone.
void FailureCleanUp() {
  CmpFreePackedSymbols();
  CmpFreeStoredSymbols();
  CmpClearConstantValues();
  SetHeaderBit(ohdr::fCompiled, false);
  OutlSetCountMode(FALSE);
  ModelStatusBoxDestroy();
}

BOOL BuildSymbolTable() {
  Phase phase(kSymbolTable);
  WORD globals = CmpGlobalAreaSize();
  if (!CmpSymbolsBegin(&globals)) {
    Box(kNoMemory);
    return FALSE;
  }
  CmpSetGlobalAreaSize(globals);
  HITEM failed = 0;
  UINT error = 0;
  if (!CmpDeclareApplication(&failed, &error)) {
    if (error) CmpFailAt(failed, error);
    CmpSymbolsClear();
    return FALSE;
  }
  // A table that cannot be packed or stored is said, not passed over.
  if (!CmpSymbolsPack() || !CmpStorePackedSymbols()) {
    Box(kNoMemory);
    cmpLastErrorId = kNoMemory;
    cmpLastErrorItem = 0;
    CmpSymbolsClear();
    return FALSE;
  }
  return TRUE;
}

BOOL Compile(WORD* declarationsWereValid) {
  cmpLastErrorId = 0;
  cmpLastErrorItem = 0;
  CmpResetCancel();
  cmpContext = CmpItemContext{};
  cmpObjectsAreScopes = !CmpDesignOptionYes(439);
  if (!CmpResolveClassReferences()) return FALSE;
  // Code kept from the last compile is valid only while the detached
  // string segments hold this outline's strings.
  if (stringsOfHeader != OutlCurrentHeaderHandle()) SetHeaderBit(ohdr::fCompiled, false);
  cmpDeclarationsValid = HeaderBit(ohdr::fCompiled);
  if (!cmpDeclarationsValid) {
    FreeOutlineStringSegments();
    stringsOfHeader = 0;
    CmpClearConstantValues();
    {
      Phase externals(kExternalFunctionsPhase);
      if (!CmpCompileExternals()) return FALSE;
    }
    {
      Phase variables(kVariablesPhase);
      if (!CmpLayoutVariables()) {
        if (!cmpLastErrorId) Box(kVariablesFailed);
        if (!cmpLastErrorId) cmpLastErrorId = kVariablesFailed;
        return FALSE;
      }
    }
    if (!BuildSymbolTable()) return FALSE;
    if (!CompileConstants()) return FALSE;
    Phase fields(kFields);
  } else {
    if (declarationsWereValid) *declarationsWereValid = 1;
    if (!CmpLoadStoredSymbols()) {
      // The kept table was lost: build everything again.
      SetHeaderBit(ohdr::fCompiled, false);
      return Compile(declarationsWereValid);
    }
  }
  // Late-bound tables start again with the declarations; class child
  // offsets are needed by the message tables and the calls.
  if (!CmpClearLateBoundTables(!cmpDeclarationsValid) ||
      !CmpForEachTopWindow([](HITEM w) { return CmpStoreClassChildOffsets(w); }))
    return FALSE;
  if (!CmpAssignAllControlIds()) {
    if (!cmpLastErrorId) Box(kNoMemory);
    return FALSE;
  }
  {
    Phase messages(kMessageActions);
    if (!CompileMessageActions(CmpApplicationItem())) return FALSE;
  }
  {
    Phase classMessages(kClassMessages);
    if (!CmpBuildClassMessageTables()) return FALSE;
  }
  if (!CompileCode() || !CmpMergeLateBoundTables()) return FALSE;
  FreeOutlineStringSegments();
  if (!CmpRun().bindSystemVars() || !HstrAttachSegments()) {
    Box(kNoMemory);
    return FALSE;
  }
  stringsOfHeader = OutlCurrentHeaderHandle();
  return TRUE;
}

}  // namespace

BOOL CmpCompileApplication(WORD* work) {
  if (work) *work = 0;
  lastFailure.clear();
  CmpClearFailureText();
  if (!Header() || !CmpApplicationItem()) {
    lastFailure = "there is no application to compile";
    return FALSE;
  }
  if (HeaderBit(ohdr::fStringsAttached)) return TRUE;
  if (!ModelStatusBoxCreate(0)) {
    Box(kNoMemory);
    lastFailure = "the status box could not be made";
    return FALSE;
  }
  if (ModelUnattendedBuild())
    if (HWND box = ModelStatusBoxWindow()) ShowWindow(GetDlgItem(box, IDCANCEL), SW_HIDE);
  ModelStatusBoxSetLine1(kCompiling);
  // Everything is compiled when the declarations are not valid (a freshly
  // read or made outline among them): the meter counts the whole outline.
  if (!HeaderBit(ohdr::fCompiled)) OutlSetCountMode(FALSE);
  ModelStatusBoxShow(static_cast<LONG>(OutlCompileTotal()));
  OutlSetFreedHook(ForgetFreedOutline);
  BOOL ok = Compile(work);
  cmpCurrentItem = 0;
  if (!ok) {
    NoteFailure(cmpLastErrorId, cmpLastErrorItem);
    FailureCleanUp();
    return FALSE;
  }
  ModelStatusBoxSetLine2(kFinished);
  SetHeaderBit(ohdr::fCompiled, true);
  OutlSetFlag02(TRUE);
  OutlSetCountMode(TRUE);
  ModelStatusBoxDestroy();
  return TRUE;
}

LPCSTR CmpLastFailure() { return lastFailure.c_str(); }
