/*
 * Turns a query table item's column list into column descriptors before the window exists, and
 * into window properties of each column once it runs. Both steps go to the window layer as hooks,
 * while the engine gets the fill routine and lookups of a column's kind, title and format by
 * index. The record readers work on the current outline, so their calls run inside OutlCall with
 * the item's outline. No column data is kept here between calls.
 */
#include "data/query_columns.h"

#include <algorithm>
#include <cstring>

#include "builtins/fmt_builtins.h"
#include "data/query_defs.h"
#include "data/query_fill.h"
#include "data/query_panel.h"
#include "engine/run_query_columns.h"
#include "model/memory.h"
#include "model/outline.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "windows/tbl_messages.h"
#include "windows/prop_block.h"
#include "windows/run_hooks.h"

namespace {

constexpr int kTitleSlot = 255;
constexpr WORD kDataTypeWord = 18;
constexpr WORD kViewForm = 2, kViewField = 3;
constexpr int kFormViewTop = 52;

int HorizontalResolution() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return 20;
  int r = GetDeviceCaps(ic, LOGPIXELSX);
  DeleteDC(ic);
  return r;
}

// Thousandths of an inch in pixels, rounded half away from zero.
WORD WidthInPixels(long width, int resolution) {
  // The added 500 carries the width's sign because integer division cuts toward zero. At 96 pixels
  // an inch, width 6 gives 576 + 500 = 1076, so 1 pixel; width 5 gives 980, so 0.
  long scaled = width * resolution;
  return static_cast<WORD>((scaled + (width < 0 ? -500 : 500)) / 1000);
}

// A column's value kind from the library's kinds: text 1, number 2, date 4.
WORD ColumnKind(WORD apiKind) {
  switch (apiKind) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 1;
    default: return 0;
  }
}

}  // namespace

BOOL QryFillColumnDescriptors(WORD outline, HITEM item, TblCreateRecord* record, char* titles) {
  QryTableDesc desc;
  QryColumnList list;
  BOOL have = OutlCall(outline, [&]() { return QryReadTableDesc(item, &desc) && QryReadColumnList(item, &list); });
  // An empty list has to stop here, since min(i, w - 1) below would index column -1.
  if (!have || list.columns.empty() || !record || !record->columns) return TRUE;
  auto* d = const_cast<TblColumnDescriptor*>(record->columns);
  int w = static_cast<int>(list.columns.size());
  // The window layer sized the record from the same list; never past it.
  int count = std::min<int>(record->columnCount, w + 1);
  int resolution = HorizontalResolution();
  bool formLike = record->viewKind == kViewForm || record->viewKind == kViewField;
  for (int i = 0; i < count; ++i) {
    // With three listed columns and room for four, i = 3 is the hidden column; with room for only
    // three there is none.
    bool last = i == count - 1 && i == w;
    // The hidden column borrows the last listed column's flags, position and block, but gets width
    // 0 and an empty title.
    const QryColumn& r = list.columns[std::min(i, w - 1)];
    TblColumnDescriptor& c = d[i];
    c.width = last ? 0 : WidthInPixels(r.width, resolution);
    c.maxLength = 100;
    WORD first = last ? 0 : 1;
    if (r.clearFirstBit) first &= static_cast<WORD>(~1u);
    if (!(desc.flags & kQryQueryBased)) first |= COL_Editable;
    WORD second = 0;
    if (formLike) {
      first |= LOWORD(r.flags);
      second |= 1 | HIWORD(r.flags);
    }
    // A coordinate of -1 leaves formX and formY as they came. In the form view y moves down by the
    // top offset, so 10 becomes 62.
    bool placed = r.x != -1 && r.y != -1;
    if (placed) {
      second |= 2;
      c.formX = static_cast<short>(r.x);
      c.formY = static_cast<short>(r.y + (record->viewKind == kViewForm ? kFormViewTop : 0));
    }
    c.flags = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
    if (titles) {
      // Slot i starts at i * 255, so titles must hold count * 255 bytes and outlive the
      // descriptors that point into it. A title is cut to 254 bytes plus its zero.
      char* slot = titles + i * kTitleSlot;
      size_t n = last ? 0 : std::min<size_t>(r.title.size(), kTitleSlot - 1);
      std::memcpy(slot, r.title.data(), n);
      slot[n] = 0;
      c.title = slot;
    }
    if (formLike) {
      c.cellTypeWord = r.lastWord;
      if (!r.block.empty()) {
        // The table copies the block; its maker frees it with the record
        // (RunFreeQueryColumnBlocks).
        auto* bytes = static_cast<BYTE*>(MemAllocFar(static_cast<DWORD>(r.block.size())));
        // Columns filled before the failure keep their blocks in the record.
        if (!bytes) return FALSE;
        std::memcpy(bytes, r.block.data(), r.block.size());
        c.cellTypeSize = static_cast<WORD>(r.block.size());
        c.cellTypeData = bytes;
      }
    }
  }
  return TRUE;
}

