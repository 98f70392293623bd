#include "designer/designer.h"

WORD designGridActive = 0;
WORD designGridVisible = 0;
WORD designGridWidth = 0;
WORD designGridHeight = 0;
HWND fedSelectedWindow = 0;

void FedResetSelection() { fedSelectedWindow = 0; }

namespace {
constexpr WORD kPointerTool = 23;
WORD currentTool = kPointerTool;
}

BOOL FedAnyOwnWindowOpen() { return FALSE; }
BOOL FedApplyTabOrder(WORD, const FedTabOrderEntry*, int) { return FALSE; }
BOOL FedCanAlign(UINT) { return FALSE; }
void FedAlign(UINT) {}
BOOL FedEndCaptionEdit() { return TRUE; }
BOOL FedIsDesignTopWindow(HWND) { return FALSE; }
BOOL FedRegisterPaletteClasses(HINSTANCE) { return TRUE; }
void FedSelectItem(HWND, BOOL) {}
void FedAddToSelectionRect(HWND) {}
void FedToolsBoxRefresh(int) {}
void FedSetCurrentTool(WORD type, WORD, BOOL) { currentTool = type; }
WORD FedCurrentTool() { return currentTool; }
void FedShowTabOrderDialog(HWND, HWND, int) {}
BOOL FedTabOrderQueryClose(HWND) { return TRUE; }
void FedUpdatePageMarks(HWND) {}

int FedOleNotify(DWORD, int, DWORD) { return 1; }
