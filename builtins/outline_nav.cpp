// Walking and reading an outline's items, their flags and their marks.
#include "builtins/outline_access.h"
#include "builtins/outline_builtins.h"
#include "engine/arrays.h"
#include "platform/numlib/number.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/memory.h"
#include "model/outline_header.h"
#include "model/outline_order.h"
#include "model/property_records.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"

#include <cstring>
#include <string>

namespace {

// Answers a tool's questions about the items of an outline: their neighbours, types, windows,
// attributes, flags and marks. Calls for an item go through LibOnItem, which makes the outline
// current for the step and turns an unknown item into 0 or FALSE; this helper does so for steps
// that lead from one item to another. Handles travel as LONG and mean something only together with
// their outline. The two application flags live in one byte of the item record, which the flag
// calls and the search for a like item share.
LONG Nav(LONG outline, LONG item, HITEM (*step)(HITEM)) {
  return static_cast<LONG>(LibOnItem(outline, item, [step](HITEM h) { return step(h); }));
}

// The item must have been checked before, since the record pointer is used without a test.
BYTE Flags2(HITEM h) { return ItemPtr(h)[irec::Flags2]; }

// Application flag 1 and 2 as the language numbers them.
LONG AppFlags(HITEM h) {
  // The stored bits become 1 and 2: a byte with only f2User10 set gives 2, one with both bits
  // gives 3, and other bits are left out.
  BYTE f = Flags2(h);
  return ((f & irec::f2User08) ? 1 : 0) | ((f & irec::f2User10) ? 2 : 0);
}

}  // namespace

LONG TevOutlineTop(LONG outline, LONG) {
  return static_cast<LONG>(LibInOutline(outline, [] { return tarn::get32(OutlCurrentHeader() + ohdr::hItemTop); }));
}
LONG TevOutlineParent(LONG outline, LONG item) { return Nav(outline, item, ItemParent); }
LONG TevOutlineFirstChild(LONG outline, LONG item) { return Nav(outline, item, ItemFirstRealChild); }
LONG TevOutlineLastChild(LONG outline, LONG item) { return Nav(outline, item, ItemLastChild); }
LONG TevOutlineNextSibling(LONG outline, LONG item) { return Nav(outline, item, ItemNextRealSibling); }
LONG TevOutlinePreviousSibling(LONG outline, LONG item) { return Nav(outline, item, ItemPrevRealSibling); }

LONG TevOutlineNextLine(LONG outline, LONG item) {
  return Nav(outline, item, [](HITEM h) {
    // The first step is taken before the test, so the item passed in is never its own answer.
    for (h = ItemNextLine(h); h; h = ItemNextLine(h))
      if (!ItemIsFlag02(h)) return h;
    return HITEM{0};
  });
}

LONG TevOutlineChildOfType(LONG outline, LONG item, LONG type, LONG recurse) {
  return static_cast<LONG>(LibOnItem(outline, item, [&](HITEM h) {
    return ItemFindChildOfType(h, static_cast<WORD>(type), recurse != 0);
  }));
}

LONG TevOutlineItemLevel(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return static_cast<LONG>(ItemLevel(h)); });
}
LONG TevOutlineItemType(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return static_cast<LONG>(ItemGetType(h)); });
}
BOOL TevOutlineItemIsIncluded(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return ItemIsIncluded(h) ? TRUE : FALSE; });
}
BOOL TevOutlineIsClassChildRef(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return ItemIsClassChildRef(h) ? TRUE : FALSE; });
}
BOOL TevOutlineIsWindowItem(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return ItemIsWindowItem(h) ? TRUE : FALSE; });
}
HWND TevOutlineWindowOfItem(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) {
    HWND w = ItemWindow(h);
    // The stored handle can outlive its window, so it is handed out only while it names a living
    // one.
    return w && IsWindow(w) ? w : HWND{0};
  });
}
LONG TevOutlineWindowItemOfItem(LONG outline, LONG item) {
  return Nav(outline, item, [](HITEM h) {
    while (h && !ItemIsWindowItem(h)) h = ItemParent(h);
    return h;
  });
}
LONG TevOutlineItemOfWindow(HWND window) {
  return window && IsWindow(window) ? static_cast<LONG>(ItemOfWindow(window)) : 0;
}
LONG TevOutlineOutlineOfWindow(HWND window) { return window && IsWindow(window) ? OutlOfWindow(window) : 0; }
LONG TevOutlineCurrent() { return OutlCurrentIndex(); }

BOOL TevOutlineGetDTData(LONG outline, LONG item, LONG kind, LONG* value) {
  // The kind is cut to a byte below; without this test 257 would read the attribute of kind 1.
  if (kind <= 0 || kind > 0xFF || !value) return FALSE;
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL {
    WORD len = 0;
    BYTE* data = ItemFindAttr(h, static_cast<BYTE>(kind), &len);
    // An attribute shorter than four bytes cannot hold the value, and reading it would run past
    // its end.
    if (!data || len < 4) return FALSE;
    *value = static_cast<LONG>(tarn::get32(data));
    return TRUE;
  });
}

BOOL TevOutlineSetDTData(LONG outline, LONG item, LONG kind, LONG value) {
  if (kind <= 0 || kind > 0xFF) return FALSE;
  return LibOnItem(outline, item, [&](HITEM h) -> BOOL {
    BYTE data[4];
    // Stored in the byte layout that get32 reads back in TevOutlineGetDTData, always four bytes
    // long.
    tarn::put32(data, static_cast<DWORD>(value));
    return ItemStoreAttr(h, static_cast<BYTE>(kind), data, 4) ? TRUE : FALSE;
  });
}

