// The print settings record: one zero-filled block per program, allocated
// by the start-up chain. It holds the running print job's state and the
// settings and working state of Print Outline. Fields by byte offset.
#pragma once

#include "platform/kernel/wintypes.h"
#include "windows/prt_job_services.h"

enum : WORD {
  // The running job's state, laid out as the print job keeps it.
  kPsAbortFlag = kPrtJobAbortFlag,
  kPsAbortBox = kPrtJobAbortBox,
  kPsAbortBoxMenu = kPrtJobAbortBoxMenu,
  kPsDisabledWindows = kPrtJobDisabledWindows,
  kPsLineCounter = 8,
  kPsPageCounter = 10,
  kPsReportEngine = 12,
  kPsTemplateFile = 14,  // 50 bytes
  kPsColumn0Count = 64,
  kPsColumn1Count = 66,
  kPsFontCheck = 68,
  kPsLineNumbers = 70,
  kPsCodeOnly = 72,
  kPsDisplayAttributes = 74,
  kPsCopies = 76,
  kPsSelectionOnly = 78,
  // Six titles of 132 bytes: header left, footer left, header center,
  // footer center, header right, footer right.
  kPsTitles = 80,
  kPsLeftMargin = 872,  // four margins of 10 bytes: left, right, top, bottom
  kPsFontName = 912,    // 33 bytes
  kPsFontSize = 945,    // 6 bytes
  kPsCurrentItem = 951,
  kPsBlankLinePending = 955,
  // Nine ids: PageHeaderL, PageFooterL, PageHeaderC, PageFooterC,
  // PageHeaderR, PageFooterR, indent, column0, column1.
  kPsFieldIds = 957,
  kPsColumn0Objects = 975,  // 40 words
  kPsColumn1Objects = 1055,  // 40 words
  kPsAttributePosition = 1135,  // 40 bytes
  kPsLastFont = 1175,
  kPsLineBufferSize = 1177,
  kPsLineBuffer = 1179,
  kPsLineBufferText = 1181,
};

constexpr WORD kPsTemplateFileBytes = 50;
constexpr WORD kPsTitleBytes = 132;
constexpr int kPsTitleCount = 6;
constexpr WORD kPsMarginBytes = 10;
constexpr WORD kPsFontNameBytes = 33;
constexpr WORD kPsFontSizeBytes = 6;
constexpr int kPsMaxObjects = 40;
constexpr WORD kOedPrintSettingsBytes = 1187;

extern LPBYTE OedPrintSettings;
// The start-up step: the block with its initial values; FALSE when it
// cannot be had. Free clears the global.
BOOL OedPrintSettingsInit();
void OedPrintSettingsFree();
