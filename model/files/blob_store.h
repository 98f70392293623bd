// The named blob store of an outline: reference-counted entries, named by
// the path of the file their data came from or unnamed, whose data lies in
// data segments of the outline; and the item pictures that refer to them.
//
// Every operation takes an outline index first (0: the current outline)
// and works with that outline current for its duration.
#pragma once

#include <string>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

namespace blob {

// Store segment: handle-heap header (words 0, 0, control block, 1), the
// common segment header, then these.
constexpr int sRecordList = 40;
constexpr int sChains = 42;  // 30 words
constexpr int kChains = 30;
constexpr WORD kControl = 102;
constexpr DWORD kStoreBytes = 318;      // plus the 40-byte segment header
constexpr DWORD kSharedBytes = 256;     // a new shared data segment, plus 40
constexpr DWORD kOwnSegmentFrom = 32768;
constexpr WORD kUnnamedHash = 29;
constexpr size_t kMaxName = 259;

// Entry.
constexpr int eNext = 0;
constexpr int eType = 2;
constexpr int eRefs = 4;
constexpr int eUser = 6;
constexpr int eRecord = 10;
constexpr int eBlock = 12;
constexpr int eHash = 14;
constexpr int eFlags = 16;
constexpr int eName = 20;
constexpr WORD efData = 0x0001;
constexpr WORD efUser = 0x0002;

// Data-segment record.
constexpr int rNext = 0;
constexpr int rKind = 2;  // 1 one entry's segment, 0 shared
constexpr int rDesc = 4;
constexpr int rCount = 6;
constexpr int rFlags = 8;
constexpr WORD rfCompacted = 0x0001;
constexpr DWORD kRecordBytes = 10;

// Data block.
constexpr int dOriginal = 0;
constexpr int dStored = 4;
constexpr int dTime = 8;
constexpr int dCrc = 12;
constexpr int dForm = 16;  // 0 plain, 1 imploded
constexpr DWORD kDataHeader = 18;

// String ids.
constexpr UINT kErrNoResourceMemory = 2120;
constexpr UINT kErrReadResource = 3632;
constexpr UINT kErrOpenResource = 3633;
constexpr UINT kErrResourceText = 3634;

}  // namespace blob

typedef void (*ResourceErrorReporter)(LPCSTR message);
typedef BOOL (*BlobEnumProc)(WORD index, WORD handle, WORD type);

WORD BlobAcquire(WORD index, LPCSTR name, WORD type);
void BlobRelease(WORD index, WORD handle);
// 1 when stored (n 0 just removes the data). The new data is placed before
// the old is freed: on failure (0) the entry keeps its old data.
BOOL BlobSetData(WORD index, WORD handle, LPCVOID data, DWORD n, BOOL pack);
// Stores a data block image (18-byte header and stored bytes) as it is. 0
// when the image's stored size disagrees with its length.
BOOL BlobSetImage(WORD index, WORD handle, LPCVOID image, DWORD n);
// Handed-out copies: free them with BlobFreeCopy.
LPVOID BlobGetData(WORD index, WORD handle, DWORD* size);
LPVOID BlobGetImage(WORD index, WORD handle, DWORD* size);
void BlobFreeCopy(LPVOID copy);
DWORD BlobGetDataHandle(WORD index, WORD handle);
BOOL BlobSetLong(WORD index, WORD handle, DWORD value);
DWORD BlobGetLong(WORD index, WORD handle);
BOOL BlobSetFlag(WORD index, WORD handle, BOOL on);
BOOL BlobGetUserFlag(WORD index, WORD handle);
BOOL BlobGetType(WORD index, WORD handle, WORD* type);
BOOL BlobGetInfo(WORD index, WORD handle, WORD* type, DWORD* user, BOOL* named);
// The reference count; 0 for no entry.
WORD BlobGetRefs(WORD index, WORD handle);
void BlobEnum(WORD index, BlobEnumProc proc);
WORD BlobCopyToOutline(WORD target, WORD source, WORD handle);
// 1 when the data is current or was reloaded; 0 after a reported error.
BOOL BlobRefreshFromFile(WORD index, WORD handle);
// The same without boxes: the caller says what failed.
BOOL BlobLoadObjectFile(WORD index, WORD handle);
// Compacts the store and its shared data segments before a save.
void BlobPrepareSave(WORD index);
// The soundness check of the current outline's store after a read: its
// handle heap and those of its data segments are whole, the data records
// and the hash chains end, each entry stands in its own chain, and every
// entry with data has a readable data block. FALSE with `why` ("the blob
// store ...") for the first fault found.
BOOL BlobStoreCheck(std::string* why);
ResourceErrorReporter ItemSetResourceErrorReporter(ResourceErrorReporter reporter);
// Normalises a name as the store compares names; answers its hash.
WORD BlobNormaliseName(LPCSTR name, char* out);

// Item pictures: the entry handle in the item's RESOURCE record.
WORD ItemGetPicture(WORD index, HITEM item, WORD propType);
WORD ItemSetPicture(WORD index, HITEM item, WORD propType, LPCSTR name, WORD type, LPCVOID data, DWORD n);
struct PictureStore {
  WORD handle;
  WORD propType;
  HITEM item;
  WORD index;
};
BOOL ItemStorePictureHandle(const PictureStore* store);
BOOL ItemClearPicture(WORD index, HITEM item, WORD propType);
BOOL ItemCopyPicture(WORD target, HITEM targetItem, WORD propType, WORD source, HITEM sourceItem, WORD sourcePropType);
BOOL ItemCopyPictureData(WORD target, HITEM targetItem, WORD source, HITEM sourceItem);
BOOL ItemRemapPictures(WORD target, HITEM item, WORD source);
BOOL ItemReleasePictures(WORD index, HITEM item);
// Drops the data of named entries before a save with detached strings.
BOOL ItemPicturesSavePrep(WORD index);
// One more reference to an entry.
void BlobAddRef(WORD index, WORD handle);
// Gives the property records the store's reference counting for their
// RESOURCE slots.
void ItemPicturesInstall();
