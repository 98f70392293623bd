/*
 * Keeps the table that maps each opcode number to its handler, its three comparison bytes and its
 * by-reference size, along with the opcode names. RunInitOpcodeTable allocates the table, fills it
 * with placeholders, and then lets each handler group replace its own entries through
 * RunSetOpcode. Changing an entry or freeing the table also drops what is remembered about checked
 * code. The table must exist before a registration can take effect, while the names can be read at
 * any time.
 */
#include "engine/opcode_table.h"

#include "compiler/code_block.h"
#include "engine/code_check.h"
#include "engine/fatal_error.h"
#include "model/memory.h"

// Null means there is no table: RunSetOpcode then ignores its call and RunByRefSize answers 0. The
// memory is taken in RunInitOpcodeTable and given back in RunFreeOpcodeTable.
OpcodeEntry* OpcodeTable = nullptr;

namespace {

// Indexed by opcode number, so the order is fixed: opcode 1 reads "PLUS". A name inserted or
// removed in the middle shifts all those after it, and one left out at the end leaves a null
// pointer there.
const char* const kNames[kOpcodeCount] = {
    "0",
    "PLUS",
    "PLUSDATE",
    "SUBTRACT",
    "SUBTRACTDATE",
    "SUBTRACTDATEDATE",
    "TIMES",
    "DIVIDE",
    "NEGATE",
    "EXTFUN",
    "OR",
    "AND",
    "NOT",
    "LESSN",
    "GREATERN",
    "EQN",
    "LESSEQN",
    "GREATEREQN",
    "NOTEQN",
    "LESSS",
    "GREATERS",
    "EQS",
    "LESSEQS",
    "GREATEREQS",
    "NOTEQS",
    "LESSD",
    "GREATERD",
    "EQD",
    "LESSEQD",
    "GREATEREQD",
    "NOTEQD",
    "LESSH",
    "GREATERH",
    "EQH",
    "LESSEQH",
    "GREATEREQH",
    "NOTEQH",
    "CONCAT",
    "LOGICALAND",
    "LOGICALOR",
    "GETVDAT",
    "GETVHAN",
    "GETVNUM",
    "GETVSTR",
    "GETVPTR",
    "GETVADDR",
    "PUTVDAT",
    "PUTVHAN",
    "PUTVNUM",
    "PUTVSTR",
    "GETARRAYDAT",
    "GETARRAYHAN",
    "GETARRAYNUM",
    "GETARRAYSTR",
    "INTFUN",
    "GETFNUM",
    "GETFSTR",
    "GETFDAT",
    "PUTFNUM",
    "PUTFSTR",
    "PUTFDAT",
    "GETSCROLL",
    "PUTSCROLL",
    "NOOP",
    "PUTRETURNDAT",
    "PUTRETURNHAN",
    "PUTRETURNNUM",
    "PUTRETURNSTR",
    "GETCHECK",
    "PUTCHECK",
    "GETFHND",
    "GETHITEMHND",
    "GETHITEM",
    "PUTARRAYDAT",
    "PUTARRAYHAN",
    "PUTARRAYNUM",
    "PUTARRAYSTR",
    "CNVBOOLEANBOOL",
    "CNVDATDAT",
    "CNVHANHAN",
    "CNVNUMBYTE",
    "CNVNUMCHAR",
    "CNVNUMDOUBLE",
    "CNVNUMDWORD",
    "CNVNUMFLOAT",
    "CNVNUMINT",
    "CNVNUMLONG",
    "CNVNUMNUMBER",
    "CNVNUMWORD",
    "CNVRHANLPHAN",
    "CNVRBOOLLPBOOL",
    "CNVRDATLPDATETIME",
    "CNVRNUMLPBYTE",
    "CNVRNUMLPCHAR",
    "CNVRNUMLPDOUBLE",
    "CNVRNUMLPDWORD",
    "CNVRNUMLPFLOAT",
    "CNVRNUMLPINT",
    "CNVRNUMLPLONG",
    "CNVRNUMLPNUMBER",
    "CNVRNUMLPWORD",
    "CNVRSTRHSTRING",
    "CNVRSTRLPSTR",
    "CNVRSTRLPHSTRING",
    "CNVRSTRLPVOID",
    "CNVSTRHSTRING",
    "CNVSTRLPSTR",
    "CNVSTRLPVOID",
    "CNVTEMPTEMP",
    "CNVLPHANDLERHAN",
    "CNVLPBOOLRBOOL",
    "CNVLPDATETIMERDATE",
    "CNVLPBYTERNUM",
    "CNVLPCHARRNUM",
    "CNVLPDOUBLERNUM",
    "CNVLPDWORDRNUM",
    "CNVLPFLOATRNUM",
    "CNVLPINTRNUM",
    "CNVLPLONGRNUM",
    "CNVLPNUMBERRNUM",
    "CNVLPWORDRNUM",
    "CNVHSTRINGRSTR",
    "CNVLPSTRRSTR",
    "CNVLPHSTRINGRSTR",
    "CNVLPVOIDRSTR",
    "CNVDOUBLENUM",
    "CNVNUMBERNUM",
    "CNVFLOATNUM",
    "CNVLONGNUM",
    "CNVDATETIMEDAT",
    "CNVHANDLEHAN",
    "CNVHSTRINGSTR",
    "CNVTEMPLATEHITEM",
    "CNVINTNUM",
    "CNVCHARNUM",
    "CNVDWORDNUM",
    "CNVUNREF",
    "CNVHSTRINGHSTRING",
    "GETITEMVIASYMANDHWND",
    "CHECKWINDOWHITEM",
    "CHECKSQLCONTEXT",
    "GETPARENTHWNDBYHITEM",
    "GETPARENTHWNDBYHITEMIND",
    "CHECKSQLOBJECT",
    "GETCOLUMNDLGID",
    "GETDLGID",
    "INTFUNSETIND",
    "INTFUNSETLATE",
    "INTFUNSETCLS",
    "INTFUNSETCLSIND",
    "INTFUNSETCLSARRAY",
    "INTFUNSETCLSOBJECT",
    "GETHWNDMDI",
    "GETHWNDFORM",
    "ARRAYOBJECTVAR",
    "ARRAYUDVADDR",
    "CNVUNLOCKUNREF",
    "CNVTOBOOLEAN",
    "INTFUNSETUDVREF",
    "MAKEUDVREF",
    "GETVUDVREF",
    "CNVUDVREFUDVREF",
    "GETHITEMOFDLG",
    "GETPARENTHWNDBYLEVEL",
};

// One opcode and the byte count that goes into its entry's byRefSize.
struct SizeOf {
  BYTE opcode, size;
};
// What a by-reference conversion leaves for an external function, and the
// write-back opcodes that take it back.
const SizeOf kByRefSizes[] = {
    {OP_CNVRHANLPHAN, 2},       {OP_CNVRBOOLLPBOOL, 2},     {OP_CNVRDATLPDATETIME, 13}, {OP_CNVRNUMLPBYTE, 1},
    {OP_CNVRNUMLPCHAR, 1},      {OP_CNVRNUMLPDOUBLE, 8},    {OP_CNVRNUMLPDWORD, 4},     {OP_CNVRNUMLPFLOAT, 4},
    {OP_CNVRNUMLPINT, 2},       {OP_CNVRNUMLPLONG, 4},      {OP_CNVRNUMLPNUMBER, 13},   {OP_CNVRNUMLPWORD, 2},
    {OP_CNVRSTRLPHSTRING, 4},   {OP_CNVLPHANDLERHAN, 2},    {OP_CNVLPBOOLRBOOL, 2},     {OP_CNVLPDATETIMERDATE, 13},
    {OP_CNVLPBYTERNUM, 1},      {OP_CNVLPCHARRNUM, 1},      {OP_CNVLPDOUBLERNUM, 8},    {OP_CNVLPDWORDRNUM, 4},
    {OP_CNVLPFLOATRNUM, 4},     {OP_CNVLPINTRNUM, 2},       {OP_CNVLPLONGRNUM, 4},      {OP_CNVLPNUMBERRNUM, 13},
    {OP_CNVLPWORDRNUM, 2},      {OP_CNVLPHSTRINGRSTR, 4},
};

}  // namespace

