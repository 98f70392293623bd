// External functions for the engine's tests. INT and WORD are 16 bits,
// LONG and DWORD 32; structures arrive as their packed bytes.
#include <cstdint>
#include <cstring>

#include "platform/kernel/module.h"

namespace {

struct Packed8 {
  uint8_t b[8];
};
struct Number14 {
  uint8_t b[14];
};

int16_t AddInts(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }
int32_t MulLong(int32_t a, uint32_t b) { return static_cast<int32_t>(a * static_cast<int32_t>(b)); }
double Scale(double x, float f) { return x * f; }
int16_t Length(const char* s) { return static_cast<int16_t>(std::strlen(s)); }
void Fill(char* s) { std::strcpy(s, "hello, world"); }
void FillN(char* s, int32_t n) { std::memset(s, 'x', static_cast<size_t>(n)); }
void Increment(int32_t* p, int16_t* q) {
  ++*p;
  *q = static_cast<int16_t>(*q * 2);
}
// A BYTE, an INT and a LONG packed back to back.
int32_t SumPacked(Packed8 p) {
  int16_t i;
  int32_t l;
  std::memcpy(&i, p.b + 1, 2);
  std::memcpy(&l, p.b + 3, 4);
  return p.b[0] + i + l + p.b[7];  // the pad byte is zero
}
// A BYTE, an INT and a char[8], by pointer: each changed.
void Bump(uint8_t* s) {
  s[0] = static_cast<uint8_t>(s[0] + 1);
  int16_t i;
  std::memcpy(&i, s + 1, 2);
  i = static_cast<int16_t>(i * 10);
  std::memcpy(s + 1, &i, 2);
  char* text = reinterpret_cast<char*>(s + 3);
  for (char* c = text; *c; ++c) *c = static_cast<char>(*c - 32);
}
const uint8_t* EchoNumber(Number14 n, uint8_t* result) {
  std::memcpy(result, n.b, 13);
  return result;
}

// An add-on library for SQL statements: the names "addNum" (a Number) and
// "addStr" (a String handle) hold their values here. Codes are the name's
// index + 1, with 0x100 for an INTO name.
uint8_t addOnValues[2][13];
int32_t addOnFrees = 0, addOnIntoNames = 0;
uint32_t AddOnCompile(const char* name, uint16_t into, uint16_t* type, uint16_t* longFlag, uint16_t* size) {
  int i = std::strcmp(name, "addNum") == 0 ? 0 : std::strcmp(name, "addStr") == 0 ? 1 : -1;
  if (i < 0) return 0;
  *type = i == 0 ? 3 : 5;  // DT_Number, DT_String
  *longFlag = 0;
  *size = i == 0 ? 13 : 4;
  if (into) ++addOnIntoNames;
  return static_cast<uint32_t>(i + 1) | (into ? 0x100u : 0u);
}
const void* AddOnEvaluate(uint32_t code) { return addOnValues[(code & 0xFF) - 1]; }
void AddOnAssign(uint32_t code, const void* slot) {
  int i = static_cast<int>(code & 0xFF) - 1;
  std::memcpy(addOnValues[i], slot, i == 0 ? 13 : 4);
}
void AddOnFree(uint32_t) { ++addOnFrees; }
// For the tests: where the values are, and how many names were let go and
// compiled as INTO names.
uint8_t* AddOnValue(int16_t i) { return addOnValues[i]; }
int32_t AddOnCounts(int32_t* intoNames) {
  *intoNames = addOnIntoNames;
  return addOnFrees;
}

}  // namespace

extern "C" const PlatformExport* TarnExports(size_t* count) {
  static const PlatformExport kExports[] = {
      {"AddInts", 1, tarn::AsFarProc(AddInts)},     {"MulLong", 2, tarn::AsFarProc(MulLong)},
      {"Scale", 3, tarn::AsFarProc(Scale)},         {"Length", 4, tarn::AsFarProc(Length)},
      {"Fill", 5, tarn::AsFarProc(Fill)},           {"FillN", 6, tarn::AsFarProc(FillN)},
      {"Increment", 7, tarn::AsFarProc(Increment)}, {"SumPacked", 8, tarn::AsFarProc(SumPacked)},
      {"Bump", 9, tarn::AsFarProc(Bump)},           {"EchoNumber", 10, tarn::AsFarProc(EchoNumber)},
      {"AddOnCompile", 11, tarn::AsFarProc(AddOnCompile)}, {"AddOnEvaluate", 12, tarn::AsFarProc(AddOnEvaluate)},
      {"AddOnAssign", 13, tarn::AsFarProc(AddOnAssign)},   {"AddOnFree", 14, tarn::AsFarProc(AddOnFree)},
      {"AddOnValue", 15, tarn::AsFarProc(AddOnValue)},     {"AddOnCounts", 16, tarn::AsFarProc(AddOnCounts)},
  };
  *count = sizeof kExports / sizeof kExports[0];
  return kExports;
}
