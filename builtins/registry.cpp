/*
 * Resolves a builtin's number to its function pointer. A fixed table, closed by a row with number
 * 0, holds the core set, and a list of pointers to further tables, called families, grows at run
 * time. A lookup searches the fixed table first, then the families in the order they were
 * installed, and gives null when none has the number. A family has to be installed before a lookup
 * can see it. The family list is shared state without a lock, so installs must not overlap lookups
 * or other installs on another thread.
 */
#include "builtins/add_on.h"
#include "builtins/bars.h"
#include "builtins/contract.h"
#include "builtins/dyn_arrays.h"
#include "builtins/evaluate.h"
#include "builtins/field_builtins.h"
#include "builtins/fmt_builtins.h"
#include "builtins/geometry.h"
#include "builtins/globals.h"
#include "builtins/menus.h"
#include "builtins/log.h"
#include "builtins/string_buffers.h"
#include "builtins/strings.h"
#include "builtins/date_parts.h"
#include "builtins/file_dates.h"
#include "builtins/file_dirs.h"
#include "builtins/file_io.h"
#include "builtins/file_streams.h"
#include "builtins/num_math.h"
#include "builtins/num_random.h"
#include "builtins/ole_builtins.h"
#include "builtins/str_compress.h"
#include "builtins/str_convert.h"
#include "builtins/str_scan.h"
#include "builtins/tev.h"
#include "builtins/window_family.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Turns a function of whatever signature into the single pointer type that a LibBuiltin row holds.
// F is deduced from the function name, so the rows need no casts of their own. An overloaded name
// gives nothing to deduce from and fails to compile, so a builtin listed in the table needs a name
// with one signature.
template <class F>
LIBPROC P(F* f) {
  // The cast changes the type of the pointer and nothing else: no argument is converted and no
  // calling convention is bridged. C++ lets a function pointer pass through another function
  // pointer type and back, so a caller has to restore the function's own signature before the
  // call. When the parameters of a builtin change, the compiler reports nothing here, and the
  // callers that go by its number must be changed by hand.
  return reinterpret_cast<LIBPROC>(f);
}

