/*
 * Walks the outline below a parent, depth first, and turns each statement's text into a code block
 * stored with its item. The text is parsed and checked inside a guard, and the typed tree stays in
 * the shared compile buffer, from which the code is emitted and stored before the next item is
 * begun. A failure is recorded in cmpLastErrorId and cmpLastErrorItem and ends the walk, as FALSE
 * passes up through the recursion. Statements already flagged as compiled are skipped while
 * cmpDeclarationsValid is set.
 */
#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/compile_statements.h"

#include <cstring>

#include "compiler/code_emission.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "compiler/storage_layout.h"
#include "compiler/symbol_table.h"
#include "model/catch_frame.h"
#include "compiler/code_block.h"
#include "model/data_records.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/status_box_hooks.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/text.h"

BOOL cmpDeclarationsValid = FALSE;
UINT cmpLastErrorId = 0;
HITEM cmpLastErrorItem = 0;

namespace {

constexpr WORD kBreak = 43, kCheckWhen = 45, kEnableWhen = 74, kElseIf = 72, kElse = 73, kIf = 129, kWhile = 227,
               kCall = 123, kCase = 139, kSelectCase = 141, kReturn = 190, kSet = 201, kLoop = 155,
               kConstantDeclaration = 52, kIntFunName = 135, kIntReturns = 138;
constexpr UINT kNotPrecededByIf = 3124, kNoLoop = 3108, kConstantRequired = 3118, kSectionFull = 2112;
constexpr int kMaxLoopName = 40;

BOOL cancelled = FALSE;


// What a statement item is compiled as; 0 for nothing.
WORD CompileAs(HITEM item, WORD type) {
  switch (type) {
    case kCheckWhen:
    case kEnableWhen: return kEnableWhen;
    case kElseIf:
    case kIf:
    case kWhile: return kIf;
    case kCall:
    case kCase:
    case kSelectCase:
    case kReturn:
    case kSet: return type;
    default: return 0;
  }
  (void)item;
}

// The value kind of the enclosing function's Returns; Number outside one.
BYTE ReturnKindOf(HITEM item) {
  for (HITEM a = ItemParent(item); a; a = ItemParent(a))
    if (ItemGetType(a) == kIntFunName) {
      HITEM returns = CmpChildOfType(a, kIntReturns);
      HITEM first = ItemFirstRealChild(returns);
      BYTE kind = first ? CmpValueKindOfType(ItemGetType(first)) : 0;
      return kind ? kind : static_cast<BYTE>(kValueNumber);
    }
  return kValueNumber;
}

// A Break's name picks the Loop whose name begins with it, each taken as
// its first word.
BOOL LoopNamedBy(const std::string& loop, const std::string& name) {
  char l[kMaxLoopName + 1], n[kMaxLoopName + 1];
  TxtNormalizeName(loop.c_str(), l, sizeof l);
  TxtNormalizeName(name.c_str(), n, sizeof n);
  return TxtBeginsWith(l, n);
}

}  // namespace

// Unlike the CmpError functions this does not throw; the constant FALSE lets callers report and
// leave in one return statement.
BOOL CmpFailAt(HITEM item, UINT id) {
  cmpLastErrorId = id;
  cmpLastErrorItem = item;
  CmpReportError(item, 0, id);
  return FALSE;
}

// Cancel sticks: once seen, the status box is no longer pumped and the answer stays TRUE until
// CmpResetCancel.
BOOL CmpCancelled() {
  if (!cancelled && ModelStatusBoxPump() == IDCANCEL) cancelled = TRUE;
  return cancelled;
}
void CmpResetCancel() { cancelled = FALSE; }

HGLOBAL CmpCompileItem(HITEM item, WORD asType, UINT* error) {
  *error = 0;
  CmpBeginItem(item);  // moves the meter
  std::string text = CmpItemText(item);
  // Leaves before the guard with *error still 0, which tells the caller to store an empty block
  // rather than fail.
  if (asType == kEnableWhen && text.empty()) return 0;
  HGLOBAL tree = 0;
  int thrown = RunGuarded([&] {
    // Done inside the guard, so that a throw while the scopes are set up also ends as *error.
    CmpEnterItemScope(item);
    cmpReturnKind = ReturnKindOf(item);
    BOOL condition = FALSE;
    switch (asType) {
      case kConstantDeclaration: tree = CmpParseAs291(text.c_str(), item); break;
      case kEnableWhen:
      case kIf:
        tree = CmpParseAs288b(text.c_str());
        condition = TRUE;
        break;
      case kCall: tree = CmpParseAs287(text.c_str()); break;
      case kReturn: tree = CmpParseAs289(text.c_str()); break;
      case kSet: tree = CmpParseAs290(text.c_str()); break;
      // Case and Select Case come here, both parsed as a plain expression.
      default: tree = CmpParseAs288(text.c_str()); break;
    }
    if (!text.empty()) CmpCheckTree(condition);
  });
  if (thrown) {
    *error = static_cast<UINT>(thrown);
    // Only recorded, not reported: the CmpError functions handle their box before they throw.
    cmpLastErrorId = *error;
    cmpLastErrorItem = item;
    return 0;
  }
  return tree;
}

