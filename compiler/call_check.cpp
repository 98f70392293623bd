#include "compiler/call_check.h"

#include <cstring>

#include "compiler/access_codes.h"
#include "compiler/class_call_binding.h"
#include "compiler/class_messages.h"
#include "compiler/code_emission.h"
#include "compiler/compile_errors.h"
#include "compiler/expression_check.h"
#include "compiler/node_codes.h"
#include "compiler/parse_tree.h"
#include "compiler/reference_context.h"
#include "compiler/reference_nodes.h"
#include "compiler/references.h"
#include "compiler/symbol_table.h"
#include "compiler/opcodes.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr UINT kReceiveNeedsVariable = 3017;
constexpr UINT kWrongArgumentCount = 3110;
constexpr UINT kParameterMismatch = 3113;
constexpr UINT kBadReceiveWindowArgument = 3152;
constexpr UINT kTooManyParameters = 3153;
constexpr UINT kWindowParamsWithName = 3154;
constexpr UINT kReceiveWindowParameter = 3185;
constexpr UINT kSemiQualifiedData = 3147;

constexpr WORD kCodeExtFun = 9, kCodeIntFun = 100, kCodeNoop = 117, kCodeUnlock = 240;
constexpr WORD kIntParameters = 137, kExtParameters = 86, kWindowParameters = 401;
constexpr WORD kCreateWindow = 28, kModalDialog = 46, kCreateWindowFromStr = 546, kModalDialogFromStr = 560;
constexpr WORD kSendClassMessage = 281, kSendClassMessageNamed = 444;
constexpr BYTE kRefArray = 0x02;

int Position(WORD node) { return CmpNodeWord(node, ptn::Position); }
BYTE Kind(WORD node) { return CmpNodeByte(node, ptn::ValueKind); }
// A node that is no operator yields 0, which lies in none of the code ranges tested below; a
// constant given to a receive parameter is refused that way.
WORD Code(WORD node) { return CmpNodeByte(node, ptn::Kind) == kNodeOperator ? CmpNodeWord(node, ptn::Link1) : 0; }
BOOL InRange(WORD v, WORD lo, WORD hi) { return v >= lo && v <= hi; }

BOOL IsBooleanParamType(WORD t) { return t == 7 || t == 8 || t == 37 || t == 191 || t == 253 || t == 254; }

// The C type is not set here. ExternalParameters and the window parameter branch fill it in
// afterwards, while internal calls do without it because CmpBindArgument converts nothing for
// them.
ParamDescriptor FromItem(HITEM p) {
  ParamDescriptor d;
  d.item = p;
  d.itemType = ItemGetType(p);
  d.offset = ItemGetVarOffset(p);
  d.valueKind = CmpValueKindOfType(d.itemType);
  if (ItemHasAttrRecord(p, DK_ARRAYBOUNDS)) d.flags |= kParamArray;
  if (CmpIsReceiveType(d.itemType)) d.flags |= kParamReceive;
  if (IsBooleanParamType(d.itemType)) d.flags |= kParamBoolean;
  return d;
}

void Add(std::vector<ParamDescriptor>* list, const ParamDescriptor& d, WORD call) {
  // Structure members and window parameters count towards the same limit as ordinary parameters.
  // The call node serves only to place the error.
  if (list->size() >= static_cast<size_t>(kMaxCallParameters)) CmpErrorAt(Position(call), kTooManyParameters);
  list->push_back(d);
}

// External parameters; a structure gives one descriptor per member.
void ExternalParameters(HITEM parent, std::vector<ParamDescriptor>* list, WORD call, int depth) {
  for (HITEM p = ItemFirstRealChild(parent); p; p = ItemNextRealSibling(p)) {
    WORD t = ItemGetType(p);
    // A structure is flattened in declaration order: one with two members followed by a plain
    // parameter gives three descriptors, so the call must pass three arguments. At depth 16 the
    // recursion ends and a structure is taken as a single parameter.
    if ((t == 441 || t == 442) && depth < 16) {
      ExternalParameters(p, list, call, depth + 1);
      continue;
    }
    ParamDescriptor d = FromItem(p);
    WORD list_value = 0;
    ItemGetAttr(p, DK_LIST, &list_value, sizeof list_value);
    d.cType = static_cast<BYTE>(list_value);
    // With the flag cleared, CmpBindArgument refuses a whole array for an external parameter
    // unless that parameter is a handle.
    d.flags &= static_cast<BYTE>(~kParamArray);
    // C type 54 overrides the declared type: the argument then goes through CmpToWindowHandle and
    // is passed as a 2-byte handle.
    if (d.cType == 54) d.valueKind = kValueHandle;
    Add(list, d, call);
  }
}

