// Item data records: one typed record per data kind in the item's
// attribute block, and the routing of property reads and writes to the
// item's own records or to a field of its property record.
//
// Far pointers into a segment (records, blocks, the data that the finders
// return) stay valid only until the next store or allocation in that
// segment; callers keep handles.
#pragma once

#include "model/item.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_attr.h"

constexpr UINT kErrSectionFull = 2112;  // "This section of the outline has reached the maximum size."

// The attribute block: its length and its first record (inside the item
// record for a short block, else the heap block's data). 0 and null for an
// item that names no record or whose block reference is broken.
WORD ItemAttrBlockSize(HITEM item);
BYTE* ItemAttrBlockData(HITEM item);
// Word +4 of an item record: the heap block number of its attribute block.
WORD ItemAttrBlockNumber(const BYTE* itemRecord);

BOOL ItemHasAttrRecord(HITEM item, BYTE kind);
// Copies at most size bytes of the record's data; TRUE when the whole data
// fitted. An absent record fills the buffer with size zero bytes.
BOOL ItemGetAttr(HITEM item, BYTE kind, LPVOID buffer, WORD size);

// Property routing: propType is a property type code or kOwnTypeProperty,
// the item's own type. (ItemStoreAttr, ItemSetAttr and ItemRemoveAttr are
// in item_attr.h.)
// A fixed-size kind's value, from the field when the item's type keeps
// propType as one, else the item's own record. FALSE for variable kinds.
BOOL ItemGetAttrDefault(HITEM item, WORD propType, BYTE kind, LPVOID out);
// Property propType of an object: its field, else the record of the first
// child of that type; copies as ItemGetAttr does.
BOOL ItemFindAttrRecord(HITEM item, WORD propType, BYTE kind, LPVOID buffer, WORD size);
BOOL OutlItemFindAttrRecord(WORD outline, HITEM item, WORD propType, BYTE kind, LPVOID buffer, WORD size);
BYTE* ItemFindAttrOfType(HITEM item, WORD propType, BYTE kind, WORD* len);

// Typed reads of the item's own records; 0 when absent.
int ItemGetInt(HITEM item);
LONG ItemGetLong(HITEM item);
WORD ItemGetVarOffset(HITEM item);
WORD ItemGetDlgItem(HITEM item);

// The window handle: for the first item of a heap segment it lives in the
// segment descriptor, for any other item in its HWND record.
HWND ItemWindow(HITEM item);
BOOL ItemSetWindow(HITEM item, HWND hwnd);
// Live windows made from a segment's first item in user mode.
WORD OutlSegGetWord18(HITEM item);
void OutlSegSetWord18(HITEM item, WORD count);

// The LIST value of an object's property, or the property type's default.
WORD ItemGetListValue(HITEM item, WORD propType);
// The LIST value of the child of a type and its INT in number; 1 and 0
// when there is no such child.
WORD ItemChildAttrPair(HITEM item, WORD childType, int* number);
// Copies the child's TEXT into a buffer of size bytes (always ended by a
// zero; empty when there is none) and answers the child's LIST value, or 1
// when there is no such child.
WORD ItemGetChildText(HITEM item, WORD childType, LPSTR buffer, WORD size);

// Class keys.
int ItemGetClassChildKey(HITEM item);
int ItemGetClassChildRefKey(HITEM item);
HITEM ItemGetClassChildRef(HITEM item);
HITEM ItemResolveClassChain(HITEM item);
BOOL ItemSetClassChildRefKey(HITEM item, int key);
// Draws the next key of the enclosing class definition and gives it to the
// item; the key, or 0 when the item is in no class definition.
int ClsAssignChildKey(HITEM item);

// Stores the pixels of the item's COORD record as its INT record, on the
// vertical axis for types of flag A 0x10, else the horizontal one.
BOOL ItemStoreCoordPixels(HITEM item);

// The form-unit conversion of COORD stores: thousandths of a form inch to
// pixels on one axis. The window layer installs the one that uses the
// character size start-up measured; until then the system font's 8 x 16
// cell stands in.
typedef LONG (*ItemUnitsToPixelsFn)(BOOL vertical, LONG units);
void ItemSetUnitsToPixels(ItemUnitsToPixelsFn fn);

constexpr WORD HeapUnitSize() { return 4; }
constexpr WORD HeapHeaderSize() { return 16; }