void QrySetupRunColumns(HWND window, WORD outline, HITEM item) {
  QryColumnList list;
  if (!window || !OutlCall(outline, [&]() { return QryReadColumnList(item, &list); })) return;
  for (size_t i = 0; i < list.columns.size(); ++i) {
    HWND column = static_cast<HWND>(SendMessage(window, TBL_GetColumnWindow, static_cast<WPARAM>(i), 0));
    if (!column) continue;
    // A column of no stated type keeps no kind of its own.
    WORD kind = 0, second = 0;
    // QryGetColumnDataType would call an untyped column a Number, so it is not asked and kind
    // stays 0.
    if (list.columns[i].dbType)
      OutlCall(outline, [&]() { return QryGetColumnDataType(static_cast<int>(i), item, &kind, &second); });
    WndSetPropWordAt(column, kDataTypeWord, ColumnKind(kind));
    // A column keeps as much text as the table gives it; its window has no
    // item to say otherwise.
    WndSetPropWordAt(column, WND_EXT_MAX_LENGTH,
                     static_cast<WORD>(SendMessage(column, TBL_GetColumnMaxLength, 0, 0)));
    const std::string& format = list.columns[i].format;
    if (!format.empty()) TevFmtSetPicture(column, format.c_str());
  }
}

void QryInstallWindowHooks() {
  QryPanelRegister(tarn::ProgramInstance());
  QryInstallPanelHooks();
  // The set is read first so that the hooks not named here are written back unchanged.
  WndRunHooks hooks = WndGetRunHooks();
  hooks.qryBuildTableRecord = QryFillColumnDescriptors;
  hooks.qrySetupRunColumns = QrySetupRunColumns;
  WndSetRunHooks(&hooks);
  RunQueryServices query{};
  query.fill = QryFill;
  query.columnKind = [](WORD outline, HITEM item, int index, WORD* kind) -> BOOL {
    return OutlCall(outline, [&]() -> BOOL {
      WORD second = 0;
      return QryGetColumnDataType(index, item, kind, &second);
    });
  };
  query.columnTitle = [](WORD outline, HITEM item, int index, LPSTR buffer, int size) -> BOOL {
    return OutlCall(outline, [&]() -> BOOL {
      QryColumnList list;
      if (!QryReadColumnList(item, &list)) return FALSE;
      // The hidden last column has no title.
      std::string title = index >= 0 && index < static_cast<int>(list.columns.size()) ? list.columns[index].title : "";
      lstrcpyn(buffer, title.c_str(), size);
      return TRUE;
    });
  };
  query.columnFormat = [](WORD outline, HITEM item, int index, LPSTR buffer, int size) -> BOOL {
    return OutlCall(outline, [&]() -> BOOL {
      QryColumnList list;
      // The list is read only to tell a missing one, answered FALSE, from an empty format. Passing
      // size - 1 leaves room for the zero.
      if (!QryReadColumnList(item, &list)) return FALSE;
      QryGetColumnFormat(item, index, buffer, size - 1);
      return TRUE;
    });
  };
  RunSetQueryServices(&query);
}
