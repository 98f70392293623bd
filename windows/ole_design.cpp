// Objects of outline items at design time: the single marked picture or
// query table item takes an object, which is stored in the item's data so
// that it is saved with the application.
#include <cstring>

#include "model/error_box.h"
#include "model/change_notify.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/files/blob_store.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/oleobj/oleobj.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs.h"
#include "windows/window_identity.h"
#include "windows/apply_pictures.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/ole_objects.h"
#include "windows/prop_block.h"
#include "windows/vantor_query_data.h"

namespace {

constexpr WORD kPict = 18, kVantorChild = 273, kVantorTable = 274;
constexpr UINT kErrCannotSaveObject = 2748;
constexpr UINT kErrUpdateObjects = 2749;
constexpr WORD kStoredBytes = 5;
constexpr DWORD kObjectKind = 32;
constexpr WORD kPropOleObject = 42;
constexpr int kDescriptionBytes = 500;
constexpr WORD kStoreInternal = 1;

DWORD Client() { return static_cast<DWORD>(WndHostOleClient(0)); }

// Item 0 gives window 0, so callers can pass the result on unchecked and test the window alone.
HWND WindowOfItem(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM h) { return h ? ItemWindow(h) : HWND(0); }, item);
}

bool IsPicture(HWND window) { return window && WndGetItemType(window) == kPict; }

// A picture keeps its object as content, so the content kind is asked first; the handle of another
// kind would not be an object. Other windows keep the object in property 42. The result is 0 when
// there is no window or no object.
DWORD ObjectOfWindow(HWND window) {
  if (!window) return 0;
  if (IsPicture(window))
    return SendMessage(window, PIC_GETKIND, 0, 0) == PIC_KIND_OBJECT ? static_cast<DWORD>(SendMessage(window, PIC_GETHANDLE, 0, 0)) : 0;
  return static_cast<DWORD>(WndGetPropLongAt(window, kPropOleObject));
}

void MarkChanged(WORD outline, HITEM item) {
  OutlCall(outline, [](HITEM h) { return ItemNotifyChanged(ItemGetType(h), h, 0x0F00, FALSE); }, item);
}

HITEM ItemOf(DWORD object) { return KOOMGETLONG(object, OLE_LONG_ITEM); }
WORD OutlineOf(DWORD object) { return static_cast<WORD>(KOOMGETLONG(object, OLE_LONG_OUTLINE)); }
DWORD State(DWORD object) { return KOOMGETLONG(object, OLE_LONG_STATE); }
void SetState(DWORD object, DWORD s) { KOOMSETLONG(object, s, OLE_LONG_STATE); }

// The item's object description in its PictFile attribute, and its
// PictStore attribute "Internal".
void UpdateDescription(WORD outline, HITEM item, DWORD object) {
  // The zeroed buffer makes object 0 write an empty text, which is how OleDeleteItemObject clears
  // the description.
  char text[kDescriptionBytes] = {};
  if (object) KOOMGETOBJECTDESCRIPTION(object, text, sizeof text);
  OutlCall(outline, [&](HITEM h) {
    // Query table items leave here, since these two attributes are set on picture items alone.
    if (ItemGetType(h) != kPict) return FALSE;
    ItemNotifyChanged(kPict, h, 0x0F00, FALSE);
    // The length counts the closing zero: a five-letter description is stored as 6 bytes.
    ItemSetAttrNotify(h, itype::PictFile, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
    if (object) {
      BYTE internal[2];
      tarn::put16(internal, kStoreInternal);
      ItemSetAttrNotify(h, itype::PictStore, DK_LIST, internal, 2);
    }
    return TRUE;
  }, item);
}

}  // namespace

// Gives the one item that the design-time commands work on, or 0 when there is no current header,
// no mark, more than one mark, an item of another type, or an included item. The commands below
// test for 0 before they touch an object.
HITEM OleMarkedItem(WORD outline) {
  return OutlCall(outline, [](WORD) -> HITEM {
    BYTE* hdr = OutlCurrentHeader();
    if (!hdr) return 0;
    HITEM first = ItemNextMarked(tarn::get32(hdr + ohdr::hItemTop));
    // The search goes on from the first marked item; a second hit means that the target is not
    // unique.
    if (!first || ItemNextMarked(first)) return 0;
    WORD type = ItemGetType(first);
    if (type != kPict && type != kVantorChild && type != kVantorTable) return 0;
    return ItemIsIncluded(first) ? 0 : first;
  }, outline);
}

BOOL OleItemCanHoldObject(WORD outline) { return OleMarkedItem(outline) != 0; }

