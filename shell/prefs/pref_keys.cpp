/*
 * Holds one constant row for each WIN.INI key and finds rows by string id or by name. The profile
 * routines take a row and read or write its key with the row's section and default; the loader of
 * the preference block looks rows up by id to learn their defaults. The table is built at compile
 * time and never changes, so lookups need no earlier call and the pointers they return stay valid
 * until the program ends. Each row lists its values in the order of PrefKey's fields, so a new
 * field or a reordering there must be carried through every row.
 */
#include "shell/prefs/pref_keys.h"

#include "platform/kernel/strings.h"

namespace {

using K = PrefKind;

// Defaults that are string-table texts name their id; the text stands
// beside it so that the table reads whole.
constexpr PrefKey kKeys[] = {
    {kPrefNewApp, "NewApp", nullptr, K::Text, 128, 21005, "newapp.app", 0},
    {kPrefAppExtension, "AppExtension", nullptr, K::Text, 6, 21006, "app", 0},
    {kPrefAptExtension, "AptExtension", nullptr, K::Text, 6, 21054, "apt", 0},
    {kPrefRunExtension, "RunExtension", nullptr, K::Text, 6, 21055, "run", 0},
    {kPrefExeExtension, "ExeExtension", nullptr, K::Text, 6, 21094, "exe", 0},
    {kPrefIconExtension, "IconExtension", nullptr, K::Text, 6, 21095, "ico", 0},
    {kPrefResourceExtension, "ResourceExtension", nullptr, K::Text, 6, 21096, "res", 0},
    {kPrefLibraryExtension, "LibraryExtension", nullptr, K::Text, 6, 21007, "apl", 0},
    {kPrefOutlineFont, "OutlineFont", nullptr, K::FontSpec, 80, 21013, "System", 0},
    {kPrefSlowAnimateInterval, "SlowAnimateInterval", nullptr, K::Seconds, 0, 21015, "1.0", 1000},
    {kPrefIncludeCheck, "IncludeCheck", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeComments, "IncludeComments", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludedEnhancement, "IncludedEnhancement", nullptr, K::Text, 30, 21024, "Color", 0},
    {kPrefBreakEnhancement, "BreakEnhancement", nullptr, K::Text, 30, 21024, "Color", 0},
    {kPrefCommentsEnhancement, "CommentsEnhancement", nullptr, K::Text, 30, 21024, "Color", 0},
    {kPrefIncludedColor, "IncludedColor", nullptr, K::ColorIndex, 0, 0, nullptr, 4},
    {kPrefBreakColor, "BreakColor", nullptr, K::ColorIndex, 0, 0, nullptr, 0},
    {kPrefCommentsColor, "CommentsColor", nullptr, K::ColorIndex, 0, 0, nullptr, 8},
    {kPrefIncludePath, "IncludePath", nullptr, K::Text, 300, 0, "", 0},
    {kPrefIncludeEditor, "IncludeEditor", nullptr, K::Text, 200, 0, "", 0},
    {kPrefGrid, "Grid", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefGridShow, "GridShow", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefGridWidth, "GridWidth", nullptr, K::Int, 0, 0, nullptr, 2},
    {kPrefGridHeight, "GridHeight", nullptr, K::Int, 0, 0, nullptr, 2},
    {kPrefDesignScrollBars, "DesignScrollBars", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefShowDesignText, "ShowDesignText", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefAutoSave, "AutoSave", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefShowStatusBar, "ShowStatusBar", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefShowToolBar, "ShowToolBar", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefShowTextInToolBars, "ShowTextInToolBars", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefOpenViewWhenShowWindow, "OpenViewWhenShowWindow", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefCloseViewsWhenHideWindow, "CloseViewsWhenHideWindow", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefShowWindowWhenOpenView, "ShowWindowWhenOpenView", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefDesignWindowPinning, "DesignWindowPinning", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefWideToolPalette, "WideToolPalette", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefOldAccelerators, "OldAccelerators", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefOutlineOptionsDelay, "OutlineOptionsDelay", nullptr, K::Int, 0, 0, nullptr, 500},
    {kPrefToolBarTools, "ToolBarTools", nullptr, K::IntList, 0, 0, "", 0},
    {kPrefToolBarGroups, "ToolBarGroups", nullptr, K::IntList, 0, 0, "", 0},
    {kPrefIncExtension, "IncExtension", nullptr, K::Text, 8, 21007, "apl", 0},
    {kPrefIncludeDbName, "IncludeDbName", nullptr, K::Text, 9, 21008, "DEMO", 0},
    {kPrefIncludeDbUser, "IncludeDbUser", nullptr, K::Text, 9, 21009, "SYSADM", 0},
    {kPrefIncludeDbTable, "IncludeDbTable", nullptr, K::Text, 128, 0, "", 0},
    {kPrefIncludeIsFile, "IncludeIsFile", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefIncludeUsePath, "IncludeUsePath", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowMDIWindows, "IncludeShowMDIWindows", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefIncludeShowForms, "IncludeShowForms", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefIncludeShowTables, "IncludeShowTables", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefIncludeShowDialogs, "IncludeShowDialogs", nullptr, K::Int, 0, 0, nullptr, 1},
    {kPrefIncludeShowConstants, "IncludeShowConstants", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowGlobals, "IncludeShowGlobals", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowExtFunLibs, "IncludeShowExtFunLibs", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowExtFunctions, "IncludeShowExtFunctions", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowIntFunctions, "IncludeShowIntFunctions", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowClassDefs, "IncludeShowClassDefs", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefIncludeShowResources, "IncludeShowResources", nullptr, K::Int, 0, 0, nullptr, 0},
    {kPrefSqlDatabase, "SqlDatabase", nullptr, K::Text, 65, 0, "", 0},
    {kPrefSqlUser, "SqlUser", nullptr, K::Text, 65, 0, "", 0},
    // Reserved: the password is never written (it lives only in memory).
    {kPrefSqlPassword, "SqlPassword", nullptr, K::Text, 65, 0, "", 0},
    {0, "CompressSegments", nullptr, K::Int, 0, 0, nullptr, 1},
    {0, "Showlogo", nullptr, K::Int, 0, 0, nullptr, 1},
    {0, "CustFont", nullptr, K::Text, 40, 0, "Helv", 0},
    {0, "CustFontSize", nullptr, K::Int, 0, 0, nullptr, 8},
    {0, "TarnVarPitchFont", nullptr, K::Text, 28, 0, "", 0},
    {0, "TarnVarPitchFontSize", nullptr, K::Int, 0, 0, nullptr, 0},
    {0, "AutoConvert", nullptr, K::Int, 0, 0, nullptr, 0},
    // The print font and size default to the outline font's.
    {0, "PrintOutlineFont", nullptr, K::Other, 33, 0, nullptr, 0},
    {0, "PrintOutlineFontSize", nullptr, K::Other, 0, 0, nullptr, 0},
    {0, "PrintOutlineSelection", nullptr, K::Int, 0, 0, nullptr, 0},
    {0, "PrintOutlineCopies", nullptr, K::Int, 0, 0, nullptr, 1},
    {0, "PrintOutlineLeft", nullptr, K::Text, 10, 0, ".5", 0},
    {0, "PrintOutlineRight", nullptr, K::Text, 10, 0, "1.0", 0},
    {0, "PrintOutlineTop", nullptr, K::Text, 10, 0, ".5", 0},
    {0, "PrintOutlineBottom", nullptr, K::Text, 10, 0, "1.0", 0},
    {0, "PrintOutlineHeaderLeft", nullptr, K::Text, 132, 0, "", 0},
    {0, "PrintOutlineHeaderCenter", nullptr, K::Text, 132, 0, "%A", 0},
    {0, "PrintOutlineHeaderRight", nullptr, K::Text, 132, 0, "", 0},
    {0, "PrintOutlineFooterLeft", nullptr, K::Text, 132, 0, "", 0},
    {0, "PrintOutlineFooterCenter", nullptr, K::Text, 132, 0, "- %P -", 0},
    {0, "PrintOutlineFooterRight", nullptr, K::Text, 132, 0, "   %D %T", 0},
    {0, "device", "windows", K::Other, 0, 0, nullptr, 0},
};

}  // namespace

