// The Libraries commands (Edit Item, Show Item Information, Merge), the
// connect values of database libraries and the line editor's checks.
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler/compiler.h"
#include "data/lib_store.h"
#include "editors/editors.h"
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "editors/include_services.h"
#include "model/data_records.h"
#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/files/app_info.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "platform/kernel/exec.h"
#include "platform/user/user.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"

namespace {

constexpr UINT kConfirmMerge = 2508;
constexpr UINT kLibraryIsFile = 2653;
constexpr UINT kLibraryInDb = 2654;
constexpr UINT kCannotLocate = 2707;
constexpr UINT kNotIncluded = 2709;
constexpr UINT kCannotRunEditor = 2710;
constexpr UINT kBadDbText = 3529;
constexpr size_t kConnectField = 100;
constexpr int kDisplayTextMax = 200;
// The include editor's password travels in its environment, never on its
// command line, which every user of the machine may read.
constexpr char kPasswordVariable[] = "TARN_DB_PASSWORD";

// lstrcpyn counts the terminator, so out must have 101 bytes; longer text is cut to 100
// characters.
void CopyField(char* out, const std::string& text) { lstrcpyn(out, text.c_str(), kConnectField + 1); }

// The child's visible text wins. When that is empty, the value comes from the DK_STRUCT record,
// which is where the connect dialog stores what the user typed. A missing child gives an empty
// string.
std::string ConnectValue(HITEM dbInclude, WORD type) {
  HITEM child = ItemFindChildOfType(dbInclude, type, TRUE);
  if (!child) return "";
  std::string text = inc::Text(child);
  if (!text.empty()) return text;
  // Zero-filled and one byte longer than the read, so the text stays terminated even when the
  // record fills all 100 bytes.
  char stored[kConnectField + 1] = "";
  ItemGetAttr(child, DK_STRUCT, stored, kConnectField);
  return stored;
}

// Makes a value fit inside one quoted word of a command line: a line feed, for example, turns into
// a backslash followed by the letter n.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\"\""; break;  // the quote doubled keeps the word whole
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// The star holds the place of an empty field, so the fields after it keep their positions between
// the slashes.
std::string StarIfEmpty(const char* s) { return s && *s ? s : "*"; }

}  // namespace

IncDbConnect& IncConnectBlock() {
  static IncDbConnect block{};
  return block;
}

// Fills the shared connect block from the item's children and splits the text into table and name;
// a null text means the item's own value. Empty text gives FALSE without a message, text without a
// slash gives FALSE after one.
BOOL IncGetDbConnect(HITEM dbInclude, LPCSTR text) {
  IncDbConnect& c = IncConnectBlock();
  c.item = dbInclude;
  CopyField(c.database, ConnectValue(dbInclude, itype::DBConnectDB));
  CopyField(c.user, ConnectValue(dbInclude, itype::DBConnectUser));
  std::string password = ConnectValue(dbInclude, itype::DBConnectPassword);
  // An empty stored password leaves the block's password alone, so one typed earlier lasts until a
  // caller clears the block.
  if (!password.empty()) CopyField(c.password, password);
  std::string value = text ? text : inc::Text(dbInclude);
  if (value.empty()) return FALSE;
  // The first slash divides: orders/main gives table orders and name main, while a/b/c gives table
  // a and name b/c.
  size_t slash = value.find('/');
  if (slash == std::string::npos) {
    ErrMessageBox(0, kBadDbText, MB_OK | MB_ICONEXCLAMATION, value.c_str());
    return FALSE;
  }
  CopyField(c.table, value.substr(0, slash));
  CopyField(c.name, value.substr(slash + 1));
  bool incomplete = !*c.database || !*c.user || !*c.password;
  // The dialog's answer becomes the result, so Cancel gives FALSE. When asking is not possible,
  // the block is returned incomplete with TRUE.
  if (incomplete && IncServices().canAsk && IncServices().canAsk()) return IncRunConnectDialog();
  return TRUE;
}

// Empty text passes. A buffer, when given, needs kIncFileNameMax bytes and receives the path as
// soon as the file is found, even if a later check then fails.
BOOL IncCheckFileEntry(LPCSTR text, LPSTR buffer) {
  if (!text || !*text) return TRUE;
  char path[kIncFileNameMax] = "";
  if (!IncFindFileOnPath(text, path)) return FALSE;
  if (buffer) lstrcpyn(buffer, path, kIncFileNameMax);
  AppFileInfo info{};
  if (!AppFileGetInfo(path, &info) || !info.recognised || info.runOnly) return FALSE;
  // An older binary file is converted when merged; a newer one never can be.
  return !info.binary || info.current || info.version < appfile::kVersion;
}

BOOL IncCheckDbEntry(LPCSTR text, HITEM dbInclude) {
  // Cleared first, so that no password left from another library is used for this one.
  IncConnectBlock() = IncDbConnect{};
  if (!text || !*text) return TRUE;
  if (!IncGetDbConnect(dbInclude, text)) return FALSE;
  const IncDbConnect& c = IncConnectBlock();
  // The first 16 bytes are all that AppFileParseHeader gets to judge the application by.
  BYTE header[16] = {};
  if (!DbLoadAppFromDb(c.table, c.name, c.database, c.user, c.password, nullptr, TRUE, sizeof header, header))
    return FALSE;
  BOOL magic = FALSE, notBinary = FALSE, current = FALSE, runOnly = FALSE;
  AppFileParseHeader(header, &magic, &notBinary, &current, &runOnly);
  // Stricter than the file check, which also lets non-binary applications through.
  return magic && !notBinary && !runOnly;
}

