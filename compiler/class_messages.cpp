// Class message sends: the handler of a message sent to the current
// object's class (or a named base) is found at compile time, and the call
// passes the handler and its instance offset ahead of the message.
#include "compiler/class_messages.h"

#include <cstring>

#include "compiler/class_checks.h"
#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/compile_support.h"
#include "compiler/item_scope.h"
#include "compiler/outline_sections.h"
#include "compiler/parse_tree.h"
#include "compiler/reference_context.h"
#include "compiler/symbol_table.h"
#include "model/class_model.h"
#include "model/class_names.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "platform/kernel/bytes.h"
#include "platform/numlib/number.h"

namespace {

constexpr UINT kWrongArgumentCount = 3110, kConstantExpected = 3107, kDuplicateClassMessage = 2059,
               kOutsideClass = 3024, kNotAClassName = 3130, kNotInheritedByObject = 3136,
               kNotInheritedByClass = 3137;
constexpr WORD kSendClassMessageNamed = 444, kEngineSend = 589;
constexpr WORD kExtNumber = 85, kCodeGetHItem = 129;
constexpr BYTE kCDword = 28, kCWord = 26;

int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }

// The leaf gets its own copy of the 13 bytes, so the local Number may go when the function
// returns.
WORD NumberLiteral(LONG value) {
  NUMBER n;
  NumFromLong(&n, value);
  WORD leaf = CmpNewConstantBytes(n.b, 13, kValueNumber);
  return leaf;
}

// The message number: a Number literal.
WORD MessageOf(WORD arg) {
  // CmpErrorAt does not come back, so the copy below runs only for a node that holds 13 Number
  // bytes.
  if (CmpNodeByte(arg, ptn::Kind) != kNodeLiteral || CmpNodeByte(arg, ptn::ValueKind) != kValueNumber)
    CmpErrorAt(Position(arg), kConstantExpected);
  NUMBER n;
  std::memcpy(n.b, CmpNode(CmpNodeWord(arg, ptn::ValueOffset)), 13);
  int32_t v = 0;
  if (NumToLong(&n, &v) != 0) CmpErrorAt(Position(arg), kConstantExpected);
  return static_cast<WORD>(v);
}

// An entry with no base by the first lookup is tried once more by name; FromBases passes over one
// that still gives 0.
HITEM BaseOfEntry(HITEM entry) {
  HITEM base = ClsBaseOf(entry, FALSE);
  return base ? base : ClsBaseOf(entry, TRUE);
}

// "class:action" of each side, as the duplicate-message text names them.
std::string Side(HITEM cls, HITEM action) { return ClsDefName(cls) + ":" + CmpItemText(action); }

// The handler of a message among a class's direct bases, with the base's
// offset added; two bases handling it is 2059, none 3137.
void FromBases(WORD call, HITEM cls, WORD message, DWORD* action, WORD* offset) {
  // The walk goes on after a hit, since only a full pass shows that no second direct base handles
  // the message. Two bases that lead to the same action are still a duplicate: the test is on
  // foundIn, not on the action.
  HITEM foundIn = 0;
  for (HITEM ref = ClsFirstBaseRef(cls); ref; ref = ItemNextRealSibling(ref)) {
    HITEM base = BaseOfEntry(ref);
    if (!base || !CmpClassMessages(base)) continue;
    DWORD a = 0;
    WORD o = 0, flags = 0;
    if (!ClsLookupMessageAction(base, message, &a, &o, &flags) || !a) continue;
    if (foundIn) {
      // *action still names the first base's handler here, as it is overwritten only after this
      // test.
      std::string both = (Side(foundIn, *action) + ", " + Side(base, a)).substr(0, 80);
      CmpErrorAtLong(Position(call), kDuplicateClassMessage, reinterpret_cast<LPARAM>(both.c_str()));
    }
    // The handler's offset counts from the base and is moved to count from cls: 4 in a base that
    // lies at 10 gives 14.
    foundIn = base;
    *action = a;
    // The base's data lies at its offset within the class.
    *offset = static_cast<WORD>(o + ItemGetVarOffset(ref));
  }
  if (!foundIn) CmpErrorAt(Position(call), kNotInheritedByClass);
}

}  // namespace

