// The conversions between language values and the C values of external
// and built-in calls: arguments (a tag byte with the C size, then the
// value), by-reference temporaries rewritten in place, their write-backs
// after the call and the conversions of a call's C result.
#include <cstring>

#include "engine/upper_routines.h"
#include "engine/argument_strings.h"
#include "engine/call_services.h"
#include "engine/evaluator.h"
#include "engine/fatal_error.h"
#include "engine/opcode_table.h"
#include "engine/strings.h"
#include "engine/tools_library.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "platform/kernel/far_address.h"

namespace {

// Conversions here read their input through operand 0's value slot, whether that slot holds a
// language value, a by-reference temporary or a call's C result.
const BYTE* In(const BYTE* node) { return RunNodeValue(CmpNodeOperand(node, 0)); }
const NUMBER* InNum(const BYTE* node) { return reinterpret_cast<const NUMBER*>(In(node)); }
NUMBER* OutNum(const BYTE* node) { return reinterpret_cast<NUMBER*>(RunNodeResult(node)); }

// The tag is both the size mark and the number of bytes copied, so the result slot needs tag + 1
// bytes: a Long of 5 gives the tag 4 and then its four bytes, a Number the tag 13 and 14 bytes in
// all.
void Tag(const BYTE* node, BYTE tag, const void* value) {
  BYTE* out = RunNodeResult(node);
  out[0] = tag;
  std::memmove(out + 1, value, tag);
}

// The status of the conversion is not looked at: v starts at 0, so a failure that writes nothing
// gives 0. The three readers below work the same way.
int32_t AsLong(const NUMBER* n) {
  int32_t v = 0;
  Tools().toLong(n, &v);
  return v;
}
uint32_t AsULong(const NUMBER* n) {
  uint32_t v = 0;
  Tools().toULong(n, &v);
  return v;
}
uint16_t AsUShort(const NUMBER* n) {
  uint16_t v = 0;
  Tools().toUShort(n, &v);
  return v;
}
double AsDouble(const NUMBER* n) {
  double v = 0;
  Tools().toDouble(n, &v);
  return v;
}

// Arguments by value.
void Bool(const BYTE* node) {
  // The cast keeps the low 16 bits, so 40000 arrives as -25536.
  int16_t v = static_cast<int16_t>(AsLong(InNum(node)));
  Tag(node, 2, &v);
}
void Int(const BYTE* node) { Bool(node); }
void Word(const BYTE* node) {
  uint16_t v = AsUShort(InNum(node));
  Tag(node, 2, &v);
}
void Byte(const BYTE* node) {
  BYTE v = static_cast<BYTE>(AsUShort(InNum(node)));
  Tag(node, 1, &v);
}
void Char(const BYTE* node) {
  // Read as a signed integer, so that -1 becomes the byte 0xFF; only the low 8 bits stay, and 300
  // becomes 44.
  BYTE v = static_cast<BYTE>(AsLong(InNum(node)));
  Tag(node, 1, &v);
}
void Long(const BYTE* node) {
  int32_t v = AsLong(InNum(node));
  Tag(node, 4, &v);
}
void Dword(const BYTE* node) {
  long double e = 0;
  Tools().toExtended(InNum(node), &e);
  // Clamped to the unsigned 32-bit range before the cast, which is undefined outside it: -3 gives
  // 0, 7.9 gives 7 and 5000000000 gives 4294967295.
  uint32_t v = e <= 0 ? 0 : e >= 4294967295.0L ? 0xFFFFFFFFu : static_cast<uint32_t>(e);
  Tag(node, 4, &v);
}
void Float(const BYTE* node) {
  float v = static_cast<float>(AsDouble(InNum(node)));
  Tag(node, 4, &v);
}
void Double(const BYTE* node) {
  double v = AsDouble(InNum(node));
  Tag(node, 8, &v);
}
// Number and Date/Time values go to the callee in their language form, so the 13 bytes are copied
// as they are.
void Value13(const BYTE* node) { Tag(node, 13, In(node)); }
void Handle(const BYTE* node) { Tag(node, 2, In(node)); }
void Value4(const BYTE* node) { Tag(node, 4, In(node)); }
void Ref8(const BYTE* node) { Tag(node, 8, In(node)); }
// No tag byte, unlike Value4: the result is a bare 4-byte value. The source slot keeps its copy
// and no reference is counted here.
void Copy4(const BYTE* node) { std::memmove(RunNodeResult(node), In(node), 4); }

// By reference: the operand's temporary becomes the C value and the
// argument is a far pointer to it. A constant has no temporary: its bytes
// are the stored code's and are never written.
bool HasTemp(const BYTE* node) {
  if (!NodeIsConstant(CmpNodeOperand(node, 0))) return true;
  RunFatalError(kErrDamagedCode, TRUE);
  // The argument still gets its 4-byte size, as a null pointer, so that the result slot is never
  // left with old bytes.
  BYTE zero[4] = {};
  Tag(node, 4, zero);
  return false;
}
void PassTemp(const BYTE* node) {
  if (!HasTemp(node)) return;
  // The pointer leads to the operand's own slot, so what the callee stores there is what the
  // write-back conversion reads after the call.
  FARADDR at = FarAddrFromPtr(RunNodeValue(CmpNodeOperand(node, 0)));
  Tag(node, 4, &at);
}
template <class T, T (*Get)(const NUMBER*)>
void RefNumber(const BYTE* node) {
  if (!HasTemp(node)) return;
  BYTE* temp = const_cast<BYTE*>(In(node));
  // The value must be taken out before the slot is cleared, since the Number and the C value share
  // the same bytes.
  T v = Get(reinterpret_cast<const NUMBER*>(temp));
  // Clears the whole Number, so that none of its digits stay behind a shorter C value: 7 as an
  // int16_t leaves 7 in the first two bytes and eleven zero bytes after them.
  std::memset(temp, 0, 13);
  std::memmove(temp, &v, sizeof v);
  PassTemp(node);
}
int16_t GetInt16(const NUMBER* n) { return static_cast<int16_t>(AsLong(n)); }
BYTE GetByte(const NUMBER* n) { return static_cast<BYTE>(AsUShort(n)); }
char GetChar(const NUMBER* n) { return static_cast<char>(AsLong(n)); }
int32_t GetLong(const NUMBER* n) { return AsLong(n); }
uint32_t GetDword(const NUMBER* n) { return AsULong(n); }
uint16_t GetWord(const NUMBER* n) { return AsUShort(n); }
double GetDouble(const NUMBER* n) { return AsDouble(n); }
float GetFloat(const NUMBER* n) { return static_cast<float>(AsDouble(n)); }

// A string's text for the callee, in a guarded copy (see argument_strings.h).
void PassText(const BYTE* node, DWORD room, DWORD guard = kStringGuardBytes) {
  // The slot's address is the key of the buffer: BackText and UnlockUnref find it again by the
  // same operand slot, not by the handle.
  const BYTE* slot = In(node);
  HSTRING h = tarn::get32(slot);
  FARADDR at = RunStringBufferMake(slot, h, room, guard);
  if (!at) RunFatalError(kErrBadString, TRUE);
  Tag(node, 4, &at);
}
void StringText(const BYTE* node) {
  HSTRING h = tarn::get32(In(node));
  // Only the LPSTR conversion may lend the string itself; LPVOID shares this handler but is given
  // a copy, even for a built-in.
  bool lend = RunArgumentsForBuiltin() && NodeOpcode(node) == OP_CNVSTRLPSTR;
  if (lend) {
    // A result of 0 means that the string could not be lent, and the copy below is made instead.
    if (FARADDR at = RunStringBufferLend(In(node), h)) {
      Tag(node, 4, &at);
      return;
    }
  }
  RunLockedString s(h);
  // A string that cannot be locked is passed as a null pointer, without the fatal error that
  // StringBuffer raises for a handle of 0.
  if (!s.ok()) {
    BYTE zero[4] = {};
    Tag(node, 4, zero);
    return;
  }
  // The length leaves out the terminator, so "abc" needs room for 4. It is read while the string
  // is still locked.
  DWORD room = s.length() + 1;
  s.unlock();
  // A built-in reads no further than the text: one zero byte ends it.
  if (lend) PassText(node, room, 1);
  else PassText(node, room);
}
// A receive string is a buffer of the length the handle has; a field's
// text gets the field's maximum data length first.
void StringBuffer(const BYTE* node) {
  if (!HasTemp(node)) return;
  const BYTE* operand = CmpNodeOperand(node, 0);
  HSTRING h = tarn::get32(In(node));
  // Resized before the string is locked below, because the room for the callee is taken from the
  // handle's length.
  if (h && NodeOpcode(operand) == OP_GETFSTR) {
    HWND parent = 0;
    WORD id = 0;
    HWND field = RunFieldWindow(operand, &parent, &id);
    LONG max = RunBuiltins().maxDataLength(field);
    // A negative answer means no set maximum: 1000 characters for a multiline field, 100 for
    // others or when there is no field window. One more is added for the terminator, so 100 sets a
    // length of 101.
    if (max < 0) max = field && ItemGetType(ItemOfWindow(field)) == itype::MultilineText ? 1000 : 100;
    HstrSetLength(h, static_cast<DWORD>(max) + 1);
  }
  if (!h) {
    RunFatalError(kErrStringNoLength, TRUE);
    BYTE zero[4] = {};
    Tag(node, 4, zero);
    return;
  }
  RunLockedString s(h);
  if (!s.ok()) {
    BYTE zero[4] = {};
    Tag(node, 4, zero);
    return;
  }
  DWORD room = s.length() + 1;
  s.unlock();
  PassText(node, room);
}

// Write-backs: the by-reference temporary back to a language value.
const BYTE* Temp(const BYTE* node) { return In(node); }
template <class T>
T Read(const BYTE* node) {
  T v;
  // Copied bytewise, as a slot need not be aligned for T. T must be the type that the forward
  // conversion or the call left there.
  std::memmove(&v, Temp(node), sizeof v);
  return v;
}
void BackHandle(const BYTE* node) { std::memmove(RunNodeResult(node), Temp(node), 2); }
void Back13(const BYTE* node) { std::memmove(RunNodeResult(node), Temp(node), 13); }
void BackInt16(const BYTE* node) { Tools().fromLong(OutNum(node), Read<int16_t>(node)); }
void BackByte(const BYTE* node) { Tools().fromShort(OutNum(node), Read<BYTE>(node)); }
void BackWord(const BYTE* node) { Tools().fromUShort(OutNum(node), Read<uint16_t>(node)); }
// Signed, so the byte 0xFF comes back as -1, where BackByte gives 255.
void BackChar(const BYTE* node) { Tools().fromLong(OutNum(node), Read<signed char>(node)); }
void BackLong(const BYTE* node) { Tools().fromLong(OutNum(node), Read<int32_t>(node)); }
void BackDword(const BYTE* node) { Tools().fromULong(OutNum(node), Read<uint32_t>(node)); }
void BackDouble(const BYTE* node) { Tools().fromDouble(OutNum(node), Read<double>(node)); }
// The float is widened exactly, so its rounding shows in the Number: 0.1 comes back as about
// 0.10000000149.
void BackFloat(const BYTE* node) { Tools().fromDouble(OutNum(node), Read<float>(node)); }
// The handle moves from the temporary to the result.
void BackHandle32(const BYTE* node) {
  BYTE* temp = const_cast<BYTE*>(Temp(node));
  std::memmove(RunNodeResult(node), temp, 4);
  // The temporary is cleared because the result now owns the one reference; left in both slots, it
  // could be released twice. A constant's bytes belong to the stored code and stay untouched.
  if (!NodeIsConstant(CmpNodeOperand(node, 0))) std::memset(temp, 0, 4);
}
// The callee's text goes back into the handle: its C length plus the
// terminator, or the buffer unchanged for LPVOID.
void BackText(const BYTE* node, bool cString) {
  const BYTE* slot = Temp(node);
  HSTRING h = tarn::get32(slot);
  DWORD room = 0;
  bool overrun = false;
  if (char* text = RunStringBufferFind(slot, &room, &overrun)) {
    // After an overrun the buffer is dropped uncopied, so the handle keeps the text it had before
    // the call.
    if (overrun) {
      RunStringBufferFree(slot);
      RunFatalError(kErrBadString, TRUE);
    } else if (h) {
      // If the callee wrote "abc" into a room of 101, LPSTR sets the length to 4, while LPVOID
      // keeps all 101 bytes, zero bytes included.
      DWORD n = cString ? static_cast<DWORD>(std::strlen(text)) + 1 : room;
      HstrSetLength(h, n);
      HstrAssign(h, text, n);
      // Freed only after the copy, since text points into this buffer.
      RunStringBufferFree(slot);
    }
  }
  // Reached on every path, so the result receives the handle even when no buffer was found or the
  // text was refused.
  BackHandle32(node);
}
void BackLpStr(const BYTE* node) { BackText(node, true); }
void BackLpVoid(const BYTE* node) { BackText(node, false); }
// The end of a by-value text: its copy and the handle's reference go.
void UnlockUnref(const BYTE* node) {
  RunStringBufferFree(Temp(node));
  RunClearTemp(CmpNodeOperand(node, 0));
}
// For operands without a text buffer: only the reference goes.
void Unref(const BYTE* node) { RunClearTemp(CmpNodeOperand(node, 0)); }

// Results of a call: the C result in the EXTFUN node's slot.
void ResDouble(const BYTE* node) { Tools().fromDouble(OutNum(node), Read<double>(node)); }
void ResFloat(const BYTE* node) { Tools().fromDouble(OutNum(node), Read<float>(node)); }
void ResLong(const BYTE* node) { Tools().fromLong(OutNum(node), Read<int32_t>(node)); }
void ResInt(const BYTE* node) { Tools().fromLong(OutNum(node), Read<int16_t>(node)); }
void ResChar(const BYTE* node) { Tools().fromLong(OutNum(node), Read<signed char>(node)); }
// Unsigned, so 0xFFFFFFFF gives 4294967295, where ResLong would give -1.
void ResDword(const BYTE* node) { Tools().fromULong(OutNum(node), Read<uint32_t>(node)); }
// Keeps the by-reference size the table was made with.
void Set(BYTE op, RunHandler h) { RunSetOpcode(op, h, 0, 0, 0, OpcodeTable[op].byRefSize); }

}  // namespace

