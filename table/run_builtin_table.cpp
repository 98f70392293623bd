/*
 * Ties the numbers by which the language calls its table built-ins to the functions that carry
 * them out. A constant array pairs a number with a name and a function address, brought to one
 * pointer type by P, and LibTblBuiltinTable hands the array out. The numbers have gaps, 208
 * following 91 directly, so a number has to be searched for and is not a position in the array.
 * Number 81 is listed under the name "-", so a search by name does not find it as LibTblDebug.
 */
#include "table/run_builtins.h"

namespace {

// Brings functions of differing signatures to the one pointer type the array holds; F is deduced
// from the argument, so an entry needs only the function's name. The parameter list is lost on the
// way: a changed declaration in run_builtins.h still compiles here, and the code that calls the
// entry must pass what the function really takes.
template <class F>
LIBPROC P(F* f) {
  return reinterpret_cast<LIBPROC>(f);
}

// Ascending by number; the numbers are those of the language tables.
const LibBuiltin kTableTable[] = {
    {36, "TevTblReset", P(TevTblReset)},
    {71, "TevTblClearSelection", P(TevTblClearSelection)},
    {72, "TevTblQueryFocus", P(TevTblQueryFocus)},
    {73, "TevTblKillFocus", P(TevTblKillFocus)},
    {74, "TevTblQueryContext", P(TevTblQueryContext)},
    {75, "TevTblQueryScroll", P(TevTblQueryScroll)},
    {76, "TevTblQueryVisibleRange", P(TevTblQueryVisibleRange)},
    {77, "TevTblScroll", P(TevTblScroll)},
    {78, "TevTblSetContext", P(TevTblSetContext)},
    {79, "TevTblSetFocusRow", P(TevTblSetFocusRow)},
    {80, "TevTblSetRange", P(TevTblSetRange)},
    {81, "-", P(LibTblDebug)},
    {82, "TevTblQueryRowFlags", P(TevTblQueryRowFlags)},
    {83, "TevTblSetRowFlags", P(TevTblSetRowFlags)},
    {84, "TevTblInsertRow", P(TevTblInsertRow)},
    {85, "TevTblKillEdit", P(TevTblKillEdit)},
    {86, "TevTblSetFocusCell", P(TevTblSetFocusCell)},
    {87, "TevTblFindNextRow", P(TevTblFindNextRow)},
    {88, "TevTblFindPrevRow", P(TevTblFindPrevRow)},
    {89, "TevTblFetchRow", P(TevTblFetchRow)},
    {90, "TevTblDeleteRow", P(TevTblDeleteRow)},
    {91, "TevTblPaintRows", P(TevTblPaintRows)},
    {208, "TevTblGetColumnTitle", P(TevTblGetColumnTitle)},
    {209, "TevTblSetColumnTitle", P(TevTblSetColumnTitle)},
    {220, "TevTblSetColumnWidth", P(TevTblSetColumnWidth)},
    {221, "TevTblQueryColumnWidth", P(TevTblQueryColumnWidth)},
    {316, "TevTblAnyRows", P(TevTblAnyRows)},
    {317, "TevTblCopyRows", P(TevTblCopyRows)},
    {324, "TevTblPasteRows", P(TevTblPasteRows)},
    {406, "TevTblGetColumnWindow", P(TevTblGetColumnWindow)},
    {407, "TevTblQueryColumnPos", P(TevTblQueryColumnPos)},
    {408, "TevTblSetColumnPos", P(TevTblSetColumnPos)},
    {409, "TevTblSetTableFlags", P(TevTblSetTableFlags)},
    {410, "TevTblQueryTableFlags", P(TevTblQueryTableFlags)},
    {411, "TevTblQueryColumnFlags", P(TevTblQueryColumnFlags)},
    {412, "TevTblDefineRowHeader", P(TevTblDefineRowHeader)},
    {413, "TevTblQueryRowHeader", P(TevTblQueryRowHeader)},
    {414, "TevTblDefineSplitWindow", P(TevTblDefineSplitWindow)},
    {415, "TevTblQuerySplitWindow", P(TevTblQuerySplitWindow)},
    {416, "TevTblSetLockedColumns", P(TevTblSetLockedColumns)},
    {417, "TevTblQueryLockedColumns", P(TevTblQueryLockedColumns)},
    {418, "TevTblQueryColumnID", P(TevTblQueryColumnID)},
    {419, "TevTblSetCellTextColor", P(TevTblSetCellTextColor)},
    {420, "TevTblSetColumnFlags", P(TevTblSetColumnFlags)},
    {430, "TevTblSetFlagsAnyRows", P(TevTblSetFlagsAnyRows)},
    {518, "TevTblCreateColumn", P(TevTblCreateColumn)},
    {519, "TevTblGetColumnText", P(TevTblGetColumnText)},
    {520, "TevTblSetColumnText", P(TevTblSetColumnText)},
    {538, "TevTblColumnAverage", P(TevTblColumnAverage)},
    {539, "TevTblColumnSum", P(TevTblColumnSum)},
    {544, "TevTblSortRows", P(TevTblSortRows)},
    {545, "TevTblDestroyColumns", P(TevTblDestroyColumns)},
    {575, "TevTblSetRow", P(TevTblSetRow)},
    {576, "TevTblSetView", P(TevTblSetView)},
    {577, "TevTblQueryView", P(TevTblQueryView)},
    {0, nullptr, nullptr},
};

}  // namespace

// Returns the static array itself, so the caller must not free it. No count goes with it: a reader
// walks on until number 0, and a new entry has to stand before that one.
const LibBuiltin* LibTblBuiltinTable() { return kTableTable; }
