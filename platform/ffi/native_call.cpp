/*
 * Makes a call through libffi from a list of described values. Each argument gets a type and a
 * pointer to its storage, libffi prepares the call from the types, and the result is read back
 * from a union by its kind. Any failure comes before the call and leaves out untouched.
 */
#include "platform/ffi/native_call.h"

#include <ffi.h>

#include <memory>
#include <vector>

namespace {

ffi_type* Scalar(NativeKind k) {
  switch (k) {
    case NATIVE_VOID: return &ffi_type_void;
    case NATIVE_INT: return &ffi_type_sint64;
    case NATIVE_FLOAT: return &ffi_type_float;
    case NATIVE_DOUBLE: return &ffi_type_double;
    case NATIVE_POINTER: return &ffi_type_pointer;
    default: return nullptr;
  }
}

// A block by value is described as a structure of single bytes, so that it
// is passed as the packed bytes the caller laid out.
struct ByteStruct {
  ffi_type type{};
  std::vector<ffi_type*> elements;
  // The list ends with a null, as libffi requires: size 3 gives three byte types and the null.
  // Size and alignment of 0 make ffi_prep_cif work out the layout.
  explicit ByteStruct(WORD size) : elements(size + 1, &ffi_type_uint8) {
    elements[size] = nullptr;
    type.size = 0;
    type.alignment = 0;
    type.type = FFI_TYPE_STRUCT;
    type.elements = elements.data();
  }
};

}  // namespace

BOOL NativeCall(FARPROC fn, const NativeValue* args, int count, NativeKind result, NativeValue* out) {
  if (!fn || count < 0 || result == NATIVE_BYTES) return FALSE;
  std::vector<ffi_type*> types(count);
  std::vector<void*> values(count);
  // Held by pointer because types keeps the address of each block's type, which must not move when
  // this vector grows.
  std::vector<std::unique_ptr<ByteStruct>> blocks;
  for (int i = 0; i < count; ++i) {
    const NativeValue& a = args[i];
    switch (a.kind) {
      // Scalars are not copied: values points into the caller's array, which must stay unchanged
      // until the call is made.
      case NATIVE_INT: values[i] = const_cast<int64_t*>(&a.i); break;
      case NATIVE_FLOAT: values[i] = const_cast<float*>(&a.f); break;
      case NATIVE_DOUBLE: values[i] = const_cast<double*>(&a.d); break;
      case NATIVE_POINTER: values[i] = const_cast<void**>(&a.p); break;
      case NATIVE_BYTES:
        if (!a.size || !a.bytes) return FALSE;
        blocks.push_back(std::make_unique<ByteStruct>(a.size));
        types[i] = &blocks.back()->type;
        values[i] = const_cast<BYTE*>(a.bytes);
        // Skips the Scalar lookup below, which has no type for a block.
        continue;
      default: return FALSE;
    }
    types[i] = Scalar(a.kind);
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), Scalar(result), types.data()) != FFI_OK)
    return FALSE;
  // Room for any scalar result; small integers come back widened to ffi_arg.
  union {
    ffi_arg word;
    int64_t i;
    float f;
    double d;
    void* p;
  } r{};
  ffi_call(&cif, reinterpret_cast<void (*)()>(fn), &r, values.data());
  NativeValue v;
  v.kind = result;
  switch (result) {
    case NATIVE_INT: v.i = static_cast<int64_t>(r.word); break;
    case NATIVE_FLOAT: v.f = r.f; break;
    case NATIVE_DOUBLE: v.d = r.d; break;
    case NATIVE_POINTER: v.p = r.p; break;
    default: break;
  }
  if (out) *out = v;
  return TRUE;
}