// Replaces the whole entry, size included: a by-reference opcode registered again with size 0
// loses the size set from kByRefSizes, so its handler's registration has to pass the size too.
void RunSetOpcode(BYTE opcode, RunHandler handler, BYTE less, BYTE equal, BYTE greater, BYTE size) {
  if (!OpcodeTable || opcode >= kOpcodeCount) return;
  OpcodeTable[opcode] = OpcodeEntry{handler, less, equal, greater, size};
  // Nothing found out about code under the old entry may outlive it.
  RunForgetCheckedCode();
}

BOOL RunInitOpcodeTable() {
  // A second call registers nothing, so entries changed since the first one stay as they are.
  if (OpcodeTable) return TRUE;
  OpcodeTable = static_cast<OpcodeEntry*>(MemAllocFar(sizeof(OpcodeEntry) * kOpcodeCount));
  // The pointer stays null here, so a later call can try again.
  if (!OpcodeTable) return FALSE;
  // Every slot but the constant leaf's and INTFUNSETCLS's has a handler.
  for (int op = 0; op < kOpcodeCount; ++op)
    RunSetOpcode(static_cast<BYTE>(op), op == OP_CONST || op == OP_INTFUNSETCLS ? nullptr : RunNoHandler, 0, 0, 0, 0);
  // Has to follow the loop, which writes size 0 everywhere, and precede the groups, whose handlers
  // replace these placeholders.
  for (const SizeOf& s : kByRefSizes) RunSetOpcode(s.opcode, RunNoHandler, 0, 0, 0, s.size);
  // From here on the last registration of an opcode wins; one that no group claims keeps its
  // placeholder.
  RunSetNumberHandlers();
  RunSetCompareHandlers();
  RunSetVariableHandlers();
  RunSetStringHandlers();
  RunSetDateHandlers();
  RunSetFieldHandlers();
  RunSetWindowHandlers();
  RunSetCheckHandlers();
  RunSetTruthHandlers();
  RunSetArrayHandlers();
  RunSetInternalCallHandlers();
  RunSetReturnHandlers();
  // Leaves INTFUNSETCLS out, so this group does not change the null handler the loop gave it.
  RunSetObjectCallHandlers();
  RunSetExternalCallHandlers();
  RunSetConvertHandlers();
  return TRUE;
}

void RunFreeOpcodeTable() {
  MemFarFree(OpcodeTable);
  // Cleared so that no lookup reaches freed memory and RunInitOpcodeTable can build a new table.
  OpcodeTable = nullptr;
  RunForgetCheckedCode();
}

// A number past the last opcode gives an empty string, not null.
const char* RunOpcodeName(BYTE opcode) { return opcode < kOpcodeCount ? kNames[opcode] : ""; }

// The range and the table are tested before the entry is read. An entry registered with size 8, as
// for CNVRNUMLPDOUBLE, answers 8; 0 means the operand has no by-reference size.
BYTE RunByRefSize(const BYTE* operand) {
  BYTE op = NodeOpcode(operand);
  return op == OP_CONST || op >= kOpcodeCount || !OpcodeTable ? 0 : OpcodeTable[op].byRefSize;
}

// Reports the error without writing a result into the node.
void RunNoHandler(const BYTE*) { RunFatalError(kErrNoOperation, TRUE); }
