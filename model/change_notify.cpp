/*
 * Sorts a reported edit by the item and property types involved and adjusts the current outline's
 * header flags to match. ItemNotifyChanged deals with a null item and with Insert items, then
 * Decide chooses between keeping code, clearing the item's own flag and discarding everything, and
 * DecideBelow repeats the choice over the subtree. The opening and conversion functions share
 * counters and the user's answer in EditState and do nothing without it. OutlStateNest has to
 * enter the outermost level before OutlConfirmConversion asks, because that step forgets the
 * previous answer.
 */
#include "model/change_notify.h"

#include "model/compiler_routines.h"
#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/type_info.h"
#include "platform/kernel/profile.h"

namespace {

constexpr UINT kConfirmConversionId = 2068;
constexpr UINT kOkCancelQuestion = 0x0001 | 0x0020;  // MB_OKCANCEL | MB_ICONQUESTION
constexpr int kIdOk = 1;
constexpr const char* kDefaultSection = "Tarnwick";

bool IsPositionHolder(WORD t) {
  switch (t) {
    case itype::OptionsPosition:
    case itype::OutlinePosition:
    case itype::OutlineState:
    case itype::ToolsPosition:
    case itype::ClassEditorPosition: return true;
    default: return false;
  }
}

bool IsPositionProperty(WORD t) {
  switch (t) {
    case itype::Visible:
    case itype::WindowHeight:
    case itype::WindowLeft:
    case itype::WindowTop:
    case itype::WindowWidth: return true;
    default: return false;
  }
}

bool IsStatementKeepingCode(WORD t) {
  switch (t) {
    case itype::BreakStmt:
    case itype::ElseIfStmt:
    case itype::ElseStmt:
    case itype::FunctionCall:
    case itype::IfStmt:
    case itype::JumpStmt:
    case itype::OnSqlError:
    case itype::ReturnStmt:
    case itype::SetStmt: return true;
    default: return false;
  }
}

bool IsInclude(WORD t) {
  if (t == itype::DBInclude || t == itype::IncludeFile || t == itype::SelectInclude) return true;
  if ((t >= 414 && t <= 423) || t == 427 || t == 428) return true;
  return ItemTypeListHas(itype::SelectInclude, t, TRUE);
}

bool IsCosmetic(WORD t) {
  switch (t) {
    case itype::BkgdText:
    case itype::Frame:
    case itype::Line:
    case itype::IconFile:
    case itype::PictFile:
    case itype::PictStore:
    case itype::PictFile2:
    case itype::BaseClassRef: return true;
    default: return false;
  }
}

void SetHeaderBit(BYTE bit, bool on) {
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] = static_cast<BYTE>(on ? hdr[ohdr::Flags] | bit : hdr[ohdr::Flags] & ~bit);
}

bool HeaderBit(BYTE bit) {
  BYTE* hdr = OutlCurrentHeader();
  return hdr && (hdr[ohdr::Flags] & bit);
}

void ClearSecondCompileBit() {
  if (HeaderBit(ohdr::fStringsAttached)) OutlSetFlag02(FALSE);
}

// The decision for one item; TRUE when it discarded compiled code.
BOOL Decide(WORD oldType, HITEM item, WORD propType) {
  if (ItemIsDesignPositionItem(item)) return FALSE;
  if (propType == kOwnTypeProperty) propType = ItemGetType(item);
  BOOL discarded = FALSE;
  // A change of type is judged on both sides: leaving a type that does not keep code discards even
  // when the new type would keep it.
  if ((oldType && !ItemChangeKeepsCode(oldType)) || !ItemChangeKeepsCode(propType)) {
    if (HeaderBit(ohdr::fCompiled)) ItemCompiler().discardCompiled();
    ClearSecondCompileBit();
    // Records the decision, so it is set also when fCompiled was clear and there was nothing to
    // throw away.
    discarded = TRUE;
  } else if (ItemChangeClearsItemCode(propType)) {
    ItemSetFlag0100(item, FALSE);
    ClearSecondCompileBit();
  }
  SetHeaderBit(ohdr::fModified, true);
  return discarded;
}

