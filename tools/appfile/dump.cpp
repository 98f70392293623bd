/*
 * Prints the current outline as text: its item tree, the segments in use and the stored blobs.
 * DumpOutline loads all segments, then walks the tree from the root and hands each item to
 * DumpItem. A failure does not stop the output; it only turns the result false, so a caller can
 * tell a partial dump from a full one.
 */
#include <cstring>

#include "model/files/blob_store.h"
#include "model/files/outline_file.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/heap_layout.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "tools/appfile/appfile_tool.h"

namespace {

// Fails only when the record itself cannot be reached; an unknown type is still printed, with a
// question mark as its label.
bool DumpItem(std::FILE* out, HITEM item, int depth, int maxBytes) {
  BYTE* rec = ItemPtr(item);
  if (!rec) {
    std::fprintf(out, "%*s<unreadable item %08X>\n", depth * 2, "", item);
    return false;
  }
  WORD type = ItemGetType(item);
  const char* label = ItemTypeIsValid(type) ? ItemTypeLabel(type) : "?";
  std::fprintf(out, "%*s%08X type %u \"%s\" flags %02X %02X lines %u/%u\n", depth * 2, "", item, type, label,
               rec[irec::Flags1], rec[irec::Flags2], rec[irec::OwnLines], tarn::get16(rec + irec::SubtreeLines));
  // Probes kinds 1 to 63 and skips numbers that are not valid kinds, so the records appear in
  // order of kind.
  for (int kind = 1; kind < 64; ++kind) {
    if (!DataKindIsValid(kind)) continue;
    WORD len = 0;
    BYTE* data = ItemFindAttr(item, static_cast<BYTE>(kind), &len);
    if (!data) continue;
    const char* name = DataKindName(kind);
    std::fprintf(out, "%*s  [%d %s] %u:", depth * 2, "", kind, name ? name : "", len);
    for (int i = 0; i < len && i < maxBytes; ++i) std::fprintf(out, " %02X", data[i]);
    if (len > maxBytes) std::fprintf(out, " ...");
    std::fputc('\n', out);
  }
  return true;
}

}  // namespace

bool DumpOutline(std::FILE* out, int maxBytes) {
  // Every segment must be readable: a dump of what could be read is no
  // dump of the file.
  bool whole = OutlLoadAllSegments() != FALSE;
  HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
  if (root) {
    // DumpItem stands first in the && so that it still runs, and prints, after whole has become
    // false.
    whole = DumpItem(out, root, 0, maxBytes) && whole;
    long count = 0;
    // The count ends the walk after ten million items, so a damaged tree whose links form a loop
    // cannot keep it going forever.
    for (HITEM h = ItemNextInTree(root); h && count < 10000000; h = ItemNextInTree(h), ++count)
      whole = DumpItem(out, h, ItemLevel(h), maxBytes) && whole;
  }
  BYTE* hdr = OutlCurrentHeader();
  WORD end = tarn::get16(hdr + ohdr::DescriptorEnd);
  std::fprintf(out, "segments:\n");
  for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
    const BYTE* s = OutlCurrentHeader() + d;
    if (!(s[heap::segFlags] & heap::sfInUse)) continue;
    std::fprintf(out, "  %u: offset %u size %u kind %d%s%s%s\n", d, tarn::get32(s + heap::sdFileOffset),
                 tarn::get32(s + heap::segAlloc), (s[heap::segFlags] & heap::sfKindMask) >> 1,
                 s[heap::sdKind] & heap::skItemHeap ? " items" : "", s[heap::sdKind] & heap::skBlobStore ? " blobs" : "",
                 s[heap::segFlags] & heap::sfStrings ? " strings" : "");
  }
  std::fprintf(out, "blobs:\n");
  // The callback captures nothing, so it reaches the output file through this static, which is set
  // anew on each call.
  static std::FILE* sink;
  sink = out;
  BlobEnum(0, [](WORD, WORD h, WORD type) {
    std::fprintf(sink, "  %u: type %u refs %u bytes %u\n", h, type, BlobGetRefs(0, h), BlobGetDataHandle(0, h));
    return TRUE;
  });
  return whole;
}