// Ascending by number; the numbers are those of the language tables.
const LibBuiltin kTable[] = {
    {8, "TevAbort", P(TevAbort)},
    {10, "TevAppDisable", P(TevAppDisable)},
    {17, "TevAppEnable", P(TevAppEnable)},
    {18, "TevBringWindowToTop", P(TevBringWindowToTop)},
    {19, "TevCenterWindow", P(TevCenterWindow)},
    {20, "TevClearField", P(TevClearField)},
    {26, "TevContextBreak", P(TevContextBreak)},
    {27, "TevContextCurrent", P(TevContextCurrent)},
    {28, "TevCreateWindow", P(TevCreateWindow)},
    {29, "TevCurrentLineNumber", P(TevCurrentLineNumber)},
    {38, "TevDataGetFieldData", P(TevDataGetFieldData)},
    {39, "TevDataGetFieldWindow", P(TevDataGetFieldWindow)},
    {40, "TevDataGetSourceWindow", P(TevDataGetSourceWindow)},
    {41, "TevDataQueryFieldExtent", P(TevDataQueryFieldExtent)},
    {42, "TevDataQueryFields", P(TevDataQueryFields)},
    {44, "TevDataQuerySources", P(TevDataQuerySources)},
    {45, "TevDateConstruct", P(TevDateConstruct)},
    {46, "TevModalDialog", P(TevModalDialog)},
    {47, "TevDateCurrent", P(TevDateCurrent)},
    {53, "TevDateDay", P(TevDateDay)},
    {54, "TevDateHour", P(TevDateHour)},
    {55, "TevDateMinute", P(TevDateMinute)},
    {56, "TevDateMonth", P(TevDateMonth)},
    {92, "TevFileTell", P(TevFileTell)},
    {94, "TevDateMonthBegin", P(TevDateMonthBegin)},
    {95, "TevDateQuarter", P(TevDateQuarter)},
    {96, "TevDateQuarterBegin", P(TevDateQuarterBegin)},
    {97, "TevDateSecond", P(TevDateSecond)},
    {98, "TevDateToStr", P(TevDateToStr)},
    {99, "TevDateWeekBegin", P(TevDateWeekBegin)},
    {100, "-", P(LibExitWindows)},
    {101, "TevDateWeekday", P(TevDateWeekday)},
    {104, "TevDateYear", P(TevDateYear)},
    {105, "TevDateYearBegin", P(TevDateYearBegin)},
    {106, "-", P(LibLogNumber)},
    {107, "TevFileClose", P(TevFileClose)},
    {108, "TevFileOpen", P(TevFileOpen)},
    {109, "TevFileGetChar", P(TevFileGetChar)},
    {110, "TevFileGetStr", P(TevFileGetStr)},
    {111, "TevFilePutChar", P(TevFilePutChar)},
    {112, "TevFilePutStr", P(TevFilePutStr)},
    {113, "TevFileRead", P(TevFileRead)},
    {114, "TevFileSeek", P(TevFileSeek)},
    {115, "TevFileWrite", P(TevFileWrite)},
    {116, "TevDestroyWindow", P(TevDestroyWindow)},
    {118, "TevDisableWindow", P(TevDisableWindow)},
    {119, "TevDisableWindowAndLabel", P(TevDisableWindowAndLabel)},
    {130, "TevDrawMenuBar", P(TevDrawMenuBar)},
    {138, "TevEnableWindow", P(TevEnableWindow)},
    {139, "TevEnableWindowAndLabel", P(TevEnableWindowAndLabel)},
    {140, "TevEndDialog", P(TevEndDialog)},
    {141, "TevFileGetDateTime", P(TevFileGetDateTime)},
    {142, "TevFileSetDateTime", P(TevFileSetDateTime)},
    {143, "TevFlashWindow", P(TevFlashWindow)},
    {144, "TevFmtCopyProfile", P(TevFmtCopyProfile)},
    {145, "TevFmtFieldToStr", P(TevFmtFieldToStr)},
    {146, "TevFmtFormatDateTime", P(TevFmtFormatDateTime)},
    {147, "TevFmtFormatNumber", P(TevFmtFormatNumber)},
    {148, "TevFmtGetFormat", P(TevFmtGetFormat)},
    {149, "TevFmtGetInputMask", P(TevFmtGetInputMask)},
    {150, "TevFmtGetParmInt", P(TevFmtGetParmInt)},
    {151, "TevFmtGetParmStr", P(TevFmtGetParmStr)},
    {168, "TevFmtGetPicture", P(TevFmtGetPicture)},
    {169, "TevCompileAndEvaluate", P(TevCompileAndEvaluate)},
    {170, "TevFmtGetProfile", P(TevFmtGetProfile)},
    {171, "TevFmtIsValidField", P(TevFmtIsValidField)},
    {172, "TevFmtIsValidInputMask", P(TevFmtIsValidInputMask)},
    {173, "TevFmtIsValidPicture", P(TevFmtIsValidPicture)},
    {174, "TevFmtKeepMask", P(TevFmtKeepMask)},
    {175, "TevFmtSetFormat", P(TevFmtSetFormat)},
    {176, "TevFmtSetInputMask", P(TevFmtSetInputMask)},
    {177, "TevFmtSetParmInt", P(TevFmtSetParmInt)},
    {178, "TevFmtSetParmStr", P(TevFmtSetParmStr)},
    {179, "TevFmtSetPicture", P(TevFmtSetPicture)},
    {180, "TevFmtSetProfile", P(TevFmtSetProfile)},
    {181, "TevFmtStrToField", P(TevFmtStrToField)},
    {182, "TevFmtUnmaskInput", P(TevFmtUnmaskInput)},
    {183, "TevFmtValidateField", P(TevFmtValidateField)},
    {188, "TevFormGetParmNum", P(TevFormGetParmNum)},
    {189, "TevFormUnitsToPixels", P(TevFormUnitsToPixels)},
    {190, "TevGetDataType", P(TevGetDataType)},
    {191, "TevGetDefButton", P(TevGetDefButton)},
    {196, "TevGetFirstChild", P(TevGetFirstChild)},
    {198, "TevGetFocus", P(TevGetFocus)},
    {199, "-", P(LibPassThrough)},
    {200, "TevGetItemName", P(TevGetItemName)},
    {201, "TevGetMaxDataLength", P(TevGetMaxDataLength)},
    {203, "TevGetNextChild", P(TevGetNextChild)},
    {204, "TevGetProfileInt", P(TevGetProfileInt)},
    {205, "TevGetProfileString", P(TevGetProfileString)},
    {206, "TevGetType", P(TevGetType)},
    {207, "TevGetVersion", P(TevGetVersion)},
    {210, "TevGetWindowLabel", P(TevGetWindowLabel)},
    {211, "TevGetWindowLabelText", P(TevGetWindowLabelText)},
    {215, "-", P(LibRandom)},
    {216, "-", P(LibRandomSeed)},
    {217, "TevGetWindowLoc", P(TevGetWindowLoc)},
    {218, "TevGetWindowSize", P(TevGetWindowSize)},
    {219, "TevGetWindowState", P(TevGetWindowState)},
    {224, "TevGetWindowText", P(TevGetWindowText)},
    {251, "TevHStringToNumber", P(TevHStringToNumber)},
    {253, "TevHideWindow", P(TevHideWindow)},
    {254, "TevHideWindowAndLabel", P(TevHideWindowAndLabel)},
    {256, "TevFileOpenExt", P(TevFileOpenExt)},
    {257, "TevInvalidateWindow", P(TevInvalidateWindow)},
    {258, "TevIsButtonChecked", P(TevIsButtonChecked)},
    {259, "TevIsNull", P(TevIsNull)},
    {262, "-", P(LibStrNewBuffer)},
    {265, "TevIsValidDecimal", P(TevIsValidDecimal)},
    {267, "TevIsValidInteger", P(TevIsValidInteger)},
    {268, "TevIsValidNumber", P(TevIsValidNumber)},
    {284, "TevIsWindowEnabled", P(TevIsWindowEnabled)},
    {285, "TevIsWindowVisible", P(TevIsWindowVisible)},
    {286, "TevLoadApp", P(TevLoadApp)},
    {287, "TevLog", P(TevLog)},
    {288, "TevLogLine", P(TevLogLine)},
    {289, "TevMapEnterToTab", P(TevMapEnterToTab)},
    {290, "TevMessageBeep", P(TevMessageBeep)},
    {291, "TevMessageBox", P(TevMessageBox)},
    {292, "TevMoveWindow", P(TevMoveWindow)},
    {293, "TevNumberAbs", P(TevNumberAbs)},
    {294, "TevNumberArcCos", P(TevNumberArcCos)},
    {295, "TevNumberArcSin", P(TevNumberArcSin)},
    {296, "TevNumberArcTan", P(TevNumberArcTan)},
    {297, "TevNumberArcTan2", P(TevNumberArcTan2)},
    {298, "TevNumberCos", P(TevNumberCos)},
    {299, "TevNumberCosH", P(TevNumberCosH)},
    {300, "TevNumberExponent", P(TevNumberExponent)},
    {301, "TevFileGetC", P(TevFileGetC)},
    {302, "TevFilePutC", P(TevFilePutC)},
    {307, "TevFileGetDrive", P(TevFileGetDrive)},
    {308, "TevFileSetDrive", P(TevFileSetDrive)},
    {309, "TevFileGetCurrentDirectory", P(TevFileGetCurrentDirectory)},
    {310, "TevFileSetCurrentDirectory", P(TevFileSetCurrentDirectory)},
    {311, "TevFileCopy", P(TevFileCopy)},
    {312, "TevFileCreateDirectory", P(TevFileCreateDirectory)},
    {313, "TevFileRemoveDirectory", P(TevFileRemoveDirectory)},
    {319, "TevNumberHigh", P(TevNumberHigh)},
    {320, "TevNumberHypot", P(TevNumberHypot)},
    {321, "TevNumberLog", P(TevNumberLog)},
    {322, "TevNumberLogBase10", P(TevNumberLogBase10)},
    {323, "TevNumberLow", P(TevNumberLow)},
    {325, "TevNumberMax", P(TevNumberMax)},
    {328, "TevNumberMin", P(TevNumberMin)},
    {332, "TevNumberMod", P(TevNumberMod)},
    {333, "TevNumberPi", P(TevNumberPi)},
    {334, "TevOLEGetServers", P(TevOLEGetServers)},
    {335, "TevNumberPower", P(TevNumberPower)},
    {336, "TevNumberRandInit", P(TevNumberRandInit)},
    {337, "TevNumberRandom", P(TevNumberRandom)},
    {338, "TevNumberRound", P(TevNumberRound)},
    {339, "TevNumberSin", P(TevNumberSin)},
    {341, "TevNumberSinH", P(TevNumberSinH)},
    {342, "TevNumberSqrt", P(TevNumberSqrt)},
    {343, "TevNumberTan", P(TevNumberTan)},
    {344, "TevNumberTanH", P(TevNumberTanH)},
    {345, "TevNumberToChar", P(TevNumberToChar)},
    {346, "TevNumberToHString", P(TevNumberToHString)},
    {347, "TevNumberToStr", P(TevNumberToStr)},
    {348, "TevNumberToStrX", P(TevNumberToStrX)},
    {349, "TevNumberToWindowHandle", P(TevNumberToWindowHandle)},
    {350, "TevNumberTruncate", P(TevNumberTruncate)},
    {351, "TevParentWindow", P(TevParentWindow)},
    {352, "TevPause", P(TevPause)},
    {356, "TevPicGetDescription", P(TevPicGetDescription)},
    {362, "TevPixelsToFormUnits", P(TevPixelsToFormUnits)},
    {364, "TevPostMsg", P(TevPostMsg)},
    {370, "TevQueryFieldEdit", P(TevQueryFieldEdit)},
    {371, "TevQuit", P(TevQuit)},
    {372, "TevScrollGetPos", P(TevScrollGetPos)},
    {373, "TevScrollGetRange", P(TevScrollGetRange)},
    {374, "TevScrollSetPos", P(TevScrollSetPos)},
    {375, "TevScrollSetRange", P(TevScrollSetRange)},
    {376, "TevSendMsg", P(TevSendMsg)},
    {377, "TevSendMsgToChildren", P(TevSendMsgToChildren)},
    {378, "TevSendValidateMsg", P(TevSendValidateMsg)},
    {380, "TevSetDefButton", P(TevSetDefButton)},
    {381, "TevSetFieldEdit", P(TevSetFieldEdit)},
    {382, "TevSetFocus", P(TevSetFocus)},
    {383, "TevSetMaxDataLength", P(TevSetMaxDataLength)},
    {384, "TevSetProfileString", P(TevSetProfileString)},
    {385, "TevSetWindowLabelText", P(TevSetWindowLabelText)},
    {386, "TevSetWindowLoc", P(TevSetWindowLoc)},
    {387, "TevSetWindowSize", P(TevSetWindowSize)},
    {388, "TevSetWindowText", P(TevSetWindowText)},
    {392, "TevShowWindow", P(TevShowWindow)},
    {393, "TevShowWindowAndLabel", P(TevShowWindowAndLabel)},
    {394, "TevStrCompress", P(TevStrCompress)},
    {395, "TevStrFirstC", P(TevStrFirstC)},
    {396, "TevStrFull", P(TevStrFull)},
    {397, "TevStrGetBufferLength", P(TevStrGetBufferLength)},
    {398, "TevStrHalf", P(TevStrHalf)},
    {399, "TevStrIsValidCurrency", P(TevStrIsValidCurrency)},
    {400, "TevStrIsValidDateTime", P(TevStrIsValidDateTime)},
    {401, "TevStrIsValidDecimal", P(TevStrIsValidDecimal)},
    {402, "TevStrIsValidNumber", P(TevStrIsValidNumber)},
    {403, "TevStrLeft", P(TevStrLeft)},
    {404, "TevStrLeftB", P(TevStrLeftB)},
    {405, "TevStrLeftX", P(TevStrLeftX)},
    {432, "TevOLEServerInsert", P(TevOLEServerInsert)},
    {445, "TevStrLength", P(TevStrLength)},
    {449, "TevStrLop", P(TevStrLop)},
    {456, "TevOLEAnyLinked", P(TevOLEAnyLinked)},
    {457, "TevOLELinkProperties", P(TevOLELinkProperties)},
    {458, "TevOLEAnyActive", P(TevOLEAnyActive)},
    {459, "TevOLEUpdateActive", P(TevOLEUpdateActive)},
    {464, "TevStrLower", P(TevStrLower)},
    {465, "TevStrLowerX", P(TevStrLowerX)},
    {466, "TevStrMid", P(TevStrMid)},
    {467, "TevStrMidB", P(TevStrMidB)},
    {468, "TevStrMidX", P(TevStrMidX)},
    {469, "TevStrProper", P(TevStrProper)},
    {470, "TevStrProperX", P(TevStrProperX)},
    {471, "TevStrRepeat", P(TevStrRepeat)},
    {472, "TevStrRepeatX", P(TevStrRepeatX)},
    {473, "TevStrReplace", P(TevStrReplace)},
    {474, "TevStrReplaceB", P(TevStrReplaceB)},
    {475, "TevStrReplaceX", P(TevStrReplaceX)},
    {512, "TevStrRight", P(TevStrRight)},
    {513, "TevStrRightB", P(TevStrRightB)},
    {517, "TevStatusSetText", P(TevStatusSetText)},
    {525, "TevStrRightX", P(TevStrRightX)},
    {526, "-", P(LibAddOnLoad)},
    {527, "-", P(LibGlobalAddress)},
    {528, "-", P(LibGlobalStrSet)},
    {529, "-", P(LibGlobalStrGet)},
    {540, "TevStrScan", P(TevStrScan)},
    {541, "TevStatusSetVisible", P(TevStatusSetVisible)},
    {542, "TevTBarSetVisible", P(TevTBarSetVisible)},
    {543, "TevStatusGetText", P(TevStatusGetText)},
    {546, "TevCreateWindowFromStr", P(TevCreateWindowFromStr)},
    {547, "TevStrSetBufferLength", P(TevStrSetBufferLength)},
    {548, "TevStrToDate", P(TevStrToDate)},
    {549, "TevStrToNumber", P(TevStrToNumber)},
    {550, "TevStrTokenize", P(TevStrTokenize)},
    {551, "TevStrTrim", P(TevStrTrim)},
    {552, "TevStrTrimX", P(TevStrTrimX)},
    {553, "TevStrUncompress", P(TevStrUncompress)},
    {554, "TevStrUpper", P(TevStrUpper)},
    {555, "TevStrUpperX", P(TevStrUpperX)},
    {556, "TevStringLengthB", P(TevStringLengthB)},
    {557, "TevTimerKill", P(TevTimerKill)},
    {558, "TevTimerSet", P(TevTimerSet)},
    {559, "TevTrackPopupMenu", P(TevTrackPopupMenu)},
    {560, "TevModalDialogFromStr", P(TevModalDialogFromStr)},
    {565, "TevOLEGetVerbs", P(TevOLEGetVerbs)},
    {566, "TevOLEDoVerb", P(TevOLEDoVerb)},
    {567, "TevOLEFileInsert", P(TevOLEFileInsert)},
    {568, "TevUpdateWindow", P(TevUpdateWindow)},
    {590, "-", P(LibStrAddRef)},
    {591, "-", P(LibStrRelease)},
    {592, "-", P(LibDynArrayCreate)},
    {593, "-", P(LibDynArrayFree)},
    {597, "TevValidateSet", P(TevValidateSet)},
    {598, "TevWaitCursor", P(TevWaitCursor)},
    {599, "TevWinHelp", P(TevWinHelp)},
    {600, "TevWindowHandleToNumber", P(TevWindowHandleToNumber)},
    {601, "TevYieldEnable", P(TevYieldEnable)},
    {602, "TevYieldQueryState", P(TevYieldQueryState)},
    {604, "TevYieldStartMessages", P(TevYieldStartMessages)},
    {605, "TevYieldStopMessages", P(TevYieldStopMessages)},
    {606, "TevIsValidDateTime", P(TevIsValidDateTime)},
    {0, nullptr, nullptr},
};

}  // namespace