// Tests a connection with the edited value in place of the stored one. The other values come from
// the Database Include above the edited child.
BOOL IncCheckDbConnectEntry(LPCSTR text, HITEM connectChild) {
  HITEM db = ItemParent(connectChild);
  while (db && ItemGetType(db) != itype::DBInclude) db = ItemParent(db);
  IncConnectBlock() = IncDbConnect{};
  // The result is not needed: the connect values are filled in before the table text is looked at,
  // so they are there even when that text is empty or malformed.
  if (db) IncGetDbConnect(db, nullptr);
  // The edited value goes into a copy, so the shared block does not take over an entry that has
  // yet to be accepted.
  IncDbConnect c = IncConnectBlock();
  WORD type = ItemGetType(connectChild);
  char* field = type == itype::DBConnectDB ? c.database : type == itype::DBConnectUser ? c.user : c.password;
  CopyField(field, text ? text : "");
  return DbTestConnect(c.database, c.user, c.password);
}

void IncRunEditor(HITEM current) {
  // A library item, or something below one, is looked for first; an included item is instead
  // traced back to the library it came from.
  HITEM library = IncLibraryItemOf(current);
  if (!library) library = IncLibraryOf(current);
  if (!library) {
    ErrMessageBox(0, kNotIncluded, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  char editor[201] = "";
  if (IncServices().editorSetting) IncServices().editorSetting(editor, sizeof editor);
  if (!*editor) lstrcpyn(editor, "TARN41", sizeof editor);
  std::string line;
  if (ItemGetType(library) == itype::DBInclude) {
    IncConnectBlock() = IncDbConnect{};
    if (!IncGetDbConnect(library, nullptr)) return;
    const IncDbConnect& c = IncConnectBlock();
    line = std::string(editor) + " -d " + StarIfEmpty(c.table) + "/" + StarIfEmpty(c.name) + "/" +
           StarIfEmpty(c.database) + "/" + StarIfEmpty(c.user) + "/";
    if (*c.password) setenv(kPasswordVariable, c.password, 1);
  } else {
    char path[kIncFileNameMax] = "";
    std::string text = inc::Text(library);
    if (!IncFindFileOnPath(text.c_str(), path)) {
      ErrMessageBox(0, kCannotLocate, MB_OK | MB_ICONEXCLAMATION, text.c_str());
      return;
    }
    int len = 0;
    // When the current item is not the library itself, its type number and text are passed along.
    // Text of 200 characters or more is left out together with the type, and only the file is
    // named.
    LPCSTR shown = current != library ? ItemDisplayText(current, kOwnTypeProperty, FALSE, &len, nullptr) : nullptr;
    if (shown && len < kDisplayTextMax) {
      line = std::string(editor) + "  -n" + std::to_string(ItemGetType(current)) + " \"-v" +
             Escaped(std::string(shown, static_cast<size_t>(len))) + "\" -i " + path;
    } else {
      line = std::string(editor) + " -i " + path;
    }
  }
  UINT started = WinExec(line.c_str(), SW_SHOWNORMAL);
  // The started program has its own copy of the environment by now; removing the variable keeps
  // programs started later from inheriting it. In the file case it was not set, and the call does
  // nothing.
  unsetenv(kPasswordVariable);
  // WinExec reports failure with values up to 32.
  if (started <= 32) ErrMessageBox(0, kCannotRunEditor, MB_OK | MB_ICONEXCLAMATION, line.c_str());
}

void IncShowLibrary(HITEM current) {
  HITEM library = IncLibraryItemOf(current);
  if (!library) library = IncLibraryOf(current);
  if (!library) {
    ErrMessageBox(0, kNotIncluded, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string text = inc::Text(library);
  if (ItemGetType(library) == itype::DBInclude) {
    char database[kConnectField + 1] = "";
    if (HITEM child = ItemFindChildOfType(library, itype::DBConnectDB, TRUE))
      ItemGetAttr(child, DK_STRUCT, database, kConnectField);
    ErrMessageBox(0, kLibraryInDb, MB_OK, text.c_str(), static_cast<LPCSTR>(database));
  } else {
    ErrMessageBox(0, kLibraryIsFile, MB_OK, text.c_str());
  }
}

namespace {

// Once the flag is gone, IncLibraryOf returns 0 for the item, so it no longer counts as coming
// from a library.
void ClearIncludedTree(HITEM item) {
  ItemSetIncluded(item, FALSE);
  for (HITEM c = ItemFirstChild(item); c; c = ItemNextSibling(c)) ClearIncludedTree(c);
}

}  // namespace

void IncMergeIntoApplication() {
  if (IncServices().endLineEdit) IncServices().endLineEdit(FALSE);
  if (ErrMessageBox(0, kConfirmMerge, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
  // Collected before anything is deleted, because deleting an item while walking the list would
  // lose the link to its next sibling.
  std::vector<HITEM> doomed;
  for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h)) {
    WORD type = ItemGetType(h);
    if (type == itype::IncludeFile || type == itype::SelectInclude) doomed.push_back(h);
  }
  if (doomed.empty()) return;
  for (HITEM h : doomed) {
    if (ItemIsMarked(h)) ItemSetMarkTree(h, FALSE, 0);
    inc::Deleted(h);
  }
  ClearIncludedTree(inc::ApplicationItem());
  CmpDiscardCompiled();
  if (IncServices().beginViewUpdate) IncServices().beginViewUpdate();
  if (IncServices().endViewUpdate) IncServices().endViewUpdate(1);
}
