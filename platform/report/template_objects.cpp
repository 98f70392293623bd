/*
 * Answers four window messages about a report template's objects by reading and filling raw byte
 * records at fixed offsets. ObjectMessage picks the handler by message and puts its answer in
 * *result: 0 for an absent record or unknown object, otherwise 1 once the work is done. Objects go
 * by one-based ids, and the same id minus one indexes both the template's object list and the
 * report's objectFonts, so the two lists must stay the same length and order.
 */
#include "platform/report/template_objects.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"

namespace tarn::report {

namespace {

const TemplateObject* ObjectById(const Report* r, WPARAM id) {
  return id >= 1 && id <= r->tpl.objects.size() ? &r->tpl.objects[id - 1] : nullptr;
}

LRESULT Enumerate(const Report* r, const BYTE* rec) {
  if (!rec) return 0;
  WORD kind = get16(rec);
  RPTENUMFIELDSPROC proc;
  // The pointer sits at offset 2, which is unaligned, so it is copied out bytewise rather than
  // read through a cast.
  std::memcpy(&proc, rec + 2, sizeof proc);
  HWND engine = static_cast<HWND>(get16(rec + 10));
  if (!proc) return 0;
  // A callback that returns 0 ends the walk early, yet the message still answers 1. The callback
  // gets i + 1, the id that Read and Write take.
  for (size_t i = 0; i < r->tpl.objects.size(); ++i)
    if (r->tpl.objects[i].kind == kind && !proc(0, static_cast<WORD>(i + 1), kind, engine)) break;
  return 1;
}

// The name goes into the caller's buffer, named by its far address and
// size; a buffer that is no live block's is left alone.
LRESULT Read(const Report* r, WPARAM id, BYTE* rec) {
  const TemplateObject* o = ObjectById(r, id);
  if (!o || !rec) return 0;
  WORD size = get16(rec + RPT_OBJECT_NAMESIZE);
  if (size)
    if (auto* name = static_cast<char*>(FarResolve(get32(rec + RPT_OBJECT_NAME), size))) {
      // A size of 8 keeps at most 7 characters and the closing zero. The test for a nonzero size
      // above keeps size - 1u from wrapping.
      size_t n = std::min<size_t>(o->name.size(), size - 1u);
      std::memcpy(name, o->name.data(), n);
      name[n] = 0;
    }
  const ObjectFont& f = r->objectFonts[id - 1];
  put16(rec + RPT_OBJECT_FONTSIZE, static_cast<WORD>(f.size));
  // Clearing the whole field first leaves a shorter face name zero-terminated.
  std::memset(rec + RPT_OBJECT_FACE, 0, RPT_OBJECT_FACE_BYTES);
  std::memcpy(rec + RPT_OBJECT_FACE, f.face.data(), std::min<size_t>(f.face.size(), RPT_OBJECT_FACE_BYTES - 1));
  return 1;
}

LRESULT Write(Report* r, WPARAM id, const BYTE* rec) {
  if (!ObjectById(r, id) || !rec) return 0;
  ObjectFont& f = r->objectFonts[id - 1];
  f.size = get16(rec + RPT_OBJECT_FONTSIZE);
  const char* face = reinterpret_cast<const char*>(rec + RPT_OBJECT_FACE);
  // strnlen stops at the field's end, so a face that fills it without a closing zero is still read
  // within bounds.
  f.face.assign(face, strnlen(face, RPT_OBJECT_FACE_BYTES));
  return 1;
}

// Margins beyond ten inches are no page's.
LRESULT SetMargins(Report* r, const BYTE* rec) {
  if (!rec) return 0;
  auto margin = [&](int at) { return std::clamp<int>(gets16(rec + at), 0, 10000); };
  r->margins = {margin(0), margin(2), margin(4), margin(6)};
  return 1;
}

}  // namespace

bool ObjectMessage(Report* r, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  auto* rec = reinterpret_cast<BYTE*>(lp);
  switch (msg) {
    case RPT_MSG_ENUMFIELDS: *result = Enumerate(r, rec); return true;
    case RPT_MSG_READOBJECT: *result = Read(r, wp, rec); return true;
    case RPT_MSG_WRITEOBJECT: *result = Write(r, wp, rec); return true;
    case RPT_MSG_MARGINS: *result = SetMargins(r, rec); return true;
    default: return false;
  }
}

}  // namespace tarn::report