// The C type of a window parameter, by its declaration.
BYTE WindowParameterCType(const ParamDescriptor& d) {
  // An array is passed as C type 54 whatever its elements are, so this test must come before the
  // switch on the item type.
  if (d.flags & kParamArray) return 54;
  switch (d.itemType) {
    case 37: case 172: return 31;
    case 58: return 32;
    case 103: return 55;
    case 154: case 206: return 33;
    case 204: return 36;
    case 234: return 35;
    case 261: return 34;
    case 191: case 195: return 47;
    case 192: return 48;
    case 193: return 56;
    case 194: case 197: return 57;
    case 196: return 52;
    case 198: return 51;
    // No conversion row has C type 0, so such a parameter ends in kParameterMismatch, unless it is
    // a receive parameter, for which the C type is not looked at.
    default: return 0;
  }
}

// One way to pass an argument of a value kind as a C type. The slot is the size in bytes of the
// conversion node's result, one more than the value it holds: 3 for a 2-byte handle, 5 for a far
// pointer or a long, 14 for the 13 bytes of a Number.
struct Conversion {
  BYTE kind;
  BYTE cType;
  BYTE opcode;        // by value
  BYTE receiveOpcode; // for a receive parameter, when it differs
  BYTE slot;
};

// The first row that matches both kind and C type wins, so a pair must not occur twice. The C type
// alone is not enough: 34 serves a String as well as an object.
constexpr Conversion kConversions[] = {
    {kValueNumber, 22, OP_CNVBOOLEANBOOL, 0, 3},     {kValueNumber, 23, OP_CNVNUMCHAR, 0, 3},
    {kValueNumber, 24, OP_CNVNUMBYTE, 0, 3},         {kValueNumber, 25, OP_CNVNUMINT, 0, 3},
    {kValueNumber, 26, OP_CNVNUMWORD, 0, 3},         {kValueNumber, 27, OP_CNVNUMLONG, 0, 5},
    {kValueNumber, 28, OP_CNVNUMDWORD, 0, 5},        {kValueNumber, 29, OP_CNVNUMFLOAT, 0, 5},
    {kValueNumber, 30, OP_CNVNUMDOUBLE, 0, 9},       {kValueNumber, 31, OP_CNVNUMNUMBER, 0, 14},
    {kValueNumber, 38, OP_CNVRBOOLLPBOOL, 0, 5},     {kValueNumber, 39, OP_CNVRNUMLPCHAR, 0, 5},
    {kValueNumber, 40, OP_CNVRNUMLPBYTE, 0, 5},      {kValueNumber, 41, OP_CNVRNUMLPINT, 0, 5},
    {kValueNumber, 42, OP_CNVRNUMLPWORD, 0, 5},      {kValueNumber, 43, OP_CNVRNUMLPLONG, 0, 5},
    {kValueNumber, 44, OP_CNVRNUMLPDWORD, 0, 5},     {kValueNumber, 45, OP_CNVRNUMLPFLOAT, 0, 5},
    {kValueNumber, 46, OP_CNVRNUMLPDOUBLE, 0, 5},    {kValueNumber, 47, OP_CNVRNUMLPNUMBER, 0, 5},
    {kValueString, 33, OP_CNVSTRHSTRING, OP_CNVRSTRHSTRING, 5},
    {kValueString, 34, OP_CNVSTRLPSTR, OP_CNVRSTRLPSTR, 5},
    {kValueString, 59, OP_CNVSTRLPSTR, OP_CNVRSTRLPSTR, 5},
    {kValueString, 57, OP_CNVRSTRLPHSTRING, 0, 5},
    {kValueString, 58, OP_CNVSTRLPVOID, OP_CNVRSTRLPVOID, 5},
    {kValueHandle, 35, OP_CNVHANHAN, 0, 3},          {kValueHandle, 36, OP_CNVHANHAN, 0, 3},
    {kValueHandle, 55, OP_CNVHANHAN, 0, 3},          {kValueHandle, 51, OP_CNVRHANLPHAN, 0, 5},
    {kValueHandle, 52, OP_CNVRHANLPHAN, 0, 5},       {kValueHandle, 56, OP_CNVRHANLPHAN, 0, 5},
    {kValueDateTime, 32, OP_CNVDATDAT, 0, 14},       {kValueDateTime, 48, OP_CNVRDATLPDATETIME, 0, 5},
    {kValueTemplate, 53, OP_CNVTEMPTEMP, 0, 5},      {kValueObject, 34, OP_CNVUDVREFUDVREF, 0, 9},
};

