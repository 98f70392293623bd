// The engine's field conversions over the window layer's format words.
#include "builtins/fmt_builtins.h"
#include "engine/formats.h"
#include "engine/run_query_columns.h"
#include "windows/field_formats.h"
#include "windows/prop_block.h"

void LibInstallFormatServices() {
  // Static, so the table's address handed over below stays valid after this function returns.
  static const FmtWindowServices formats = {
      [](HWND w, WORD attribute) { return WndGetFieldFormat(w, attribute); },
      [](HWND w) -> const BYTE* {
        // Zero means no profile and gives null. The private profile reads the window's own format
        // data, and other values name a shared country record.
        WORD profile = WndGetFieldProfile(w);
        if (profile == WND_PROFILE_PRIVATE) return WndGetFormatData(w);
        return profile ? FmtGetCountryRecord(profile) : nullptr;
      },
      [](HWND w) -> BOOL {
        WORD type = WndGetPropWordAt(w, WND_EXT_DATA_TYPE);
        return type == 4 || type == 6;
      },
      RunGetColumnAttrText,
  };
  FmtSetWindowServices(&formats);
}
