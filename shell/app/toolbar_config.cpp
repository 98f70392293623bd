#include "shell/app/toolbar_config.h"

#include <cstring>

#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "shell/app/startup_state.h"
#include "shell/prefs/pref_keys.h"
#include "shell/prefs/prefs.h"

LPBYTE OedToolBarConfig = nullptr;
LPBYTE oedToolButtons = nullptr;
LPBYTE oedToolGroupList = nullptr;
static HBITMAP oedToolBitmaps[tbmCount] = {};  // 0 until first used

const OedToolBarMetrics kOedMetricsWithCaptions = {6, 2, 48, 37, 41, 10, 1};
const OedToolBarMetrics kOedMetricsPlain = {6, 2, 25, 22, 27, 10, 0};
const OedToolBarMetrics* oedToolBarMetrics = nullptr;

namespace {

// cell and strip give the picture's column and row in the face bitmap; group is the mask that ties
// the button to an entry of kGroups.
struct ButtonRow {
  WORD cell, strip, command, group;
  bool included;
};

// The built-in outline tool bar, in table order; captions are strings
// 5101 on, in the same order.
constexpr ButtonRow kDefaultButtons[] = {
    {0, 0, 514, 1, true},     {1, 0, 515, 1, true},     {2, 0, 519, 1, true},     {3, 0, 506, 2, true},
    {4, 0, 505, 2, true},     {5, 0, 516, 2, true},     {6, 0, 524, 2, true},     {7, 0, 800, 4, true},
    {8, 0, 801, 4, false},    {9, 0, 608, 16, true},    {10, 0, 609, 16, true},   {4, 1, 859, 16, true},
    {11, 0, 772, 1024, true}, {12, 0, 810, 1024, false}, {13, 0, 804, 1024, true}, {1, 1, 402, 1024, true},
    {0, 1, 816, 8, true},     {5, 1, 849, 8, true},     {6, 1, 856, 8, true},     {7, 1, 854, 8, true},
    {8, 1, 857, 8, true},     {9, 1, 848, 2048, true},  {10, 1, 855, 2048, true}, {11, 1, 853, 2048, true},
    {12, 1, 860, 2048, true}, {13, 1, 852, 2048, true}, {0, 2, 851, 8, false},    {0, 3, 869, 32, true},
    {2, 1, 841, 32, true},    {3, 1, 842, 32, true},    {3, 2, 921, 256, true},   {4, 2, 920, 256, true},
    {5, 2, 919, 256, true},   {6, 2, 915, 64, true},    {7, 2, 914, 64, true},    {8, 2, 913, 64, true},
    {9, 2, 917, 128, true},   {10, 2, 916, 128, true},  {11, 2, 910, 64, true},   {12, 2, 912, 64, true},
    {13, 2, 911, 64, true},   {2, 2, 526, 512, false},  {1, 2, 525, 512, true},
};
// The one record left over takes the end mark.
static_assert(sizeof kDefaultButtons / sizeof kDefaultButtons[0] == kOedToolButtons - 1);
constexpr UINT kFirstCaption = 5101;

struct GroupRow {
  WORD mask;
  UINT name;
  bool included;
};
// Each mask is a single bit, so load_groups can gather the masks it has seen in one word. The
// order here is the default order on the bar, not that of the bits.
constexpr GroupRow kGroups[kOedToolGroups] = {
    {1, 5200, true},   {2, 5199, true},    {4, 5198, true},  {16, 5196, true},  {1024, 5190, true}, {8, 5197, true},
    {2048, 5201, false}, {32, 5195, true}, {64, 5194, false}, {128, 5193, false}, {256, 5192, false}, {512, 5191, true},
};

// The database browser's bar: buttons with their commands, gaps (0).
constexpr WORD kBrowserCommands[kOedBrowserButtons - 1] = {4205, 4209, 0, 4206, 4207, 4203, 0, 4216, 4217, 4218};
constexpr WORD kBrowserExecute = 4206;
constexpr UINT kFirstBrowserCaption = 5144;

constexpr UINT kBitmapIds[tbmCount] = {115, 131, 134, 135, 120, 121};

void put_button(LPBYTE table, int index, WORD cell, WORD strip, WORD command, WORD caption, WORD group, WORD kind,
                WORD flags) {
  // The order has to match OedToolButtonField, because the getters find a field at twice its enum
  // value.
  const WORD words[] = {cell, strip, command, caption, group, kind, flags};
  for (int f = 0; f < 7; ++f) tarn::put16(table + index * kOedToolButtonBytes + 2 * f, words[f]);
}

void write_defaults(LPBYTE block) {
  LPBYTE buttons = block + tbcDefaultButtons;
  int i = 0;
  for (const ButtonRow& r : kDefaultButtons) {
    // Captions follow the table index: the fourth row, command 506, gets string 5104. A row
    // inserted in the middle shifts the captions of all rows after it.
    put_button(buttons, i, r.cell, r.strip, r.command, static_cast<WORD>(kFirstCaption + i), r.group, kTbButton,
               r.included ? kTbIncluded : 0);
    ++i;
  }
  put_button(buttons, i, 0, 0, 0, 0, 0, kTbEnd, 0);
  for (int g = 0; g < kOedToolGroups; ++g) {
    // Entries of the group table are four bytes long, the mask followed by the name's string
    // number.
    tarn::put16(block + tbcGroupTable + 4 * g, kGroups[g].mask);
    tarn::put16(block + tbcGroupTable + 4 * g + 2, static_cast<WORD>(kGroups[g].name));
    OedSetGroupEntry(block + tbcDefaultGroups, g, kGroups[g].mask, kGroups[g].included ? kTgIncluded : 0);
  }
  LPBYTE browser = block + tbcBrowserButtons;
  WORD cell = 0, caption = static_cast<WORD>(kFirstBrowserCaption);
  for (int b = 0; b < kOedBrowserButtons - 1; ++b) {
    WORD command = kBrowserCommands[b];
    // A gap uses up neither a picture nor a caption. Commands 4205 and 4209 take cells 0 and 1,
    // and 4206 after the gap takes cell 2 with caption 5146.
    if (!command) {
      put_button(browser, b, 0, 0, 0, 0, 0, kTbGap, 0);
      continue;
    }
    WORD flags = static_cast<WORD>(kTbIncluded | (command == kBrowserExecute ? kTbPressedPicture : 0));
    put_button(browser, b, cell++, 0, command, caption++, 0, kTbButton, flags);
  }
  put_button(browser, kOedBrowserButtons - 1, 0, 0, 0, 0, 0, kTbEnd, 0);
  // Three bytes, the terminating zero included.
  std::memcpy(block + tbcDefaultDirectory, ".\\", 3);
  std::memset(block + tbcIncludeFlags, 0, 3);
}

// A pointer into the block belongs to the block and must not be freed by itself. Without a block,
// any pointer other than null counts as private.
bool is_private(const BYTE* p) {
  return p && (!OedToolBarConfig || p < OedToolBarConfig || p >= OedToolBarConfig + kOedToolBarConfigBytes);
}

void free_private(LPBYTE& p) {
  if (is_private(p)) MemFarFree(p);
  p = nullptr;
}

// Gives the index of the end mark, or the last index of the table when no mark is found before it.
int table_end(const BYTE* table) {
  int i = 0;
  while (i < kOedToolButtons - 1 && OedToolButtonGet(table, i, tbKind) != kTbEnd) ++i;
  return i;
}

// ToolBarTools: a copy of the defaults with exactly the listed tools.
void load_tools() {
  WORD count = 0;
  LPWORD ids = EdcReadIntList(kPrefToolBarTools, &count);
  LPBYTE defaults = OedToolBarConfig + tbcDefaultButtons;
  // The flags are changed below, so they are changed in a copy; the defaults in the block stay
  // intact. With an empty preference or a failed allocation the defaults themselves become the
  // current table.
  LPBYTE table = ids && count ? OedToolBarCopy(defaults, kOedToolButtons * kOedToolButtonBytes) : nullptr;
  if (table) {
    for (int i = 0, end = table_end(table); i < end; ++i) {
      WORD command = OedToolButtonGet(table, i, tbCommand);
      bool listed = false;
      for (WORD n = 0; n < count && !listed; ++n) listed = ids[n] == command;
      // Replaces the whole flags word, so the built-in choice of included buttons has no effect
      // once a list is given.
      OedToolButtonSet(table, i, tbFlags, listed ? kTbIncluded : 0);
    }
  }
  MemFarFree(ids);
  OedToolBarSetButtons(table ? table : defaults);
}

// ToolBarGroups: (mask, flags) pairs, each mask taken once, then the
// groups not named, excluded.
void load_groups() {
  WORD count = 0;
  LPWORD words = EdcReadIntList(kPrefToolBarGroups, &count);
  LPBYTE list = words && count >= 2 ? OedToolBarCopy(nullptr, kOedToolGroups * kOedGroupEntryBytes) : nullptr;
  if (list) {
    int taken = 0;
    WORD masks = 0;
    // A last word without a partner is dropped. The words 4, 1, 4, 0, 2 yield one entry, mask 4
    // with flags 1: the second 4 is a repeat and the 2 has no flags.
    for (WORD n = 0; n + 1 < count && taken < kOedToolGroups; n += 2) {
      WORD mask = words[n];
      if (!mask || (mask & masks)) continue;
      masks |= mask;
      OedSetGroupEntry(list, taken++, mask, words[n + 1]);
    }
    // The remaining groups follow in built-in order with flags 0, so they stay in the list
    // although the bar does not show them.
    for (int g = 0; g < kOedToolGroups && taken < kOedToolGroups; ++g)
      if (!(kGroups[g].mask & masks)) OedSetGroupEntry(list, taken++, kGroups[g].mask, 0);
  }
  MemFarFree(words);
  OedToolBarSetGroupList(list ? list : OedToolBarConfig + tbcDefaultGroups);
}

}  // namespace