BOOL CmpEmitAndStore(HITEM item) {
  if (!CmpEmitCode()) {
    cmpLastErrorId = kTooComplexToCompile;
    cmpLastErrorItem = item;
    return FALSE;
  }
  LPBYTE base = CmpTreeBase();
  // The block carries its own size as a 16-bit word at byte 3; the same number is stored beside
  // the code as DK_INT.
  WORD size = tarn::get16(base + 3);
  if (!ItemStoreAttr(item, DK_CODE, base, size) || !CmpStoreWord(item, DK_INT, size)) return CmpFailAt(item, kSectionFull);
  return TRUE;
}

BOOL CmpResolveBreak(HITEM item) {
  std::string name = CmpItemText(item);
  // 40 characters and the terminating null fill the 41-byte buffers of LoopNamedBy.
  if (name.size() > kMaxLoopName) name.resize(kMaxLoopName);
  for (HITEM a = ItemParent(item); a; a = ItemParent(a)) {
    WORD t = ItemGetType(a);
    if (t != kSelectCase && t != kLoop && t != kWhile) continue;
    // A Break without a name takes the nearest Select Case, Loop or While. A named one passes over
    // every Select Case and While, however near, and stops at the first Loop that matches.
    if (!name.empty() && (t != kLoop || !LoopNamedBy(CmpItemText(a), name))) continue;
    BYTE b[4];
    tarn::put32(b, a);
    if (!ItemStoreAttr(item, DK_LONG, b, 4)) return CmpFailAt(item, kSectionFull);
    return TRUE;
  }
  return CmpFailAt(item, kNoLoop);
}

BOOL CmpCompileStatements(HITEM parent) {
  for (HITEM c = ItemFirstRealChild(parent); c; c = ItemNextRealSibling(c)) {
    WORD type = ItemGetType(c);
    WORD as = CompileAs(c, type);
    // Resolved on each walk, even when declarations are valid, because CompileAs gives 0 for a
    // Break and the compiled flag is not consulted.
    if (type == kBreak) {
      CmpBeginItem(c);
      if (!CmpResolveBreak(c)) return FALSE;
    } else if (type == kElseIf || type == kElse) {
      HITEM prev = ItemPrevRealSibling(c);
      WORD pt = prev ? ItemGetType(prev) : 0;
      // Else If may follow another Else If, so If, Else If, Else passes, while an Else right after
      // an Else fails.
      if (pt != kIf && pt != kElseIf) {
        CmpBeginItem(c);
        return CmpFailAt(c, kNotPrecededByIf);
      }
    }
    if (as && !(cmpDeclarationsValid && ItemGetFlag0100(c))) {
      UINT error = 0;
      HGLOBAL tree = CmpCompileItem(c, as, &error);
      if (error) return FALSE;
      if (tree) {
        if (!CmpEmitAndStore(c)) return FALSE;
        // A Case needs its value at compile time: the block just emitted is evaluated from the
        // compile buffer, then its stored code is replaced by the resulting LONG. This must happen
        // before another item reuses the buffer.
        if (type == kCase) {
          LONG value = 0;
          if (!RunGetNumberAsInt(CmpCompileBufferHandle(), &value, TRUE)) return CmpFailAt(c, kConstantRequired);
          ItemRemoveAttr(OutlCurrentIndex(), c, DK_CODE);
          BYTE b[4];
          tarn::put32(b, static_cast<DWORD>(value));
          if (!ItemStoreAttr(c, DK_LONG, b, 4)) return CmpFailAt(c, kSectionFull);
        }
      } else if (!ItemStoreAttr(c, DK_CODE, nullptr, 0) || !CmpStoreWord(c, DK_INT, 0)) {
        return CmpFailAt(c, kSectionFull);
      }
      // Set only after every store succeeded, so a statement that failed is compiled again on the
      // next walk.
      ItemSetFlag0100(c, TRUE);
      // Asked after the flag is set, so the statement just finished is kept when the user cancels.
      if (CmpCancelled()) return FALSE;
    }
    // Reached for skipped statements too, as their children may still need compiling.
    if (ItemFirstChild(c) && !CmpCompileStatements(c)) return FALSE;
  }
  return TRUE;
}