// Bytes of a C result, for the EXTFUN node's slot.
BYTE CResultBytes(BYTE cType) {
  switch (cType) {
    case 23: case 24: return 1;
    case 22: case 25: case 26: case 35: case 36: case 54: case 55: return 2;
    case 30: return 8;
    case 31: case 32: return 13;
    case 37: return 0;
    default: return 4;
  }
}

// The EXTFUN node's slot: a Number result of a narrow C type is read back
// as a DWORD (4 bytes), so the slot holds at least that.
BYTE ExtResultSlotBytes(BYTE resultKind, BYTE cType) {
  BYTE bytes = CResultBytes(cType);
  // A Number result of C type 24 needs 1 byte, is raised to 4 and gets a slot of 5; C type 30
  // needs 8 and gets 9. A handle result keeps its 2 bytes and gets 3.
  if (resultKind == kValueNumber && bytes < 4) bytes = 4;
  return static_cast<BYTE>(1 + bytes);
}

// A copy of the node that shares its result slot: a NOOP header for an
// operator node, a copy of a leaf.
WORD SharingCopy(WORD node) {
  if (CmpNodeByte(node, ptn::Kind) != kNodeOperator) {
    WORD copy = CmpNewPlainNode();
    std::memcpy(CmpNode(copy), CmpNode(node), kPlainNodeBytes);
    return copy;
  }
  // The NOOP has no operands, so using it does not evaluate the original again; it only names the
  // slot where that result already lies. It is therefore valid only after the original node has
  // run.
  WORD noop = CmpNewOperatorNoClass(0, kCodeNoop);
  CmpSetNodeWord(noop, ptn::ValueOffset, CmpNodeWord(node, ptn::ValueOffset));
  CmpSetNodeByte(noop, ptn::ValueSize, CmpNodeByte(node, ptn::ValueSize));
  CmpSetNodeByte(noop, ptn::ValueKind, CmpNodeByte(node, ptn::ValueKind));
  return noop;
}

// Operand 0 goes inline after its parent, so a second parent needs its
// own copy of the subtree (sharing the result slots).
WORD DeepCopy(WORD node, int depth) {
  if (CmpNodeByte(node, ptn::Kind) != kNodeOperator) return SharingCopy(node);
  int n = CmpNodeByte(node, ptn::Count);
  WORD size = OperatorNodeBytes(n);
  WORD copy = CmpTreeOffset(CmpAllocTree(size));
  std::memcpy(CmpNode(copy), CmpNode(node), size);
  // The raw copy still holds the operand offsets of the original, so each non-zero one is replaced
  // by a copy of its own. Below 32 levels the operands stay shared with the original.
  if (depth < 32)
    for (int i = 0; i < n; ++i)
      if (WORD o = CmpNodeWord(node, ptn::Operands + 2 * i))
        CmpSetNodeWord(copy, ptn::Operands + 2 * i, DeepCopy(o, depth + 1));
  return copy;
}

