// The per-view record (30 bytes in the program's local heap, its handle in
// window word 0) and the record a creator passes to a new view.
#pragma once

#include "model/item.h"
#include "platform/kernel/wintypes.h"

namespace vrec {
constexpr UINT kBytes = 30;
constexpr int rcNormal = 0;        // 4 x 16-bit signed
constexpr int wViewFlags = 8;
constexpr int wRootType = 10;
constexpr int wTitleSuffix = 12;   // signed; negative: no suffix
constexpr int hItemRoot = 14;
constexpr int hItemRemembered = 18;
constexpr int hItemAnchor = 22;
// The first line shown (0-based, 32-bit): the vertical scroll bar holds
// 16-bit positions only, so the view keeps its place itself.
constexpr int lTopLine = 26;

// wViewFlags.
constexpr WORD fFormInMdi = 0x0001;
constexpr WORD fClassFunctions = 0x0002;
constexpr WORD fWindowFunctions = 0x0004;
constexpr WORD kKindMask = 0x0070;
constexpr int kKindShift = 4;
constexpr WORD kCreateFlagMask = 0x0077;  // bits 0-2 and 4-6
}  // namespace vrec

// Section kinds.
constexpr int kViewOrdinary = 0;
constexpr int kViewVariables = 1;
constexpr int kViewFunctions = 2;
constexpr int kViewActions = 3;

// Kind masks of the view walks.
constexpr WORD kViewMaskOrdinary = 0x01;
constexpr WORD kViewMaskVariables = 0x04;
constexpr WORD kViewMaskFunctions = 0x08;
constexpr WORD kViewMaskActions = 0x10;
constexpr WORD kViewMaskSections = 0x1C;
constexpr WORD kViewMaskEvery = 29;
constexpr WORD kViewMaskAny = 0xFF;

struct OedViewCreateParams {
  WORD flags;        // low byte: bits 0-2 and 4-6 as in wViewFlags
  WORD rootType;
  short titleSuffix;
  HITEM root;
  WORD hPos;
  WORD vPos;
};

// The record's bytes of a view (null for a window that is no view);
// valid until the next local allocation.
BYTE* OedViewRecordOf(HWND view);
HITEM OedViewGetItem(HWND view, int offset);
void OedViewSetItem(HWND view, int offset, HITEM item);
WORD OedViewGetWord(HWND view, int offset);
void OedViewSetWord(HWND view, int offset, WORD value);
int OedViewKind(HWND view);
// Stores the view's window rectangle, in its parent's client coordinates,
// as its restored rectangle (rcNormal).
void OedStoreRestoredRect(HWND view);