// Finds the handler by one of four routes: a class child object, an object of a class, a class's
// direct bases, or the class named in the call. All of them leave action and offset set and the
// arguments at message, wParam, lParam, which the common end relies on. The two vectors run in
// parallel, so an insertion or removal in one needs its match in the other.
void CmpRewriteClassMessage(WORD call, WORD* number, std::vector<ParamDescriptor>* d, std::vector<WORD>* args) {
  BOOL named = *number == kSendClassMessageNamed;
  if (args->size() != (named ? 4u : 3u)) CmpErrorAt(Position(call), kWrongArgumentCount);
  // The named form has the class in front, which moves the message to index 1.
  WORD message = MessageOf((*args)[named ? 1 : 0]);
  DWORD action = 0;
  WORD offset = 0;
  HITEM object = cmpContext.object;
  if (!named) {
    if (object && ItemIsClassChildRef(object)) {
      WORD found = 0;
      HITEM a = ClsFindMessageAction(object, message, &found, &offset);
      if (!a) CmpErrorAt(Position(call), kNotInheritedByObject);
      action = a;
      // Actions of the chain's own links go through the engine's send.
      if (found) *number = kEngineSend;
    } else if (object && ItemIsClassRef(object)) {
      WORD flags = 0;
      if (!ClsLookupMessageAction(object, message, &action, &offset, &flags) || !action)
        CmpErrorAt(Position(call), kNotInheritedByObject);
    } else if (cmpContext.cls) {
      // Only the bases are searched, so a handler that the current class itself has for the
      // message is not considered.
      FromBases(call, cmpContext.cls, message, &action, &offset);
    } else {
      CmpErrorAt(Position(call), kOutsideClass);
    }
  } else {
    WORD target = (*args)[0];
    // A class name arrives as an operator node with function 129, whose first operand's value area
    // holds the item handle as 32 bits. Another shape gives 0 and is refused as not a class name.
    HITEM cls = CmpNodeByte(target, ptn::Kind) == kNodeOperator && CmpNodeWord(target, ptn::Link1) == kCodeGetHItem
                    ? tarn::get32(CmpNode(CmpNodeWord(CmpNodeWord(target, ptn::Operands), ptn::ValueOffset)))
                    : 0;
    if (!cls || !ItemIsClassDef(cls)) CmpErrorAtInt(Position(target), kNotAClassName, 1);
    HITEM current = cmpContext.cls;
    BOOL inObject = object && ItemIsClassRef(object) && !ItemIsClassDef(object);
    // Inside an object the derivation is judged from the object's class, which replaces the
    // context's class; the lookup with TRUE is the fallback when the first finds none.
    if (inObject) current = ClsClassOf(object, FALSE) ? ClsClassOf(object, FALSE) : ClsClassOf(object, TRUE);
    if (!current) CmpErrorAt(Position(call), kOutsideClass);
    CmpCheckDerivation(call, current, cls, inObject);
    WORD flags = 0;
    if (!CmpClassMessages(cls) || !ClsLookupMessageAction(cls, message, &action, &offset, &flags) || !action)
      CmpErrorAt(Position(call), kNotInheritedByObject);
    // The lookup counts from the named class, but the call needs the offset within the current
    // one: 6 in a base at 20 becomes 26.
    offset = static_cast<WORD>(offset + CmpBaseOffsetIn(current, cls));
    // The class has served its purpose at compile time and must go before the insertion below, or
    // it would stand between the offset and the message.
    args->erase(args->begin());
    d->erase(d->begin());
  }
  ParamDescriptor a, o;
  a.valueKind = o.valueKind = kValueNumber;
  a.itemType = o.itemType = kExtNumber;
  a.cType = kCDword;
  o.cType = kCWord;
  // The action must come first and the offset second, in step with the descriptors a and o. Three
  // arguments become five: action, offset, message, wParam, lParam.
  args->insert(args->begin(), {NumberLiteral(static_cast<LONG>(action)), NumberLiteral(offset)});
  d->insert(d->begin(), {a, o});
}