// A write node for the read, with the given value as its last operand.
WORD WriteOf(WORD read, WORD writeCode, WORD value, BOOL shareOperands) {
  // A read with operands A and B becomes a write with a copy of A, then B, then the value, which
  // is why the new node has one operand more. With shareOperands, an operator B is replaced by a
  // reference to its result slot, so an index expression is not worked out twice.
  int n = CmpNodeByte(read, ptn::Count);
  WORD write = CmpNewOperatorNoClass(n + 1, writeCode);
  for (int i = 0; i < n; ++i) {
    WORD o = CmpNodeWord(read, ptn::Operands + 2 * i);
    if (i == 0) o = DeepCopy(o, 0);
    else if (shareOperands && CmpNodeByte(o, ptn::Kind) == kNodeOperator) o = SharingCopy(o);
    CmpSetNodeWord(write, ptn::Operands + 2 * i, o);
  }
  CmpSetNodeWord(write, ptn::Operands + 2 * n, value);
  CmpSetNodeWord(write, ptn::Position, CmpNodeWord(read, ptn::Position));
  return write;
}

// Reads that have a write partner: variables with an offset, fields,
// scroll bars, check boxes, array elements.
BOOL IsWritableRead(WORD code) {
  // These ranges repeat read codes from the table behind CmpAccessCode and must change with it.
  // Codes 220 to 223 are variable reads too but are left out, and CmpBindArgument gives them a
  // message of their own. Handle fields, 126 and 127, are left out as well, as their class has no
  // write class.
  return InRange(code, 40, 67) || InRange(code, 96, 99) || InRange(code, 101, 106) || InRange(code, 113, 114) ||
         InRange(code, 122, 123) || InRange(code, 207, 210) || InRange(code, 243, 246) ||
         InRange(code, 251, 254) || InRange(code, 273, 278) || InRange(code, 285, 286) || InRange(code, 289, 290);
}

// The GETVADDR code of a read in the same addressing mode.
WORD AddressCode(WORD read) {
  if (InRange(read, 40, 67)) {
    static const BYTE kKinds[] = {3, 1, 2, 4, 5, 6, 7};
    int kind = kKinds[(read - 40) % 7];
    return CmpAccessCode(kClassVarAddress, static_cast<BYTE>(kind));
  }
  if (InRange(read, 207, 210)) return CmpAccessCode(kClassVarAddress, kAccessClassWindow);
  if (InRange(read, 243, 246)) return CmpAccessCode(kClassVarAddress, kAccessInstance2);
  // Field reads, among others, have no address form; CmpBindArgument turns the 0 into
  // kBadReceiveWindowArgument.
  return 0;
}

constexpr BYTE kCTypeLong = 27, kCTypeTemplate = 53;

// A built-in's parameter that takes a template or an id: the template's
// type with the Long C type.
BOOL IsTemplateOrId(const ParamDescriptor& p) { return p.valueKind == kValueTemplate && p.cType == kCTypeLong; }

BYTE CountArguments(WORD call, std::vector<WORD>* args) {
  // Link2 chains the argument entries and Link1 of an entry holds its expression.
  for (WORD e = CmpNodeWord(call, ptn::Link2); e && args->size() < static_cast<size_t>(kMaxCallParameters);
       e = CmpNodeWord(e, ptn::Link2))
    args->push_back(CmpNodeWord(e, ptn::Link1));
  return static_cast<BYTE>(args->size());
}

}  // namespace