// Gives the fixed table alone; rows of installed families are not in it. The array has static
// storage, so the pointer stays valid and must not be freed. A reader walks the rows until number
// is 0, as there is no separate length. Several rows carry "-" as their name, so the name is no
// unique key and the number has to serve as one.
const LibBuiltin* LibBuiltinTable() { return kTable; }

namespace {
// Tables added by LibInstallBuiltins, in order of arrival, which is also the order of search. The
// vector holds the pointers and not copies of the rows, so a family has to stay in memory and
// unmoved for as long as lookups are made. Static arrays like kTable meet that.
std::vector<const LibBuiltin*> families;

// Searches one table and gives null when the number is absent. The table must be non-null,
// ascending by number and closed by a row with number 0. Rows out of order raise no error: the
// binary search may then miss numbers that are present. A table with nothing but the closing row
// is valid and yields null for whatever number is asked.
LIBPROC FindIn(const LibBuiltin* table, WORD number) {
  // The walk to the closing row finds the length that the binary search needs, since a family
  // arrives as a bare pointer. It makes the cost of a lookup grow with the length of the table in
  // spite of the binary search. A row with number 0 in the middle would cut off the rows behind
  // it, and a table without one would be read past its end.
  const LibBuiltin* end = table;
  while (end->number) ++end;
  // Finds the first row whose number is not below the one sought. In kTable, 20 lands on the row
  // of TevClearField, while 21, which has no row, lands on 26. If a family held the same number
  // twice, the first of the two rows would be taken.
  auto it = std::lower_bound(table, end, number, [](const LibBuiltin& e, WORD n) { return e.number < n; });
  // Landing on a row is not yet a match, so the number is compared again: 21 landed on 26 and
  // gives null. A number above the last row, such as 607 in kTable, ends at the closing row and is
  // refused by the test against end.
  return it != end && it->number == number ? it->proc : nullptr;
}
}  // namespace