WORD OedToolButtonGet(const BYTE* table, int index, OedToolButtonField field) {
  return tarn::get16(table + index * kOedToolButtonBytes + 2 * field);
}
void OedToolButtonSet(LPBYTE table, int index, OedToolButtonField field, WORD value) {
  tarn::put16(table + index * kOedToolButtonBytes + 2 * field, value);
}
WORD OedGroupMask(const BYTE* list, int index) { return tarn::get16(list + index * kOedGroupEntryBytes); }
WORD OedGroupFlags(const BYTE* list, int index) { return tarn::get16(list + index * kOedGroupEntryBytes + 2); }
void OedSetGroupEntry(LPBYTE list, int index, WORD mask, WORD flags) {
  tarn::put16(list + index * kOedGroupEntryBytes, mask);
  tarn::put16(list + index * kOedGroupEntryBytes + 2, flags);
}

// Mask 0 and unknown masks give 0.
UINT OedGroupNameId(WORD mask) {
  for (const GroupRow& g : kGroups)
    if (mask && g.mask == mask) return g.name;
  return 0;
}

// A second call keeps the existing block and succeeds.
BOOL OedToolBarInitDefaults() {
  if (!OedToolBarConfig) {
    OedToolBarConfig = static_cast<LPBYTE>(MemAllocFar(kOedToolBarConfigBytes));
    if (!OedToolBarConfig) return FALSE;
    write_defaults(OedToolBarConfig);
  }
  return TRUE;
}