void CmpBuildParamList(WORD call, std::vector<ParamDescriptor>* d, std::vector<WORD>* args) {
  // The name is resolved before the flags and the declaring item are read, because they decide
  // which of the three parameter sources below applies.
  CmpResolveCallName(call);
  BYTE flags = CmpNodeByte(call, ptn::StatementFlags);
  HITEM function = tarn::get32(CmpNode(call) + ptn::DeclaringItem);
  if (flags & ptn::fCallInternal) {
    HITEM params = ItemFindChildOfType(function, kIntParameters, FALSE);
    for (HITEM p = params ? ItemFirstRealChild(params) : 0; p; p = ItemNextRealSibling(p)) Add(d, FromItem(p), call);
  } else if (flags & ptn::fCallBuiltin) {
    FunctionSignature sig{};
    DWORD value = tarn::get32(CmpNode(call) + ptn::CallSymbolValue);
    // The symbol value is either a signature index or a built-in's own value, and the flag tells
    // which lookup fits. Without a signature the built-in counts as having no parameters.
    if (!((flags & ptn::fCallSignatureIndex) ? CmpSignatureOfSymbol(value, &sig) : CmpBuiltinSignature(value, &sig)))
      sig.paramCount = 0;
    for (int i = 0; i < sig.paramCount; ++i) {
      ParamDescriptor p;
      p.itemType = sig.params[i][0];
      p.cType = static_cast<BYTE>(sig.params[i][1]);
      if (p.cType == 54) {
        p.valueKind = kValueHandle;
      } else {
        p.valueKind = CmpValueKindOfType(p.itemType);
        if (CmpIsReceiveType(p.itemType)) p.flags |= kParamReceive;
        if (IsBooleanParamType(p.itemType) || CmpIsBooleanType(p.itemType)) p.flags |= kParamBoolean;
      }
      Add(d, p, call);
    }
  } else {
    HITEM params = ItemFindChildOfType(function, kExtParameters, FALSE);
    if (params) ExternalParameters(params, d, call, 0);
  }
  CountArguments(call, args);
  // Only too few arguments are refused here, which also keeps the indexing below within args.
  // Extra ones may still belong to window parameters that are appended in the loop, so
  // CmpCheckCall compares the exact counts later.
  if (args->size() < d->size()) CmpErrorAt(Position(call), kWrongArgumentCount);
  WORD number = CmpNodeWord(call, ptn::DataOffset);
  BOOL creates = (flags & ptn::fCallBuiltin) && (number == kCreateWindow || number == kModalDialog);
  for (size_t i = 0; i < args->size(); ++i) {
    WORD a = (*args)[i];
    // The first argument is handled before the others because a template lengthens d: three window
    // parameters add three descriptors, and the arguments that follow are then checked against
    // them in this same loop.
    if (creates && i == 0) {
      CmpCheckExpr(&a, 0, FALSE);
      (*args)[0] = a;
      if (Kind(a) == kValueTemplate) {
        // A template reads its item from a 4-byte literal.
        WORD leaf = CmpNodeWord(a, ptn::Operands);
        HITEM tpl = tarn::get32(CmpNode(CmpNodeWord(leaf, ptn::ValueOffset)));
        HITEM wp = ItemFindChildOfType(tpl, kWindowParameters, FALSE);
        for (HITEM p = wp ? ItemFirstRealChild(wp) : 0; p; p = ItemNextRealSibling(p)) {
          ParamDescriptor pd = FromItem(p);
          pd.cType = WindowParameterCType(pd);
          // CmpCheckCall reads this bit back and passes it to CmpBindArgument as windowParameter.
          pd.flags |= 0x80;  // a window parameter
          Add(d, pd, call);
        }
      } else {
        // The window is named by a string, so its parameters cannot be looked up here. The call is
        // switched to the variant that takes a name, 28 to 546 or 46 to 560, and the first
        // descriptor is rewritten as a String so that CmpBindArgument accepts the argument.
        CmpSetNodeWord(call, ptn::DataOffset, number == kCreateWindow ? kCreateWindowFromStr : kModalDialogFromStr);
        (*d)[0].valueKind = kValueString;
        (*d)[0].cType = 34;
        (*d)[0].flags &= static_cast<BYTE>(~kParamBoolean);
      }
      continue;
    }
    if ((flags & ptn::fCallBuiltin) && i < d->size() && IsTemplateOrId((*d)[i])) {
      // A template, or a Number that names a system object by its id.
      CmpCheckExpr(&a, 0, FALSE);
      (*args)[i] = a;
      // The argument's own kind settles which form is meant, and the descriptor is changed to
      // match: a Number is converted as a Long, anything else is held to be a template. Both
      // conversions use a slot of 5 bytes. Without this the kind comparison in CmpBindArgument
      // would refuse the Number.
      BOOL id = Kind(a) == kValueNumber;
      (*d)[i].valueKind = id ? kValueNumber : kValueTemplate;
      (*d)[i].cType = id ? kCTypeLong : kCTypeTemplate;
      continue;
    }
    // An argument beyond the descriptors has no kind to be checked against and stays as parsed
    // until the counts are compared.
    if (i < d->size()) {
      CmpCheckExpr(&a, (*d)[i].valueKind, FALSE);
      (*args)[i] = a;
    }
  }
}

