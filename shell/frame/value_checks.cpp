/*
 * Decides whether a typed value may be stored and, if asked, shows the user why not. The type code
 * picks the test: format pictures go to the number library, base class names to the class lookup,
 * and include files and databases to hooks that really try to open, connect or fetch. Each test
 * yields the string id of a message, with 0 for an accepted value, and that id decides both the
 * result and the text of the box.
 */
#include "shell/frame/value_checks.h"

#include "editors/editors.h"
#include "model/class_names.h"
#include "model/error_box.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "platform/kernel/msgbox.h"
#include "platform/numlib/picture.h"

namespace {

constexpr WORD kNumberFormatType = 239;
constexpr WORD kDateTimeFormatType = 240;
constexpr WORD kBaseClassRefType = 262;
constexpr WORD kFunctionalClassType = 245;
constexpr UINT kBadDateFormat = 2049;
constexpr UINT kBadNumberFormat = 2050;
constexpr UINT kBadBaseClass = 2093;
constexpr WORD kIncludeFileType = 131;
constexpr WORD kSelectIncludeType = 413;
constexpr WORD kDbConnectDbType = 59;
constexpr WORD kDbConnectUserType = 61;
constexpr WORD kDbIncludeType = 62;
constexpr UINT kCannotOpenInclude = 3528;
constexpr UINT kCannotConnectInclude = 3530;
constexpr UINT kCannotFetchInclude = 3538;

// A number picture travels in a PICBLOCK, which is cleared first so that no field is left
// undefined. The block only borrows the string's characters, so the string must outlive the call.
bool picture_valid(WORD type, const std::string& picture) {
  if (type == kDateTimeFormatType) return PicIsValidDatePicture(picture.c_str()) != 0;
  PICBLOCK pb;
  PicClear(&pb);
  pb.picture = picture.c_str();
  return PicIsValidNumberPicture(&pb) != 0;
}

// The string id of the reason the value is refused; 0 when it is not.
UINT refusal(HITEM item, WORD type, const std::string& value) {
  switch (type) {
    case kNumberFormatType:
    case kDateTimeFormatType:
      // An empty picture is accepted without asking the library.
      if (!value.empty() && !picture_valid(type, value))
        return type == kNumberFormatType ? kBadNumberFormat : kBadDateFormat;
      return 0;
    case kBaseClassRefType: return OedCheckBaseClassName(value.c_str(), item) ? 0 : kBadBaseClass;
    case kIncludeFileType:
    case kSelectIncludeType:
      return IncGetLineStoreHooks().openIncludeFile(value.c_str()) ? 0 : kCannotOpenInclude;
    case kDbIncludeType:
      return IncGetLineStoreHooks().fetchDatabaseInclude(item, value.c_str()) ? 0 : kCannotFetchInclude;
    // The range 59 to 61 also takes in 60, which has no constant above. Types outside it and not
    // listed as cases are accepted unchecked.
    default:
      // The line editor is busy meanwhile, so a commit from a nested loop
      // returns at once.
      if (type >= kDbConnectDbType && type <= kDbConnectUserType)
        return IncGetLineStoreHooks().connectIncludeDatabase(item, value.c_str()) ? 0 : kCannotConnectInclude;
      return 0;
  }
}

}  // namespace


// A class of type 245 is accepted wherever the item stands. Another kind needs a class definition
// around the item with the same type, so it is refused for an item outside a class.
BOOL OedCheckBaseClassName(LPCSTR name, HITEM item) {
  HITEM found = ClsFindClassByName(name);
  if (!found) return FALSE;
  WORD kind = ItemGetType(found);
  if (kind == kFunctionalClassType) return TRUE;
  HITEM around = ItemEnclosingClassDef(item);
  return around && ItemGetType(around) == kind;
}

BOOL OedCheckTypedValue(HITEM item, WORD type, const std::string& value, HWND owner, BOOL interactive,
                        BOOL editorOpen) {
  UINT reason = refusal(item, type, value);
  if (!reason) return TRUE;
  if (interactive) {
    // Only the text for the box is cut to 128 characters; the check above saw the whole value.
    std::string shown = value.substr(0, 128);
    ErrMessageBox(owner, reason, (editorOpen ? MB_OKCANCEL : MB_OK) | MB_ICONEXCLAMATION, shown.c_str());
  }
  return FALSE;
}
