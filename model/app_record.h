// The application record: one zero-filled block per program.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kAppRecordBytes = 46;
constexpr int arSavedDrive = 0;
constexpr int arSavedDirBlock = 2;     // far address of the 288-byte block
constexpr int arSwitchW = 6;
constexpr int arDesignScrollBars = 8;
constexpr int arShowDesignText = 10;
constexpr int arVariablePitchFont = 12;
constexpr int arAppOutline = 34;       // header of the edited application outline
constexpr int arInDatabaseYield = 38;  // 16-bit: set while the database client's wait yields

// The record, or null before the initialisation chain made it.
extern LPBYTE RunAppRecord;
BOOL RunAllocAppRecord();
void RunFreeAppRecord();