WORD CmpChooseConversion(WORD argument, BYTE cType, BOOL receive, BOOL windowParameter) {
  BYTE kind = Kind(argument);
  BYTE opcode = 0, slot = 0;
  // CmpBindArgument has already turned the argument into an address, so its four bytes are passed
  // on unchanged and the C type plays no part.
  if (receive && windowParameter) {
    opcode = OP_CNVTEMPTEMP;
    slot = 5;
  } else if (cType == 54) {
    opcode = OP_CNVHANHAN;
    slot = 3;
  } else {
    for (const Conversion& c : kConversions)
      if (c.kind == kind && c.cType == cType) {
        // For C type 34 a receive String takes OP_CNVRSTRLPSTR and one by value OP_CNVSTRLPSTR.
        // Rows with 0 as receive opcode use the same opcode both ways.
        opcode = receive && c.receiveOpcode ? c.receiveOpcode : c.opcode;
        slot = c.slot;
        break;
      }
  }
  // Opcode 0 stands for no match, and the caller reports the mismatch because it knows the
  // argument's number.
  if (!opcode) return 0;
  WORD node = CmpNewSizedOp(CmpConversionCode(opcode), 1, kind, slot);
  CmpSetNodeWord(node, ptn::Operands, argument);
  CmpSetNodeWord(node, ptn::Position, CmpNodeWord(argument, ptn::Position));
  return node;
}

WORD CmpBindArgument(WORD* argument, const ParamDescriptor& d, BOOL internal, BOOL windowParameter, int index) {
  WORD a = *argument;
  int position = Position(a);
  BOOL receive = (d.flags & kParamReceive) != 0;
  BOOL arrayArgument = (CmpNodeByte(a, ptn::RefFlags) & kRefArray) != 0;
  BOOL arrayParameter = (d.flags & kParamArray) != 0;
  if (arrayParameter || (internal && arrayArgument)) {
    // The callee works on the caller's array through its 2-byte id: both
    // must be arrays, of the same kind of element.
    if (!arrayArgument || !arrayParameter || CmpNodeByte(a, ptn::ElementKind) != d.valueKind)
      CmpErrorAtInt(position, kParameterMismatch, index + 1);
  } else if (d.valueKind == kValueHandle) {
    a = CmpToWindowHandle(a);
  } else if (Kind(a) != d.valueKind || arrayArgument) {
    CmpErrorAtInt(position, kParameterMismatch, index + 1);
  }
  WORD code = Code(a);
  if (receive && !IsWritableRead(code)) {
    CmpErrorAt(position, InRange(code, 220, 223) ? kReceiveWindowParameter : kReceiveNeedsVariable);
  }
  WORD writeBack = 0;
  if (windowParameter && receive) {
    // Passed by address: the window's parameter is the caller's variable.
    if (!InRange(code, 261, 269)) {
      WORD address = AddressCode(code);
      if (!address) CmpErrorAtInt(position, kBadReceiveWindowArgument, index + 1);
      CmpSetNodeWord(a, ptn::Link1, address);
    }
  }
  if (!internal) {
    WORD converted = CmpChooseConversion(a, d.cType, receive, windowParameter);
    if (!converted) CmpErrorAtInt(position, kParameterMismatch, index + 1);
    WORD cc = Code(converted);
    if (receive && !windowParameter) {
      WORD back = CmpNodePartner(cc);
      WORD temp = SharingCopy(a);  // the variable's copy that the conversion rewrote in place
      WORD backNode = CmpNewOperatorNoClass(1, back);
      CmpSetNodeWord(backNode, ptn::Operands, temp);
      CmpSetValueKind(backNode, Kind(a));
      writeBack = WriteOf(a, CmpNodePartner(code), backNode, FALSE);
    } else if (CmpNodePartner(cc) == kCodeUnlock) {
      writeBack = CmpNewOperatorNoClass(1, kCodeUnlock);
      CmpSetNodeWord(writeBack, ptn::Operands, SharingCopy(a));
    }
    a = converted;
  } else if (receive && !windowParameter) {
    // The callee's parameter, read while its frame is current.
    WORD write = CmpNodePartner(code);
    BYTE kind = Kind(a);
    static const WORD kParamReads[] = {0, 56, 63, 49, 42};
    WORD read = CmpNewRefOp(kind <= 4 ? kParamReads[kind] : 56, kind, CmpNewWordConstant(d.offset));
    if (InRange(code, 40, 67) && (code - 40) % 7 == 2) {
      // A parameter of the caller is written through the caller's base.
      static const WORD kCallerWrites[] = {0, 195, 196, 194, 193};
      write = kCallerWrites[kind];
    }
    writeBack = WriteOf(a, write, read, TRUE);
  }
  *argument = a;
  return writeBack;
}