// Hands out the table itself, not a copy, for callers that go through all keys. The rows with a
// literal name and the "device" row, which belongs to the section "windows", are included, so a
// caller must look at keyId and section before it treats a row as one of the program's own
// string-table keys.
const PrefKey* PrefKeys(int* count) {
  // The count comes from the array's size and follows the table when rows are added; a caller that
  // needs only the first row may pass null.
  if (count) *count = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);
  return kKeys;
}

// Searches from the top and returns the first row with the id, so an id must stand in one row
// only. For example, 21087 finds GridWidth, whose default is 2, and 21010 finds NewApp, whose
// default text is string 21005.
const PrefKey* PrefKeyById(UINT keyId) {
  // Every literal key has the id 0. Without this test the search would answer the first of them,
  // CompressSegments, for an id that names nothing.
  if (keyId == 0) return nullptr;
  for (const PrefKey& k : kKeys)
    if (k.keyId == keyId) return &k;
  // ReadField in prefs_block.cpp uses the row without a null test, so each id in that file's field
  // table must have a row here. Removing a row means removing its field as well.
  return nullptr;
}

// The way to a single literal key, since those have no id to search by: "custfontsize" finds the
// row CustFontSize with the default 8. It searches the names written in the table and loads no
// string, so a name must be spelled here as the string table spells it.
const PrefKey* PrefKeyByName(LPCSTR name) {
  if (!name) return nullptr;
  // The section takes no part in the comparison. "device" therefore finds the row of the section
  // "windows", and a key of the same name in two sections would answer only the row that stands
  // first.
  for (const PrefKey& k : kKeys)
    if (lstrcmpi(k.name, name) == 0) return &k;
  return nullptr;
}
