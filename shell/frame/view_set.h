// The set of outline views of the edited application: creating a view for
// a root, the automatic tiling modes, the layout saved with the
// application and restored when it is loaded, views that lost their root,
// section views that follow the current object, and bringing forward a
// view that shows an item.
#pragma once

#include <cstddef>
#include <vector>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// Kinds of OedCreateOutlineView: 1 the main view, 4, 8 and 16 the
// Variables, Functions and Actions section views, others ordinary views.
constexpr int kOedMainViewKind = 1;

HWND OedCreateOutlineView(LPCSTR title, HITEM root, int kind);
void OedAutoTile();
// The default main view, alone and as it was made, fills the client again
// (the frame is sized only when it is first shown).
void OedFitMainView();
HWND OedFirstOpenView();
void OedRestoreViews();
// Brings an item into sight in the main view while the run animates; with
// slow animation it then waits the interval (the loop sleeps; it does not
// spin).
void OedShowItemInView(HITEM item);
extern BOOL oedSlowAnimation;
extern BOOL oedAnimationDelaySuspended;
// The wait of slow animation, in milliseconds (the frame reads it from the
// preferences).
extern WORD oedAnimationInterval;
void OedDelay(DWORD milliseconds);

// The saved layout: tag 0x66, record count and tiling mode, then records
// of 22 bytes and a zero-terminated title, each led by its length.
constexpr WORD kOedLayoutTag = 0x66;
constexpr int kOedLayoutHeader = 6;
constexpr int kOedLayoutRecord = 22;
namespace vlay {
constexpr int length = 0, showState = 2, hPos = 4, vPos = 6, left = 8, top = 10, right = 12, bottom = 14,
              flags = 16, rootType = 18, titleSuffix = 20, title = 22;
constexpr WORD fMain = 0x01, fActive = 0x04;
}  // namespace vlay

// TRUE when the bytes hold a whole layout: its tag, and as many records as
// it counts, each long enough, inside the data and with its title ended
// inside the record. The offsets of the records go to *records.
BOOL OedCheckViewLayout(const BYTE* data, size_t size, std::vector<size_t>* records);
// The application's saved layout, checked; empty when there is none or it
// is damaged.
std::vector<BYTE> OedReadSavedViewList();
void OedSaveViewLayout(BOOL forText);
HWND OedCreateViewFromRecord(const BYTE* record);
HITEM OedViewRootFromTitle(HWND view);
void OedDropOrphanViews();
void OedRemoveItemViews(HITEM item, int kind);
void OedSectionViewsFollow();
extern BOOL sectionFollowSuspended;
BOOL OedShowItem(HITEM item, BOOL restore, BOOL keepRemembered);
BOOL OedActivateMainView(BOOL restore, BOOL keepRemembered);