WORD CmpBindInternalCall(WORD call) {
  WORD ref = CmpNewFunctionRef(call);
  WORD name = CmpNodeWord(call, ptn::Link1);
  while (CmpNodeByte(name, ptn::Kind) == kNodeQualifier) name = CmpNodeWord(name, ptn::Link1);
  BYTE sc = CmpNodeByte(call, ptn::SymbolClass);
  // A global function needs no window or object, so the bare reference is enough unless a handle
  // or late binding qualifies the name.
  if (sc == kSymGlobal && !CmpHandleQualifier(name) && !CmpNodeWord(name, ptn::LateBound)) return ref;
  RefContext c;
  CmpRefContext(name, &c);
  BOOL bound = FALSE;
  WORD classBinding = CmpBindClassCall(call, ref, name, c, &bound);
  // Class calls are tried before the window rules; when bound is set, the node returned is the
  // complete target.
  if (bound) return classBinding;
  WORD w = c.handleQualifier;
  // Code in the same top-level window already runs with the right window, so an unqualified window
  // function needs no binding.
  if (!w && (sc == kSymWindow || sc == kSymMdiVariable) && c.topWindow == c.currentWindow) return ref;
  BOOL objectQualified = CmpNodeWord(name, ptn::Link2) != 0;
  if (!w && sc == kSymInstance && !objectQualified) return ref;  // a function of the class being compiled
  if (CmpNodeByte(name, ptn::Resolution) & ptn::fSemiQualified) CmpErrorAt(Position(name), kSemiQualifiedData);
  WORD window;
  // The window comes from the explicit handle if there is one, else from the current window when
  // the name belongs to it, else from an expression built for the other window.
  if (w) {
    CmpCheckExpr(&w, kValueHandle, FALSE);
    window = CmpToWindowHandle(w);
  } else if (c.topWindow == c.currentWindow) {
    window = CmpNewRefOp(c.topIsMdi ? 219 : 236, kValueHandle);
  } else {
    window = CmpWindowExpression(c, 0, name);
  }
  if (sc == kSymInstance) return CmpBindClassMemberThroughWindow(ref, window, w != 0, c);
  // The binding node pairs the function reference with the window it is to run in, in that order.
  WORD bind = CmpNewSizedOp(215, 2, 0, 5);
  CmpSetNodeWord(bind, ptn::Operands, ref);
  CmpSetNodeWord(bind, ptn::Operands + 2, window);
  return bind;
}

