// Window fields: reads and writes of data fields, scroll bars and check
// boxes named by their parent and control id (RunFieldWindow). Field text
// is read whole, so a long text is never cut before it is converted.
#include <cstring>
#include <vector>

#include "engine/formats.h"
#include "engine/handler_services.h"
#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/strings.h"
#include "engine/tools_library.h"
#include "platform/user/controls.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace {

// Field handlers build a Field from the node, which resolves the window, its parent and the
// control id in one step. Reads fetch the text through FieldText and convert it by the field's
// format; writes format the node's last operand and set it as the item's text. Scroll bars and
// check boxes skip the text and talk to the control directly. Text that does not convert reads as
// NULL, and a value that cannot be formatted is shown as empty text.
struct Field {
  HWND window = 0, parent = 0;
  WORD id = 0;
  explicit Field(const BYTE* node) { window = RunFieldWindow(node, &parent, &id); }
};

// The field's whole text, with room for the conversions that rewrite it in
// place (at least kValueTextBytes).
std::vector<char> FieldText(const Field& f) {
  // A negative length counts as an empty text, which keeps the size computed below positive.
  int length = RunHandlers().getItemTextLength(f.parent, f.id);
  if (length < 0) length = 0;
  std::vector<char> text(static_cast<size_t>(length) + 1 < kValueTextBytes ? kValueTextBytes : length + 1, 0);
  RunHandlers().getItemText(f.parent, f.id, text.data(), static_cast<int>(text.size()));
  // Ends the text even if the read filled the buffer to its last byte.
  text.back() = 0;
  return text;
}

void GetWindowHandle(const BYTE* node) {
  Field f(node);
  tarn::put16(RunNodeResult(node), static_cast<WORD>(f.window));
}

void GetNumber(const BYTE* node) {
  Field f(node);
  NUMBER r;
  // NULL is the answer for an empty field, so it is set before the text is looked at.
  Tools().setNull(&r);
  std::vector<char> text = FieldText(f);
  if (text[0]) {
    bool done = false;
    // The plain conversion is tried first, except for percentages, which go straight to the
    // field's own format below.
    if (RunGetFormatIndex(f.window, kAttrFormat) != FMT_Percentage && FmtNormalizeNumberText(f.window, text.data()))
      done = Tools().fromText(&r, text.data()) == NUM_OK;
    if (!done) {
      text = FieldText(f);  // the normaliser may have rewritten it
      if (!FmtTextToNumber(f.window, &r, text.data(), TRUE)) Tools().setNull(&r);
    }
  }
  *ResultNumber(node) = r;
}

void GetDate(const BYTE* node) {
  Field f(node);
  NUMBER r;
  std::vector<char> text = FieldText(f);
  // r holds nothing usable until the conversion succeeds, so a failure, an empty text included,
  // must set it to NULL.
  if (!FmtTextToDate(f.window, &r, text.data(), TRUE)) Tools().setNull(&r);
  *ResultNumber(node) = r;
}

void GetString(const BYTE* node) {
  Field f(node);
  std::vector<char> text = FieldText(f);
  if (!RunKeepFieldMask && RunGetFormatIndex(f.window, kAttrInputMask) == FMT_Picture)
    RunUnmaskFieldText(f.window, text.data());
  // Measured only now, because removing the mask rewrites the text in place.
  DWORD length = static_cast<DWORD>(std::strlen(text.data()));
  // An empty field gives handle 0 instead of an empty string; "abc" gets 4 bytes with its
  // terminator.
  HSTRING h = length ? HstrCreate(length + 1) : 0;
  if (h) HstrAssign(h, text.data(), length + 1);
  RunHstrAssign(RunNodeResult(node), h);
}

void PutNumber(const BYTE* node) {
  Field f(node);
  char text[kValueTextBytes];
  // The value is the last operand; those before it serve to name the field.
  if (!FmtFormatNumber(f.window, text, OperandNumber(node, NodeOperandCount(node) - 1), TRUE)) text[0] = 0;
  RunHandlers().setItemText(f.parent, f.id, text);
}

void PutDate(const BYTE* node) {
  Field f(node);
  char text[kValueTextBytes];
  if (!FmtDateToText(f.window, text, OperandNumber(node, NodeOperandCount(node) - 1))) text[0] = 0;
  RunHandlers().setItemText(f.parent, f.id, text);
}

void PutString(const BYTE* node) {
  Field f(node);
  const BYTE* value = LastOperand(node);
  {
    // The block ends the lock before the value's temporary is released.
    RunLockedString s(tarn::get32(RunNodeValue(value)));
    RunHandlers().setItemText(f.parent, f.id, s.text());
  }
  RunClearTemp(value);
}

void GetScroll(const BYTE* node) {
  Field f(node);
  // SB_CTL because the window is itself a scroll bar control, not a window with scroll bars at its
  // edges.
  Tools().fromLong(ResultNumber(node), GetScrollPos(f.window, SB_CTL));
}

void PutScroll(const BYTE* node) {
  Field f(node);
  int32_t position = 0;
  // A position that does not convert, such as NULL, moves the bar to 0.
  if (Tools().toLong(OperandNumber(node, NodeOperandCount(node) - 1), &position) != NUM_OK) position = 0;
  SetScrollPos(f.window, SB_CTL, position, TRUE);
}

void GetCheck(const BYTE* node) {
  Field f(node);
  // The state is passed on as it is, so a three-state box can also give 2; a missing window reads
  // as 0.
  LRESULT state = f.window ? SendMessage(f.window, BM_GETCHECK, 0, 0) : 0;
  Tools().fromLong(ResultNumber(node), static_cast<int32_t>(state));
}

void PutCheck(const BYTE* node) {
  Field f(node);
  if (f.window) RunHandlers().setRadioCheck(f.window, RunIsFalse(LastOperand(node)) ? 0 : 1);
}

}  // namespace

void RunSetFieldHandlers() {
  RunSetOpcode(OP_GETFHND, GetWindowHandle, 0, 0, 0, 0);
  RunSetOpcode(OP_GETFNUM, GetNumber, 0, 0, 0, 0);
  RunSetOpcode(OP_GETFDAT, GetDate, 0, 0, 0, 0);
  RunSetOpcode(OP_GETFSTR, GetString, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTFNUM, PutNumber, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTFDAT, PutDate, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTFSTR, PutString, 0, 0, 0, 0);
  RunSetOpcode(OP_GETSCROLL, GetScroll, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTSCROLL, PutScroll, 0, 0, 0, 0);
  RunSetOpcode(OP_GETCHECK, GetCheck, 0, 0, 0, 0);
  RunSetOpcode(OP_PUTCHECK, PutCheck, 0, 0, 0, 0);
}