DWORD OleItemObject(WORD outline) {
  HITEM item = OleMarkedItem(outline);
  return item ? ObjectOfWindow(WindowOfItem(outline, item)) : 0;
}

BOOL OleItemHasObject(WORD outline) { return OleItemObject(outline) != 0; }

// Bit 1 asks for an embedded object and bit 2 for a linked one, so flags of 3 accept either.
BOOL OleCanPaste(WORD flags) {
  return ((flags & 1) && KOOMCANPASTEEMBEDDEDOBJECT(0, 0)) || ((flags & 2) && KOOMCANPASTELINKEDOBJECT(0, 0));
}
BOOL OleCanPasteInto(WORD outline, WORD flags) { return OleItemCanHoldObject(outline) && OleCanPaste(flags); }
BOOL OleCanPasteSpecialInto(WORD outline) { return OleItemCanHoldObject(outline) && KOOMCANPASTESPECIAL(0, 0); }

// The clipboard is opened after the object is known, so a failed call leaves its contents alone.
// With empty FALSE the object is added without clearing what is there.
BOOL OleCopyToClipboard(WORD outline, HWND owner, BOOL empty) {
  DWORD object = OleItemObject(outline);
  if (!object || !OpenClipboard(owner)) return FALSE;
  if (empty) EmptyClipboard();
  BOOL ok = KOOMCOPY(owner, object);
  CloseClipboard();
  return ok;
}

void OleSetItemLongs(WORD outline, DWORD object, HITEM item) {
  KOOMSETLONG(object, item, OLE_LONG_ITEM);
  KOOMSETLONG(object, outline, OLE_LONG_OUTLINE);
}

// Item and outline are set even when the item has no window; the window value then keeps what it
// had.
void OleBindItemObject(WORD outline, DWORD object, HITEM item) {
  OleSetItemLongs(outline, object, item);
  if (HWND w = WindowOfItem(outline, item))
    KOOMSETLONG(object, static_cast<DWORD>(w), OLE_LONG_WINDOW);
}

// Starts a new object for the marked item but stores nothing yet. The object stays pending until
// WndOleDesignNotify gets its server's first report and stores it, or deletes it if the server
// closes first.
BOOL OleInsertObject(WORD outline, HWND owner, LPCSTR server) {
  HITEM item = OleMarkedItem(outline);
  DWORD client = Client();
  if (!item || !client) return FALSE;
  HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
  DWORD object = KOOMINSERTOBJECT(owner, client, server, 0);
  SetCursor(old);
  if (!object) return FALSE;
  // The pending bit is left out until the item's older pending object is gone.
  // OleFindPendingOfItem looks for that bit, so it cannot pick the new object by mistake.
  SetState(object, OLE_STATE_ITEM);
  OleDeletePendingOfItem(outline, item);
  OleBindItemObject(outline, object, item);
  SetState(object, OLE_STATE_ITEM | OLE_STATE_PENDING);
  MarkChanged(outline, item);
  return TRUE;
}

