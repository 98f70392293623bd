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
#include "builtins/tev.h"
#include "builtins/window_family.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

template <class F>
LIBPROC P(F* f) {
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
    {46, "TevModalDialog", P(TevModalDialog)},
    {100, "-", P(LibExitWindows)},
    {106, "-", P(LibLogNumber)},
    {116, "TevDestroyWindow", P(TevDestroyWindow)},
    {118, "TevDisableWindow", P(TevDisableWindow)},
    {119, "TevDisableWindowAndLabel", P(TevDisableWindowAndLabel)},
    {130, "TevDrawMenuBar", P(TevDrawMenuBar)},
    {138, "TevEnableWindow", P(TevEnableWindow)},
    {139, "TevEnableWindowAndLabel", P(TevEnableWindowAndLabel)},
    {140, "TevEndDialog", P(TevEndDialog)},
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
    {210, "TevGetWindowLabel", P(TevGetWindowLabel)},
    {211, "TevGetWindowLabelText", P(TevGetWindowLabelText)},
    {217, "TevGetWindowLoc", P(TevGetWindowLoc)},
    {218, "TevGetWindowSize", P(TevGetWindowSize)},
    {219, "TevGetWindowState", P(TevGetWindowState)},
    {224, "TevGetWindowText", P(TevGetWindowText)},
    {253, "TevHideWindow", P(TevHideWindow)},
    {254, "TevHideWindowAndLabel", P(TevHideWindowAndLabel)},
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
    {347, "TevNumberToStr", P(TevNumberToStr)},
    {348, "TevNumberToStrX", P(TevNumberToStrX)},
    {349, "TevNumberToWindowHandle", P(TevNumberToWindowHandle)},
    {351, "TevParentWindow", P(TevParentWindow)},
    {352, "TevPause", P(TevPause)},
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
    {397, "TevStrGetBufferLength", P(TevStrGetBufferLength)},
    {445, "TevStrLength", P(TevStrLength)},
    {466, "TevStrMid", P(TevStrMid)},
    {468, "TevStrMidX", P(TevStrMidX)},
    {517, "TevStatusSetText", P(TevStatusSetText)},
    {526, "-", P(LibAddOnLoad)},
    {527, "-", P(LibGlobalAddress)},
    {528, "-", P(LibGlobalStrSet)},
    {529, "-", P(LibGlobalStrGet)},
    {541, "TevStatusSetVisible", P(TevStatusSetVisible)},
    {542, "TevTBarSetVisible", P(TevTBarSetVisible)},
    {543, "TevStatusGetText", P(TevStatusGetText)},
    {546, "TevCreateWindowFromStr", P(TevCreateWindowFromStr)},
    {547, "TevStrSetBufferLength", P(TevStrSetBufferLength)},
    {557, "TevTimerKill", P(TevTimerKill)},
    {558, "TevTimerSet", P(TevTimerSet)},
    {559, "TevTrackPopupMenu", P(TevTrackPopupMenu)},
    {560, "TevModalDialogFromStr", P(TevModalDialogFromStr)},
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

const LibBuiltin* LibBuiltinTable() { return kTable; }

namespace {
std::vector<const LibBuiltin*> families;

LIBPROC FindIn(const LibBuiltin* table, WORD number) {
  const LibBuiltin* end = table;
  while (end->number) ++end;
  auto it = std::lower_bound(table, end, number, [](const LibBuiltin& e, WORD n) { return e.number < n; });
  return it != end && it->number == number ? it->proc : nullptr;
}
}  // namespace

LIBPROC LibFindBuiltin(WORD number) {
  if (LIBPROC p = FindIn(kTable, number)) return p;
  for (const LibBuiltin* family : families)
    if (LIBPROC p = FindIn(family, number)) return p;
  return nullptr;
}

void LibInstallBuiltins(const LibBuiltin* family) {
  if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
}
