// Byte layout of the outline header block and of the open-outline table.
// The header block is stored verbatim in the binary application file.
#pragma once

#include "platform/kernel/wintypes.h"

namespace ohdr {

constexpr WORD kMinHeaderSize = 526;
constexpr WORD kGrowStep = 256;
constexpr WORD kDescriptorRoom = 438;   // descriptor plus the fixed tail room

constexpr int hItemTop = 0;
constexpr int hItemEdit = 4;
constexpr int hItemMarkParent = 8;
constexpr int ItemCount = 12;
constexpr int FunctionCount = 20;
constexpr int VariableCount = 24;
constexpr int DialogBoxCount = 28;
constexpr int FormWindowCount = 32;
constexpr int TableWindowCount = 36;
constexpr int MdiWindowCount = 40;
constexpr int OtherWindowCount = 44;
constexpr int StatementCount = 48;
constexpr int RemarkCount = 52;
constexpr int CompileTotal = 56;
constexpr int WeightedCount = 60;
constexpr int EditorState = 76;
constexpr int DescriptorEnd = 94;
constexpr int HeaderSize = 96;
constexpr int wScrapList = 98;
constexpr int Flags = 100;
constexpr int SymbolBuckets = 104;      // 47 words
constexpr int kSymbolBucketCount = 47;
constexpr int OutlineIndex = 198;
constexpr int OwnerInstance = 200;
constexpr int Flags2 = 202;
constexpr int FileHandle = 204;
constexpr int OpenFileRecord = 206;     // 136 bytes, path from 214
constexpr int kOpenFileRecordBytes = 136;
constexpr int StringSegments = 342;     // 12 words
constexpr int kStringSegmentCount = 12;
constexpr int BlobStore = 366;
constexpr int CurrentItemType = 368;
constexpr int ApplicationItem = 370;
constexpr int ApplicationLines = 374;
constexpr int RootLines = 378;
constexpr int FirstDescriptor = 398;

// Flags byte 100.
constexpr BYTE fCompiled = 0x01;
constexpr BYTE fStringsAttached = 0x02;
constexpr BYTE fModified = 0x04;
constexpr BYTE fExeImage = 0x08;
// Read from a file that carries the run-only marker: its item heaps are
// an image's already and are written again as they are.
constexpr BYTE fLoadedRunOnly = 0x10;

// Flags word 202.
constexpr WORD fUntitled = 0x0001;
constexpr WORD fShared = 0x0002;
constexpr WORD fAllMarked = 0x0004;
constexpr WORD fRecountLines = 0x0800;
constexpr WORD fFromExecutable = 0x2000;

// Open-outline table.
constexpr WORD kTableBytes = 804;
constexpr WORD kFirstEntry = 4;
constexpr WORD kEntryBytes = 8;
constexpr int kMaxOutlines = 100;
constexpr int teHeader = 0;
constexpr int teFlags = 4;
constexpr int teOwner = 6;

}  // namespace ohdr