LONG TevOutlineGetAttributes(LONG outline, LONG item, LONG numberArray) {
  return LibOnItem(outline, item, [&](HITEM h) -> LONG {
    WORD id = static_cast<WORD>(numberArray);
    BYTE type = 0;
    LONG lower = 0, upper = 0;
    // Tested before id is first used, as the cast above has already dropped the upper half of the
    // number.
    if (numberArray <= 0 || numberArray > 0xFFFF) return 0;
    ArrGetInfo(id, &type, nullptr, &lower, &upper);
    if (type != ARR_NUMBER) return 0;
    WORD count = 0;
    LPWORD list = ItemTypeFieldList(ItemGetType(h), &count);
    if (!list) return 0;
    // A fixed array that is too short gets new bounds. With 12 fields and an upper bound of 5 they
    // become 0 to 12, and elements 0 to 11 are filled. A dynamic array keeps its bounds.
    if (upper != kArrDynamic && upper < count) ArrSetBounds(id, 0, count);
    LONG stored = 0;
    for (WORD k = 0; k < count; ++k) {
      NUMBER n{};
      NumFromLong(&n, list[k]);
      // The first refused element ends the filling, so the elements stored are the leading fields
      // without gaps.
      if (!ArrPutElement(sizeof n.b, n.b, k, id)) break;
      ++stored;
    }
    // The list belongs to this function once it has been handed over; leaving the loop early comes
    // through here as well.
    MemFarFree(list);
    return stored;
  });
}

BOOL TevOutlineIsBreak(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return ItemHasBreakpoint(h) ? TRUE : FALSE; });
}
BOOL TevOutlineSetBreak(LONG outline, LONG item, LONG set) {
  return LibOnItem(outline, item, [&](HITEM h) {
    ItemSetBreakpoint(h, set != 0);
    return TRUE;
  });
}
LONG TevOutlineGetItemFlags(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return AppFlags(h); });
}
BOOL TevOutlineSetItemFlags(LONG outline, LONG item, LONG flags, LONG set) {
  return LibOnItem(outline, item, [&](HITEM h) {
    // Other values in flags are dropped, and the remaining bits of the record byte keep their
    // state. Flags 2 with set 0 clears f2User10 alone.
    BYTE bits = ((flags & 1) ? irec::f2User08 : 0) | ((flags & 2) ? irec::f2User10 : 0);
    BYTE& f = ItemPtr(h)[irec::Flags2];
    f = set ? (f | bits) : (f & ~bits);
    return TRUE;
  });
}
BOOL TevOutlineIsItemMarked(LONG outline, LONG item) {
  return LibOnItem(outline, item, [](HITEM h) { return ItemIsMarked(h) ? TRUE : FALSE; });
}
LONG TevOutlineFirstMarked(LONG outline, LONG) {
  return static_cast<LONG>(LibInOutline(outline, [] {
    HITEM root = tarn::get32(OutlCurrentHeader() + ohdr::hItemTop);
    if (!root) return HITEM{0};
    // The root is tested by itself, then the search goes on from it. TevOutlineNextMarked takes
    // the same step from a later item.
    return ItemIsMarked(root) ? root : ItemNextMarked(root);
  }));
}
LONG TevOutlineNextMarked(LONG outline, LONG item) { return Nav(outline, item, ItemNextMarked); }

LONG TevOutlineNextLikeItem(LONG outline, LONG parent, LONG start, LPCSTR text, LONG flagsOn, LONG flagsOff) {
  return static_cast<LONG>(LibInOutline(outline, [&]() -> HITEM {
    HITEM first = 0;
    if (start) {
      // The handle is checked here instead of by LibOnItem, because which of the two items matters
      // depends on start.
      if (!ItemPtr(static_cast<HITEM>(start))) return 0;
      first = ItemNextRealSibling(static_cast<HITEM>(start));
    } else {
      if (!parent || !ItemPtr(static_cast<HITEM>(parent))) return 0;
      first = ItemFirstRealChild(static_cast<HITEM>(parent));
    }
    bool anyText = text && *text;
    // Without a condition every sibling matches, so the first one is the answer, or 0 if there is
    // none.
    if (!anyText && !flagsOn && !flagsOff) return first;
    for (HITEM h = first; h; h = ItemNextRealSibling(h)) {
      LONG f = AppFlags(h);
      // All flags in flagsOn must be set: with flagsOn 3, an item whose flags are 1 gives 1, not
      // 3, and is passed over. For flagsOff one match is enough to reject, so flagsOff 3 excludes
      // an item having either flag.
      if ((f & flagsOn & 3) != (flagsOn & 3)) continue;
      if (f & flagsOff & 3) continue;
      if (anyText) {
        int len = 0, lines = 0;
        LPCSTR shown = ItemGetValueText(h, 0x0F00, FALSE, &len, &lines);
        // The value comes with a length, so it is copied into a terminated string before the
        // search. The text may stand anywhere in it, and case matters: "Name" is found in "dfName"
        // but not in "dfname".
        if (!shown || !std::strstr(std::string(shown, len > 0 ? len : 0).c_str(), text)) continue;
      }
      return h;
    }
    return 0;
  }));
}