BOOL OedToolBarLoadDragCursor(HINSTANCE instance) {
  if (!OedToolBarConfig) return FALSE;
  HCURSOR c = LoadCursor(instance, MAKEINTRESOURCE(kOedDragCursorId));
  if (!c) return FALSE;
  tarn::put16(OedToolBarConfig + tbcDragCursor, c);
  return TRUE;
}

void OedToolBarFreeConfig() {
  // The lists go first: is_private needs the block's bounds, and once the block is gone a pointer
  // into it would be taken for private memory and freed.
  OedToolBarFreeLists();
  MemFarFree(OedToolBarConfig);
  OedToolBarConfig = nullptr;
}

// With a null source the memory is just allocated and the caller fills it. The result is null when
// the allocation fails.
LPBYTE OedToolBarCopy(const BYTE* from, int bytes) {
  LPBYTE copy = static_cast<LPBYTE>(MemAllocFar(static_cast<DWORD>(bytes)));
  if (copy && from) std::memcpy(copy, from, static_cast<size_t>(bytes));
  return copy;
}

// Takes over the table. The old one is freed if private, except when the same pointer is set
// again, which would otherwise leave a dangling table.
void OedToolBarSetButtons(LPBYTE table) {
  if (table != oedToolButtons) free_private(oedToolButtons);
  oedToolButtons = table;
}

void OedToolBarSetGroupList(LPBYTE list) {
  if (list != oedToolGroupList) free_private(oedToolGroupList);
  oedToolGroupList = list;
}

void OedToolBarFreeLists() {
  free_private(oedToolButtons);
  free_private(oedToolGroupList);
}

BOOL OedToolBarLoadSets() {
  if (!OedToolBarConfig) return TRUE;
  load_tools();
  load_groups();
  return TRUE;
}

// Writes the form that the two load functions read: mask and flags pairs in list order, then the
// commands of the included buttons. The groups come from the argument but the buttons from
// oedToolButtons, so a new button table has to be set before this call.
void OedToolBarWriteSets(const BYTE* groupList) {
  WORD pairs[2 * kOedToolGroups] = {};
  for (int g = 0; g < kOedToolGroups; ++g) {
    pairs[2 * g] = OedGroupMask(groupList, g);
    pairs[2 * g + 1] = OedGroupFlags(groupList, g);
  }
  EdcWriteIntList(kPrefToolBarGroups, pairs, 2 * kOedToolGroups);
  WORD ids[kOedToolButtons] = {};
  WORD count = 0;
  for (int i = 0, end = oedToolButtons ? table_end(oedToolButtons) : 0; i < end; ++i)
    if (OedToolButtonGet(oedToolButtons, i, tbFlags) & kTbIncluded) ids[count++] = OedToolButtonGet(oedToolButtons, i, tbCommand);
  EdcWriteIntList(kPrefToolBarTools, ids, count);
}

BOOL OedToolBarChooseMetrics() {
  if (!oedToolBarMetrics)
    oedToolBarMetrics = MaiPrefGetInt(kPrefShowTextInToolBars) ? &kOedMetricsWithCaptions : &kOedMetricsPlain;
  return TRUE;
}

HBITMAP OedToolBarBitmap(OedToolBitmap which) {
  HBITMAP& b = oedToolBitmaps[which];
  if (!b) b = LoadBitmap(maiInstance, MAKEINTRESOURCE(kBitmapIds[which]));
  return b;
}

void OedToolBarFreeBitmaps() {
  for (HBITMAP& b : oedToolBitmaps) {
    if (b) DeleteObject(b);
    // The cleared handle makes the next OedToolBarLoadBitmaps load the picture again.
    b = 0;
  }
  // A program started again chooses its metrics from the preference anew.
  oedToolBarMetrics = nullptr;
}