// Pre-order below item, stopping at the first item that discards.
BOOL DecideBelow(HITEM item) {
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) {
    // One discard covers the whole compiled state, so the items after it need no decision of their
    // own.
    if (Decide(0, c, kOwnTypeProperty)) return TRUE;
    if (DecideBelow(c)) return TRUE;
  }
  return FALSE;
}

const char* Section() { return errProgramTitle[0] ? errProgramTitle : kDefaultSection; }

}  // namespace

BOOL ItemIsDesignPositionItem(HITEM item) {
  if (!item) return FALSE;
  WORD t = ItemGetType(item);
  if (IsPositionHolder(t)) return TRUE;
  // A position property counts only directly under a position holder; the same property on an
  // ordinary window is application content.
  return IsPositionProperty(t) && IsPositionHolder(ItemGetType(ItemParent(item)));
}

BOOL ItemChangeKeepsCode(WORD t) {
  if (!t || IsStatementKeepingCode(t)) return TRUE;
  // Includes are tested before the weight, so one whose type weighs 0 still discards.
  if (IsInclude(t)) return FALSE;
  if (!ModelTypeCompileWeight(t)) return TRUE;
  return IsCosmetic(t);
}

BOOL ItemChangeClearsItemCode(WORD type) { return ModelTypeCompileWeight(type) != 0; }

BOOL ItemNotifyChanged(WORD oldType, HITEM item, WORD propType, BOOL withChildren) {
  if (!OutlCurrentHeader()) return FALSE;
  if (!item) {
    SetHeaderBit(ohdr::fModified, true);
    return FALSE;
  }
  // An item that was an Insert is judged as a former SetStmt, which keeps code, so propType alone
  // decides.
  if (oldType == itype::Insert) oldType = itype::SetStmt;
  else if (!oldType && ItemGetType(item) == itype::Insert) {
    SetHeaderBit(ohdr::fModified, true);
    return FALSE;
  }
  BOOL discarded = Decide(oldType, item, propType);
  if (withChildren && DecideBelow(item)) discarded = TRUE;
  return discarded;
}

void OutlConvertNest(BOOL on) {
  if (!EditState) return;
  // An unmatched close leaves the count at 0 instead of wrapping the WORD to 65535.
  WORD& n = EditState->conversionNesting;
  if (on) ++n;
  else if (n) --n;
}

void OutlStateNest(BOOL on) {
  if (!EditState) return;
  WORD& n = EditState->openNesting;
  if (on) {
    // Tested before the increment, so only the step from 0 to 1 forgets the answer. When one open
    // leads to another the count goes 0, 1, 2, and a yes given at level 1 still holds at level 2.
    if (!n) EditState->conversionAgreed = 0;
    ++n;
  } else if (n) {
    --n;
  }
}

BOOL OutlIsOpening() { return EditState && EditState->openNesting != 0; }

BOOL OutlConfirmConversion(HWND owner, LPCSTR fileName) {
  if (!EditState) return FALSE;
  if (EditState->conversionAgreed || EditState->autoConvert) return TRUE;
  // Only a yes is remembered; after a refusal the next call asks again.
  if (ErrMessageBox(owner, kConfirmConversionId, kOkCancelQuestion, fileName ? fileName : "") != kIdOk) return FALSE;
  EditState->conversionAgreed = 1;
  return TRUE;
}

void OutlReadAutoConvert() {
  // A nonzero flag, whether read earlier or set by OutlSetAutoConvertFlag, is kept; the profile is
  // read only while the flag is 0.
  if (EditState && !EditState->autoConvert)
    EditState->autoConvert = static_cast<WORD>(GetProfileInt(Section(), "AutoConvert", 0));
}

// Answers the previous value so that a caller can put it back.
WORD OutlSetAutoConvertFlag(WORD value) {
  if (!EditState) return 0;
  WORD old = EditState->autoConvert;
  EditState->autoConvert = value;
  return old;
}