WORD CmpCheckCall(WORD call) {
  std::vector<ParamDescriptor> d;
  std::vector<WORD> args;
  CmpBuildParamList(call, &d, &args);
  BYTE flags = CmpNodeByte(call, ptn::StatementFlags);
  BOOL internal = (flags & ptn::fCallInternal) != 0;
  WORD number = CmpNodeWord(call, ptn::DataOffset);
  // With a window given by name its parameters are unknown, so more than two arguments get this
  // specific message before the general count test can report them.
  if ((flags & ptn::fCallBuiltin) && (number == kCreateWindowFromStr || number == kModalDialogFromStr) &&
      args.size() > 2)
    CmpErrorAt(Position(call), kWindowParamsWithName);
  if ((flags & ptn::fCallBuiltin) && (number == kSendClassMessage || number == kSendClassMessageNamed)) {
    // The rewrite may change number, descriptors and arguments, so it has to come before the count
    // test. The number is stored back because the descriptor below reads it from the call node.
    CmpRewriteClassMessage(call, &number, &d, &args);
    CmpSetNodeWord(call, ptn::DataOffset, number);
  }
  if (args.size() != d.size()) CmpErrorAt(Position(call), kWrongArgumentCount);
  int n = static_cast<int>(args.size());
  BYTE resultKind = CmpNodeByte(call, ptn::CallResultKind);
  BYTE cType = CmpNodeByte(call, ptn::CallReturnCType);
  // Operand 0 is the target, and argument i takes operands 2i + 1 for its value and 2i + 2 for its
  // write-back. Three arguments make seven operands, with the second argument at 3 and 4.
  WORD node = internal ? CmpNewOperatorNoClass(2 * n + 1, kCodeIntFun)
                       : CmpNewSizedOp(kCodeExtFun, 2 * n + 1, resultKind, ExtResultSlotBytes(resultKind, cType));
  if (internal) {
    if (resultKind) CmpSetValueKind(node, resultKind);
    CmpSetNodeWord(node, ptn::Operands, CmpBindInternalCall(call));
  } else {
    // The 12-byte descriptor: library, function, number, return C type, flags.
    BYTE b[12] = {};
    HITEM function = tarn::get32(CmpNode(call) + ptn::DeclaringItem);
    BOOL structures = FALSE;
    if (function) {
      tarn::put32(b, ItemParent(function));
      HITEM params = ItemFindChildOfType(function, kExtParameters, FALSE);
      // Looking at the direct children is enough, because a nested structure always has an outer
      // one among them.
      for (HITEM p = params ? ItemFirstRealChild(params) : 0; p; p = ItemNextRealSibling(p))
        if (ItemGetType(p) == 441 || ItemGetType(p) == 442) structures = TRUE;
    }
    tarn::put32(b + 4, function);
    // Read from the node and not from an earlier copy, so a switch to the variant by name or a
    // class message rewrite is taken into account.
    tarn::put16(b + 8, CmpNodeWord(call, ptn::DataOffset));
    b[10] = cType;
    b[11] = structures ? 0x02 : 0;
    CmpSetNodeWord(node, ptn::Operands, CmpNewConstantBytes(b, 12, 0));
  }
  for (int i = 0; i < n; ++i) {
    WORD a = args[i];
    BOOL windowParameter = (d[i].flags & 0x80) != 0;
    WORD writeBack = CmpBindArgument(&a, d[i], internal, windowParameter, i);
    CmpSetNodeWord(node, ptn::Operands + 2 * (2 * i + 1), a);
    // An operand of 0 keeps the place of a missing write-back, so the positions of later arguments
    // do not shift.
    CmpSetNodeWord(node, ptn::Operands + 2 * (2 * i + 2), writeBack);
  }
  CmpSetNodeWord(node, ptn::Position, static_cast<WORD>(Position(call)));
  if (internal) {
    if (resultKind == kValueString) node = CmpNewRefOp(CmpConversionCode(OP_CNVHSTRINGHSTRING), kValueString, node);
    return node;
  }
  if (!resultKind) return node;
  BYTE back = 0;
  switch (resultKind) {
    case kValueNumber:
      switch (cType) {
        case 23: back = OP_CNVCHARNUM; break;
        case 22:  // a Boolean comes back as a 16-bit integer
        case 25: back = OP_CNVINTNUM; break;
        case 27: back = OP_CNVLONGNUM; break;
        case 29: back = OP_CNVFLOATNUM; break;
        case 30: back = OP_CNVDOUBLENUM; break;
        case 31: back = OP_CNVNUMBERNUM; break;
        // C types 24, 26 and 28 end here. The first two are narrower than a DWORD, which is why
        // ExtResultSlotBytes reserves at least four bytes for a Number.
        default: back = OP_CNVDWORDNUM; break;
      }
      break;
    case kValueString: back = OP_CNVHSTRINGSTR; break;
    case kValueHandle: back = OP_CNVHANDLEHAN; break;
    case kValueDateTime: back = OP_CNVDATETIMEDAT; break;
    case kValueTemplate: back = OP_CNVTEMPLATEHITEM; break;
    // Other result kinds are handed on as the call node delivers them.
    default: return node;
  }
  WORD result = CmpNewRefOp(CmpConversionCode(back), resultKind, node);
  // An external String takes two steps: the first conversion makes it a String value, the second
  // is the same one that an internal String result gets above.
  if (resultKind == kValueString) result = CmpNewRefOp(CmpConversionCode(OP_CNVHSTRINGHSTRING), kValueString, result);
  CmpSetNodeWord(result, ptn::Position, static_cast<WORD>(Position(call)));
  return result;
}