// Set reads each opcode's byRefSize back from the table, so the table must already hold those
// sizes when this runs.
void RunSetConvertHandlers() {
  Set(OP_CNVBOOLEANBOOL, Bool);
  Set(OP_CNVDATDAT, Value13);
  Set(OP_CNVHANHAN, Handle);
  Set(OP_CNVNUMBYTE, Byte);
  Set(OP_CNVNUMCHAR, Char);
  Set(OP_CNVNUMDOUBLE, Double);
  Set(OP_CNVNUMDWORD, Dword);
  Set(OP_CNVNUMFLOAT, Float);
  Set(OP_CNVNUMINT, Int);
  Set(OP_CNVNUMLONG, Long);
  Set(OP_CNVNUMNUMBER, Value13);
  Set(OP_CNVNUMWORD, Word);
  Set(OP_CNVRHANLPHAN, PassTemp);
  // A Boolean travels as a 16-bit integer, hence the same conversion as for LPINT.
  Set(OP_CNVRBOOLLPBOOL, RefNumber<int16_t, GetInt16>);
  Set(OP_CNVRDATLPDATETIME, PassTemp);
  Set(OP_CNVRNUMLPBYTE, RefNumber<BYTE, GetByte>);
  Set(OP_CNVRNUMLPCHAR, RefNumber<char, GetChar>);
  Set(OP_CNVRNUMLPDOUBLE, RefNumber<double, GetDouble>);
  Set(OP_CNVRNUMLPDWORD, RefNumber<uint32_t, GetDword>);
  Set(OP_CNVRNUMLPFLOAT, RefNumber<float, GetFloat>);
  Set(OP_CNVRNUMLPINT, RefNumber<int16_t, GetInt16>);
  Set(OP_CNVRNUMLPLONG, RefNumber<int32_t, GetLong>);
  // Already in the form the callee expects, so the temporary is passed without rewriting, as for
  // handles and dates.
  Set(OP_CNVRNUMLPNUMBER, PassTemp);
  Set(OP_CNVRNUMLPWORD, RefNumber<uint16_t, GetWord>);
  Set(OP_CNVRSTRHSTRING, PassTemp);
  Set(OP_CNVRSTRLPSTR, StringBuffer);
  Set(OP_CNVRSTRLPHSTRING, PassTemp);
  Set(OP_CNVRSTRLPVOID, StringBuffer);
  Set(OP_CNVSTRHSTRING, Value4);
  Set(OP_CNVSTRLPSTR, StringText);
  Set(OP_CNVSTRLPVOID, StringText);
  Set(OP_CNVTEMPTEMP, Value4);
  Set(OP_CNVHSTRINGHSTRING, Copy4);
  Set(OP_CNVUDVREFUDVREF, Ref8);

  Set(OP_CNVLPHANDLERHAN, BackHandle);
  Set(OP_CNVLPBOOLRBOOL, BackInt16);
  Set(OP_CNVLPINTRNUM, BackInt16);
  Set(OP_CNVLPDATETIMERDATE, Back13);
  Set(OP_CNVLPNUMBERRNUM, Back13);
  Set(OP_CNVLPBYTERNUM, BackByte);
  Set(OP_CNVLPWORDRNUM, BackWord);
  Set(OP_CNVLPCHARRNUM, BackChar);
  Set(OP_CNVLPLONGRNUM, BackLong);
  Set(OP_CNVLPDOUBLERNUM, BackDouble);
  Set(OP_CNVLPFLOATRNUM, BackFloat);
  Set(OP_CNVLPDWORDRNUM, BackDword);
  Set(OP_CNVHSTRINGRSTR, BackHandle32);
  Set(OP_CNVLPHSTRINGRSTR, BackHandle32);
  Set(OP_CNVLPSTRRSTR, BackLpStr);
  Set(OP_CNVLPVOIDRSTR, BackLpVoid);
  Set(OP_CNVUNLOCKUNREF, UnlockUnref);
  Set(OP_CNVUNREF, Unref);

  Set(OP_CNVDOUBLENUM, ResDouble);
  Set(OP_CNVFLOATNUM, ResFloat);
  // A Number or Date/Time result needs only its 13 bytes copied, so the write-back handler serves
  // here too.
  Set(OP_CNVNUMBERNUM, Back13);
  Set(OP_CNVDATETIMEDAT, Back13);
  Set(OP_CNVLONGNUM, ResLong);
  Set(OP_CNVINTNUM, ResInt);
  Set(OP_CNVCHARNUM, ResChar);
  Set(OP_CNVDWORDNUM, ResDword);
  Set(OP_CNVHANDLEHAN, BackHandle);
  Set(OP_CNVHSTRINGSTR, Copy4);
  Set(OP_CNVTEMPLATEHITEM, Copy4);
}
