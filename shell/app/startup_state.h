// Process-wide start-up state of the environment: one set per program
// instance, filled by the start-up routine and released by the shutdown.
#pragma once

#include "platform/kernel/wintypes.h"
#include "shell/views/view_icon.h"

// Copied from the application object first thing; every resource load
// uses it.
extern HINSTANCE maiInstance;
extern HINSTANCE maiPrevInstance;
extern HWND maiDesktopWindow;

// Product strings, loaded once from the string table (sizes include the
// terminating zero).
extern char maiModuleName[10];      // 21002 "TARN41"
extern char maiExeExtension[5];     // 21003 ".EXE"
extern char maiProductName[15];     // 21001 "Tarnwick"
extern char maiUntitledName[20];    // 2002 "(untitled)"
extern char maiNoNameText[20];      // 2025 "(no name)"
extern char maiNoneText[20];        // 2026 "(none)"
extern char maiStandardText[20];    // 2072 "Standard"
extern char maiHelpFile[15];        // 21004 "tarn41.hlp"
extern char maiPromptText[10];      // 2046 "(prompt)"
extern char maiClassDefaultValue[14];  // 21442 "Class Default"
extern char maiClassDefaultText[16];   // 21435 "(class default)"

// Loads the product strings and hands the placeholders to the grammar;
// FALSE when one of them is missing.
BOOL MaiLoadProductStrings();

// Set whenever the tools library is (re)initialised; the run start hands
// it the country table again and clears it.
extern BOOL maiToolsReinit;
extern BOOL maiMultiByte;
// "CompressSegments" of the product section (0 plain, 1 run-length, 2+
// imploded).
extern WORD maiCompressSegments;

// The item-type grammar block (260/260) and the country format table
// (261/261), kept for the life of the program.
extern HGLOBAL maiGrammarHandle;
extern LPBYTE maiGrammarBlock;
extern HGLOBAL maiCountryHandle;
extern LPBYTE maiCountryTable;

// The OLE client registration and its notification procedure instance.
extern DWORD maiOleClient;
extern FARPROC maiOleNotifyProc;

// The view icons 11..29 by icon number (0 where an icon is missing).
constexpr int kMaiFirstViewIcon = kOedFirstViewIcon;
constexpr int kMaiLastViewIcon = kOedLastViewIcon;
// The views' own table, which their minimised windows show.
extern HICON (&maiViewIcons)[kMaiLastViewIcon + 1];

// Clipboard format of the outline clipboard block.
extern UINT maiOutlineClipFormat;

// The outline menu (the accelerator tables are the main loop's).
extern HMENU maiOutlineMenu;

// The shared 1024-byte line-text buffer of the line editor.
constexpr WORD kOedLineBufferBytes = 1024;
extern HGLOBAL oedLineBuffer;
BOOL OedAllocLineBuffer();
void OedFreeLineBuffer();

// The -D text, kept so that a save writes the library back to the same
// row. It never holds the password: that lives in maiDbPassword alone,
// which the shutdown wipes.
constexpr size_t kMaiDbTextMax = 165;
extern char maiDbLibraryText[kMaiDbTextMax + 1];
extern char maiDbPassword[40];
// The private copy of a -D library (a file in a folder of its own that
// only this user may enter; empty when none), removed at shutdown.
extern char maiDbLibraryFile[260];

// The argument vector as built (strArgArray advances past the switches
// and is freed through this).
extern char** maiArgVector;

// The exit status of the program: 0 unless a start, a build or a run file
// failed. The -B start always ends after building; this tells how.
extern int maiExitStatus;

// Clears every field above (after a shutdown; tests).
void MaiResetStartupState();
