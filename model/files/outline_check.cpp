#include "model/files/outline_check.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/files/blob_store.h"
#include "model/files/file_check.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_grammar.h"
#include "model/heap_layout.h"
#include "model/item_common.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/outline_state.h"
#include "model/property_records.h"
#include "model/item_attr.h"
#include "model/segments.h"
#include "model/unit_heap.h"
#include "platform/dcl/crc32.h"

using namespace irec;

namespace {

std::string Hex(HITEM h) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", h);
  return b;
}

int SegmentNumber(WORD desc) { return outl::Slot(desc) + 1; }

class Checker {
 public:
  Checker(std::string* why, const DWORD* imagesCrc) : why_(*why), imagesCrc_(imagesCrc) {}

  bool Run() {
    BYTE* hdr = OutlCurrentHeader();
    if (!hdr) return Fail("no outline");
    if (!LoadSegments()) return false;
    HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
    if (!root) return Fail("the outline has no root item");
    if (!IsRecord(root)) return Fail("the root item " + Hex(root) + " is not an item record");
    BYTE* r = ItemPtr(root);
    if (r[Flags1] & (f1Free | f1Link)) return Fail("the root item is free or a link");
    if (Word(r, Parent) || Word(r, Next) || Word(r, Prev)) return Fail("the root item has a parent or siblings");
    if (!Attributes(root)) return false;
    root_ = root;
    seen_.insert(root);
    if (!Tree(root)) return false;
    // The executable writer leaves the records it takes out of an image's
    // tree where they were: there only the tree counts.
    if (!(OutlCurrentHeader()[ohdr::Flags] & ohdr::fExeImage) && !Unreached()) return false;
    std::string store;
    if (!BlobStoreCheck(&store)) return Fail(store);
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    if (why_.empty()) why_ = what;
    return false;
  }

  // The images as read, in descriptor order, for the check sum.
  static DWORD& ImagesCrc() {
    static DWORD crc = kCrc32Preset;
    return crc;
  }
  static void Observe(WORD, const BYTE* image, DWORD size) { ImagesCrc() = appfile::FileCheckImage(ImagesCrc(), image, size); }

