// Numbers and Date/Times formatted with pictures, and a form's size and
// page count.
#include <cstring>

#include "builtins/field_access.h"
#include "builtins/fmt_builtins.h"
#include "builtins/geometry.h"
#include "builtins/str_result.h"
#include "builtins/string_buffers.h"
#include "engine/formats.h"
#include "engine/tools_library.h"
#include "model/outline.h"
#include "model/window_maps.h"
#include "platform/numlib/country.h"
#include "platform/numlib/picture.h"
#include "windows/form_extent.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

constexpr LONG kFormWidth = 1, kFormHeight = 2, kFormPages = 3;

// Read afresh on each call, so a change to the engine's number parameters shows in the next
// formatted value.
COUNTRYFMT DefaultCountry() {
  COUNTRYFMT c;
  CountryRecordRead(&c, FmtGetNumFormatParams());
  return c;
}

HSTRING Result(const PICBLOCK& pb, int ok) {
  if (ok <= 0) return 0;
  return LibStrGiveX(pb.output);
}

bool IsFormLike(HWND window) {
  WORD t = LibItemType(window);
  return t == itype::FormWindow || t == itype::TableWindow || t == itype::ChildTable || t == itype::DialogBox ||
         t == itype::VantorTableWindow || t == itype::VantorChildTable;
}

}  // namespace

HSTRING TevFmtFormatNumber(const BYTE* number, LPCSTR picture) {
  char out[kValueTextBytes] = {};
  PICBLOCK pb;
  Tools().picClear(&pb);
  // The bytes go into the block first because both the null test and the conversion work on the
  // block's own copy. A null Number gives 0, not a text.
  std::memcpy(pb.number.b, number, NUMBER_SIZE);
  if (Tools().isNull(&pb.number)) return 0;
  pb.output = out;
  pb.outSize = sizeof out;
  pb.decimals = PIC_ALL_DECIMALS;
  COUNTRYFMT c = DefaultCountry();
  pb.decimalSep = c.decimal;
  pb.leadZero = 1;
  // A missing, empty or invalid picture is no error: the value then comes out as a plain decimal.
  if (picture && *picture && TevFmtIsValidPicture(picture, 2)) {
    pb.kind = PIC_NUMBER_PICTURE;
    pb.picture = picture;
    pb.flags = PICF_NUMBER;
    pb.thousandSep = c.thousand;
  } else {
    pb.kind = PIC_NUMBER;  // plain decimal, no thousands separator
  }
  return Result(pb, Tools().formatNumber(&pb));
}

HSTRING TevFmtFormatDateTime(const BYTE* value, LPCSTR picture) {
  NUMBER date;
  std::memcpy(date.b, value, NUMBER_SIZE);
  if (Tools().isNull(&date)) return 0;
  char out[kValueTextBytes] = {};
  PICBLOCK pb;
  Tools().picClear(&pb);
  BYTE record[DATEREC_SIZE];
  // The first byte holds the length under its mask and the value's bytes follow it, hence the + 1.
  // A value that cannot be decoded as a date gives 0.
  if (!Tools().dateDecode(date.b + 1, date.b[0] & NUM_COUNT_MASK, record)) return 0;
  DateRecRead(&pb.date, record);
  pb.kind = PIC_DATETIME;
  pb.output = out;
  pb.outSize = sizeof out;
  COUNTRYFMT c = DefaultCountry();
  // With a valid picture the separators, the hour style and the am and pm texts must be filled in
  // from the country. Without one, useDefaults leaves the layout to the formatter.
  if (picture && *picture && PicIsValidDatePicture(picture)) {
    pb.datePicture = picture;
    pb.noDatePicture = 0;
    pb.hour24 = c.hour24;
    pb.timeSep = c.timeSep;
    pb.timeLeadZero = c.timeLeadZero;
    pb.am = c.am;
    pb.pm = c.pm;
    pb.useDefaults = 0;
    // Clears this one bit and keeps the other flags that picClear set up.
    pb.flags &= static_cast<BYTE>(~PICF_BIT0);
  } else {
    pb.useDefaults = 1;
  }
  return Result(pb, Tools().formatDate(&pb));
}

// Writes value only when it answers TRUE; a window of another type or an unknown parameter leaves
// it untouched.
BOOL TevFormGetParmNum(HWND window, LONG parameter, BYTE* value) {
  if (!IsFormLike(window)) return FALSE;
  switch (parameter) {
    case kFormWidth:
    case kFormHeight: {
      // One call answers both measures, width in the low word and height in the high word. They
      // are scaled to inches, so 8500 units become 8.5.
      DWORD extent = WndGetFormExtent(window);
      LibFormUnitsToNumber(value, parameter == kFormWidth ? LOWORD(extent) : HIWORD(extent), TRUE);
      return TRUE;
    }
    case kFormPages: {
      // The answer at run time for table windows and dialog boxes, since only a form window's page
      // property is read there.
      LONG pages = 1;
      if (WndIsRunMode(window)) {
        if (LibItemType(window) == itype::FormWindow) pages = WndGetPropWordAt(window, WND_EXT_PAGES);
      } else {
        // Outside run mode the count comes from the outline item, with 1 passed as the last
        // argument.
        pages = OutlCall(OutlOfWindow(window), WndAttrNumber, ItemOfWindow(window), itype::FormPages, 1);
      }
      // Pages are a plain count, so there is no scaling to inches, and a count below 1 is reported
      // as 1.
      LibFormUnitsToNumber(value, pages > 0 ? pages : 1, FALSE);
      return TRUE;
    }
    default: return FALSE;
  }
}