// Finds the function for a number across the fixed table and the installed families. The result
// has lost its signature, so the caller must know from the number which parameters to pass.
// Numbers that no table holds are an ordinary outcome and give null, which has to be tested before
// the call.
LIBPROC LibFindBuiltin(WORD number) {
  // The fixed table comes first, so a family cannot replace a core builtin: a family row numbered
  // 20 would never be reached, because TevClearField answers for 20 here. New families therefore
  // need numbers that kTable does not use.
  if (LIBPROC p = FindIn(kTable, number)) return p;
  // When two families share a number, the one installed earlier wins, so the order of the install
  // calls matters for such numbers. A row whose proc is null counts as not found, and the search
  // goes on to the next family instead of stopping there.
  for (const LibBuiltin* family : families)
    if (LIBPROC p = FindIn(family, number)) return p;
  // Reached when no table has the number, and also for number 0: in kTable the search for 0 lands
  // on the first row, 8, which does not match. The closing row thus never passes for a builtin.
  return nullptr;
}

// Makes a further table visible to LibFindBuiltin. The pointer is kept as it is and neither
// checked nor copied, so it must be non-null and obey the layout that FindIn expects. Nothing in
// the table is read at this point; a malformed one shows up only at a later lookup that gets past
// kTable.
void LibInstallBuiltins(const LibBuiltin* family) {
  // Installing the same table again has no effect, so start-up code may run more than once without
  // lengthening the search. Sameness is judged by address: two separate arrays with equal rows
  // would both be added, and the later one would then never supply an answer. A repeated install
  // does not move a family to the end either; it keeps its first place.
  if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
}