  bool LoadSegments() {
    BOOL was = OutlSetSegLoadQuiet(TRUE);
    SegLoadObserver observer = OutlSetSegLoadObserver(Observe);
    ImagesCrc() = kCrc32Preset;
    bool ok = true;
    WORD end = tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; ok && d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
      if (!(OutlCurrentHeader()[d + heap::segFlags] & heap::sfInUse)) continue;
      if (!OutlSegSelector(d)) {
        char b[96];
        std::snprintf(b, sizeof b, "segment %d of the file cannot be restored", SegmentNumber(d));
        ok = Fail(b);
      }
    }
    OutlSetSegLoadObserver(observer);
    OutlSetSegLoadQuiet(was);
    if (ok && imagesCrc_ && ImagesCrc() != *imagesCrc_) ok = Fail("its segments do not match its check sum");
    return ok;
  }

  static bool IsItemHeap(WORD desc) {
    BYTE* d = outl::Descriptor(desc);
    return d && (d[heap::segFlags] & heap::sfInUse) && (d[heap::sdKind] & heap::skItemHeap);
  }

  // The record units of an item heap: the record area walked the way
  // the heap lays records out.
  const std::vector<bool>& Grid(WORD desc) {
    auto it = grids_.find(desc);
    if (it != grids_.end()) return it->second;
    std::vector<bool>& g = grids_[desc];
    const BYTE* base = OutlSegSelector(desc);
    if (base) {
      g.assign(heap::W(base, heap::hhRecordPtr), false);
      for (WORD u = UnitHeapNextRecord(base, heap::kSegHeaderUnit, heap::kSegHeaderBytes); u;
           u = UnitHeapNextRecord(base, u, kBytes))
        if (u < g.size()) g[u] = true;
    }
    return g;
  }

  bool IsRecord(HITEM h) {
    WORD desc = HITEM_SEG(h), unit = HITEM_UNIT(h);
    if (!IsItemHeap(desc) || !ItemPtr(h)) return false;
    const std::vector<bool>& g = Grid(desc);
    return unit < g.size() && g[unit];
  }

  // The attribute block lies in the segment and is whole records of
  // known kinds, as the finders and the writers read it.
  bool Attributes(HITEM h) {
    BYTE* rec = ItemPtr(h);
    const BYTE* p;
    DWORD size;
    if (rec[Flags1] & f1Short) {
      if (rec[Attr] > 3) return Fail("item " + Hex(h) + " has a short value longer than 3 bytes");
      p = rec + Attr + 1;
      size = rec[Attr];
    } else {
      WORD block = Word(rec, Attr);
      size = Word(rec, AttrLength);
      if (size == 0) return true;
      BYTE* base = OutlSegSelector(HITEM_SEG(h));
      DWORD segment = OutlSegSize(HITEM_SEG(h));
      if (block == 0 || block == heap::kEmptyBlock || heap::kUnit * block + 4 > segment ||
          size > UnitHeapDataRoom(base, block) || heap::kUnit * block + 2 + size > segment)
        return Fail("the data of item " + Hex(h) + " lie outside its segment");
      p = UnitHeapDataAddr(base, block);
    }
    const BYTE* end = p + size;
    while (p < end) {
      BYTE kind = p[0];
      if (kind == DK_NULL || !DataKindIsValid(kind)) return Fail("item " + Hex(h) + " has data of an unknown kind");
      BYTE fixed = DataKindFixedSize(kind);
      DWORD length = fixed + 1u;
      if (!fixed) {
        if (end - p < 3) return Fail("the data of item " + Hex(h) + " end inside a record");
        length = 3u + tarn::get16(p + 1);
      }
      if (static_cast<DWORD>(end - p) < length) return Fail("the data of item " + Hex(h) + " end inside a record");
      p += length;
    }
    return true;
  }

  // One child reached through the chain of `parent`'s segment at `unit`:
  // the item it stands for, after the checks; 0 on failure.
  HITEM Child(HITEM parent, WORD unit, WORD prevUnit) {
    WORD seg = HITEM_SEG(parent);
    HITEM node = MAKEHITEM(seg, unit);
    if (!IsRecord(node)) return Fail("item " + Hex(parent) + " names a child that is not an item record"), 0;
    if (!nodes_.insert(node).second) return Fail("item " + Hex(node) + " is reached twice"), 0;
    BYTE* n = ItemPtr(node);
    if (n[Flags1] & f1Free) return Fail("a free record " + Hex(node) + " stands in the tree"), 0;
    if (Word(n, Parent) != HITEM_UNIT(parent) || Word(n, Prev) != prevUnit)
      return Fail("the parent or sibling words of item " + Hex(node) + " disagree with the tree"), 0;
    HITEM real = node;
    if (IsLink(n)) {
      real = LinkTarget(n);
      if (HITEM_SEG(real) == seg || !IsRecord(real)) return Fail("link " + Hex(node) + " names no item record"), 0;
      BYTE* t = ItemPtr(real);
      if ((t[Flags1] & (f1Free | f1Link)) || !(t[Flags2] & f2Linked))
        return Fail("link " + Hex(node) + " names a record that is no linked item"), 0;
    }
    if (!seen_.insert(real).second) return Fail("item " + Hex(real) + " is reached twice"), 0;
    WORD type = ItemGetType(real);
    if (!ItemTypeIsValid(type)) return Fail("item " + Hex(real) + " has an unknown type"), 0;
    // The application stands first below the root, where the text form
    // and the editor look for it. (Below it the file may hold any tree:
    // only the editor's commands keep to the grammar.)
    if (parent == root_ && !prevUnit && type != itype::Application)
      return Fail("the first item is no application"), 0;
    // The navigation must lead back the way the item was reached.
    if (ItemLinkOf(real) != node || ItemParent(real) != parent)
      return Fail("item " + Hex(real) + " does not lead back to its link or parent"), 0;
    if (!Attributes(real)) return 0;
    if (EarlierLayout(real)) upgrade_.push_back(real);
    return real;
  }

  // A property record of a layout its owner type had before attributes
  // joined it (property_layout.h), to be laid out anew once all is read.
  static bool EarlierLayout(HITEM h) {
    WORD len = 0;
    const BYTE* rec = ItemFindAttr(h, DK_WINATTR, &len);
    if (!rec || len < 2 || !PropLayoutAddedAttrs(tarn::get16(rec))) return false;
    const PropRecordLayout* l = PropertyRecordLayout(tarn::get16(rec));
    return l && len < l->size;
  }

 public:
  std::vector<HITEM> upgrade_;

 private:
  bool Tree(HITEM root) {
    struct Frame {
      HITEM item;
      WORD nextUnit;  // the next child's unit in the item's segment
      WORD prevUnit;
    };
    std::vector<Frame> stack;
    stack.push_back({root, Word(ItemPtr(root), FirstChild), 0});
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (!f.nextUnit) {
        stack.pop_back();
        continue;
      }
      WORD unit = f.nextUnit;
      HITEM parent = f.item;
      WORD prev = f.prevUnit;
      HITEM real = Child(parent, unit, prev);
      if (!real) return false;
      f.prevUnit = unit;
      f.nextUnit = Word(ItemPtr(MAKEHITEM(HITEM_SEG(parent), unit)), Next);
      stack.push_back({real, Word(ItemPtr(real), FirstChild), 0});
    }
    return true;
  }

  // Every record in use of every item heap is in the tree (the empty
  // first record of a shared segment excepted): a record that nothing
  // reaches is a part of the application that the damage cut off.
  bool Unreached() {
    WORD end = tarn::get16(OutlCurrentHeader() + ohdr::DescriptorEnd);
    for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes) {
      if (!IsItemHeap(d)) continue;
      const std::vector<bool>& g = Grid(d);
      for (WORD u = heap::kFirstItemUnit; u < g.size(); ++u) {
        if (!g[u]) continue;
        HITEM h = MAKEHITEM(d, u);
        const BYTE* rec = ItemPtr(h);
        if (!rec || (rec[Flags1] & f1Free) || seen_.count(h) || nodes_.count(h)) continue;
        if (u == heap::kFirstItemUnit && !IsLink(rec) && Word(rec, Type) == 0) continue;
        char b[128];
        std::snprintf(b, sizeof b, "item %08X of segment %d is not in the tree", h, SegmentNumber(d));
        return Fail(b);
      }
    }
    return true;
  }

  std::string& why_;
  const DWORD* imagesCrc_;
  HITEM root_ = 0;
  std::unordered_set<HITEM> seen_;   // items
  std::unordered_set<HITEM> nodes_;  // records in sibling chains
  std::unordered_map<WORD, std::vector<bool>> grids_;
};

}  // namespace

BOOL OutlCheckLoaded(std::string* why, const DWORD* imagesCrc) {
  std::string local;
  std::string& w = why ? *why : local;
  w.clear();
  bool ok;
  {
    Checker c(&w, imagesCrc);
    ok = c.Run();
    // Records of an earlier layout are laid out anew; their segments
    // stay in memory, marked changed, for the next save writes them.
    for (HITEM h : ok ? c.upgrade_ : std::vector<HITEM>{})
      if (ItemUpgradePropertyRecord(h)) OutlSegSetChanged(h, TRUE);
  }
  // The outline goes on as a just-opened one: its other segments are read
  // from the file on first use.
  BYTE* hdr = OutlCurrentHeader();
  WORD end = hdr ? tarn::get16(hdr + ohdr::DescriptorEnd) : 0;
  for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= end; d += heap::kDescriptorBytes)
    if (!ok || !(OutlCurrentHeader()[d + heap::segFlags] & heap::sfChanged)) OutlSegRelease(d);
  return ok ? TRUE : FALSE;
}