// Copies the object's bytes through a temporary memory block into the item's stored data. A size
// of 0, a failed allocation, a short copy and a failed store all end in box 2748 and FALSE.
BOOL WndStoreOleObject(WORD outline, HITEM item, DWORD object) {
  WORD attr = OutlCall(outline, [](HITEM h) { return ItemGetType(h); }, item);
  // A picture's data belongs to its PictFile attribute; for the other types the item type itself
  // serves as the attribute. OleDeleteItemObject uses the same mapping, and the two must agree.
  if (attr == kPict) attr = itype::PictFile;
  DWORD size = KOOMGETOBJECTSIZE(object);
  HGLOBAL block = size ? GlobalAlloc(GMEM_MOVEABLE, size) : 0;
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    ErrMessageBox(0, kErrCannotSaveObject, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Stays 0 when fewer bytes than announced arrive, so incomplete data is not written to the item.
  WORD blob = 0;
  if (KOOMGETOBJECTBYTES(object, p, size) == size) blob = ItemSetPicture(outline, item, attr, nullptr, kStoredBytes, p, size);
  GlobalUnlock(block);
  GlobalFree(block);
  if (!blob) {
    ErrMessageBox(0, kErrCannotSaveObject, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Marks the stored data as kind 32, the picture kind for objects.
  BlobSetLong(outline, blob, kObjectKind);
  return TRUE;
}

// Reports two separate results: the return value says that the data was saved in the marked item,
// and *stored says that a window took the object. The paste functions need both before they keep
// the object. The caller may pass null for stored.
BOOL OleStoreInItem(WORD outline, DWORD object, BOOL* stored) {
  if (stored) *stored = FALSE;
  HITEM item = OleMarkedItem(outline);
  if (!item || !object || !WndStoreOleObject(outline, item, object)) return FALSE;
  MarkChanged(outline, item);
  HWND window = WindowOfItem(outline, item);
  bool shown = false;
  if (IsPicture(window)) {
    // The content source is a pointer to the handle, and 4 is the size of that handle, not of the
    // object.
    DWORD handle = object;
    shown = PicSetContent(window, static_cast<WORD>(0x800 | PIC_KIND_OBJECT), &handle, 4, TRUE);
  } else if (window) {
    WndSetPropLongAt(window, kPropOleObject, object);
    // A query table takes its records from the object's server.
    WndRefreshItemWindow(window, TRUE);
    InvalidateRect(window, nullptr, TRUE);
    shown = true;
  }
  if (stored) *stored = shown;
  UpdateDescription(outline, item, object);
  return TRUE;
}

// Pastes into the marked item and stores at once, so the object gets the item bit without the
// pending bit and need not wait for a report.
BOOL OlePasteObject(WORD outline, WORD flags) {
  HITEM item = OleMarkedItem(outline);
  DWORD client = Client();
  if (!item || !client) return FALSE;
  // Bit 1 is tested first: flags of 3 paste an embedded object, and flags without either bit give
  // 0 and fail.
  DWORD object = (flags & 1) ? KOOMPASTEOBJECT(client) : (flags & 2) ? KOOMPASTELINKEDOBJECT(client) : 0;
  if (!object) return FALSE;
  SetState(object, OLE_STATE_ITEM);
  BOOL stored = FALSE;
  // The object is bound to the item after both saving and showing succeeded; otherwise it is
  // deleted below, because nothing else would hold it.
  if (OleStoreInItem(outline, object, &stored) && stored) {
    OleBindItemObject(outline, object, item);
    return TRUE;
  }
  KOOMDELETEOBJECT(object);
  return FALSE;
}

namespace {
// Takes over the object from a paste dialog: it ends either in the item's window or deleted.
// Object 0 means that the dialog gave none, and nothing changes.
BOOL StoreOrDelete(WORD outline, DWORD object) {
  if (!object) return FALSE;
  BOOL stored = FALSE;
  if (OleStoreInItem(outline, object, &stored) && stored) return TRUE;
  KOOMDELETEOBJECT(object);
  return FALSE;
}
}  // namespace

BOOL OlePasteSpecial(WORD outline, HWND owner) {
  DWORD client = Client();
  if (!OleItemCanHoldObject(outline) || !client) return FALSE;
  return StoreOrDelete(outline, KOOMPASTESPECIAL(owner, client));
}

BOOL OlePasteFrom(WORD outline, HWND owner) {
  DWORD client = Client();
  if (!OleItemCanHoldObject(outline) || !client) return FALSE;
  return StoreOrDelete(outline, KOOMPASTEFROM(owner, client, nullptr));
}

// Removes the object from the window, then its stored data from the item, then the description. It
// returns TRUE for a suitable marked item even if that held no object.
BOOL OleDeleteItemObject(WORD outline) {
  HITEM item = OleMarkedItem(outline);
  if (!item) return FALSE;
  HWND window = WindowOfItem(outline, item);
  if (IsPicture(window)) {
    PicSetContent(window, PIC_CLEAR, nullptr, 0, TRUE);
  } else if (window) {
    DWORD old = static_cast<DWORD>(WndGetPropLongAt(window, kPropOleObject));
    // The property is cleared before the object is deleted, so the window does not keep a handle
    // to a deleted object.
    WndSetPropLongAt(window, kPropOleObject, 0);
    if (old) KOOMDELETEOBJECT(old);
    WndRefreshItemWindow(window, FALSE);
    InvalidateRect(window, nullptr, TRUE);
  }
  WORD attr = OutlCall(outline, [](HITEM h) { return ItemGetType(h); }, item);
  ItemClearPicture(outline, item, attr == kPict ? itype::PictFile : attr);
  MarkChanged(outline, item);
  UpdateDescription(outline, item, 0);
  return TRUE;
}

// The verb number is the command's distance from base: with base 825, command 827 runs verb 2. A
// command below base is refused, as the unsigned difference would wrap to a huge number.
BOOL OleDoItemVerb(WORD outline, UINT command, UINT base) {
  HITEM item = OleMarkedItem(outline);
  if (!item || command < base) return FALSE;
  // The change is announced before the verb runs, whether or not the verb then succeeds.
  MarkChanged(outline, item);
  int verb = static_cast<int>(command - base);
  HWND window = WindowOfItem(outline, item);
  if (IsPicture(window)) return SendMessage(window, PIC_DOVERB, static_cast<WPARAM>(verb), 0) != 0;
  DWORD object = ObjectOfWindow(window);
  return object && KOOMDOOBJECTVERB(object, verb, 1, 1, 0, nullptr, 0);
}

BOOL OleLinkProperties(HWND owner, DWORD client) { return KOOMLINKPROPERTIES(owner, client); }
BOOL OleHasLinkedObjects(DWORD client) { return KOOMHASLINKEDOBJECTS(client); }

// Starts the enumeration with 0 and passes each object to get the next, until 0 comes back. Item
// and outline must both match.
DWORD OleFindPendingOfItem(WORD outline, HITEM item) {
  DWORD client = Client();
  for (DWORD o = KOOMENUMOBJECTS(client, 0); o; o = KOOMENUMOBJECTS(client, o))
    if ((State(o) & OLE_STATE_PENDING) && ItemOf(o) == item && OutlineOf(o) == outline) return o;
  return 0;
}

BOOL OleDeletePendingOfItem(WORD outline, HITEM item) {
  DWORD o = OleFindPendingOfItem(outline, item);
  return o && OleDeleteBoundObject(o);
}

void OleReleaseItemObject(WORD outline, HITEM item) {
  if (DWORD o = OleFindPendingOfItem(outline, item)) OleDeleteBoundObject(o);
}

// An object with item value 0 is refused, which keeps this function to objects bound to outline
// items.
BOOL OleDeleteBoundObject(DWORD object) {
  if (!ItemOf(object)) return FALSE;
  KOOMDELETEOBJECT(object);
  return TRUE;
}

// Drops objects of the current outline that still wait for a first report. Objects without the
// pending bit stay. Deleting is done inside OleForEachObject, because a KOOMENUMOBJECTS loop needs
// the last object to find the next.
void OleCloseAppObjects() {
  WORD outline = OutlCurrentIndex();
  OleForEachObject(Client(), [outline](DWORD o) {
    if ((State(o) & OLE_STATE_PENDING) && (State(o) & OLE_STATE_ITEM) && OutlineOf(o) == outline) OleDeleteBoundObject(o);
  });
}

// Two passes: the first looks for an active object of the current outline, so the question is not
// shown without one, and the second updates them after a Yes.
void OleUpdateObjects() {
  WORD outline = OutlCurrentIndex();
  DWORD client = Client();
  bool any = false;
  OleForEachObject(client, [&](DWORD o) { any |= OutlineOf(o) == outline && KOOMISOBJECTACTIVE(o); });
  if (!any) return;
  // The client's document carries the application's file name.
  char name[128] = {};
  tarn::oleobj::client_document(client, name, sizeof name);
  if (ErrMessageBox(0, kErrUpdateObjects, MB_YESNO | MB_ICONQUESTION, name) != IDYES) return;
  OleForEachObject(client, [&](DWORD o) {
    if (OutlineOf(o) == outline && KOOMISOBJECTACTIVE(o)) KOOMUPDATEOBJECT(o);
  });
}

// Design time: a new object is stored in its item at its server's first
// report; later reports store it again and refresh its window.
int WndOleDesignNotify(DWORD, int code, DWORD object) {
  WORD outline = OutlineOf(object);
  HITEM item = ItemOf(object);
  bool pending = (State(object) & OLE_STATE_PENDING) != 0;
  switch (code) {
    case OLE_CHANGED:
    case OLE_SAVED: {
      if (pending) {
        // The bit is cleared before storing, so a further report for this object takes the path of
        // later reports below.
        SetState(object, State(object) & ~OLE_STATE_PENDING);
        // OleStoreInItem works on the marked item and takes no item argument, so the object's own
        // item has to be selected first if the user has marked something else meanwhile.
        if (OleMarkedItem(outline) != item)
          OutlSelectItemIn(outline, item, TRUE, FALSE, TRUE, 1);
        OleStoreInItem(outline, object, nullptr);
        return 1;
      }
      // Later reports name the item directly and leave the user's selection as it is.
      if (item) WndStoreOleObject(outline, item, object);
      HWND window = WindowOfItem(outline, item);
      if (IsPicture(window)) OleRefreshWindow(window);
      else if (window) {
        WndRefreshItemWindow(window, TRUE);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 1;
    }
    case OLE_CLOSED:
      // The server closed before any change or save was reported, so the item holds nothing of
      // this object. An object already stored stays.
      if (pending) OleDeleteBoundObject(object);
      return 1;
    case OLE_RENAMED:
      // A pending object has no description in its item yet; the first store writes it.
      if (!pending && item) UpdateDescription(outline, item, object);
      return 1;
    default: return 1;
  }
}
