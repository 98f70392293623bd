/*
 * Holds the process-wide variables that the start-up fills, together with the few routines that
 * load, allocate or clear them. One table ties each product string id to its buffer and serves
 * both MaiLoadProductStrings and MaiResetStartupState, so the two cover the same strings. The
 * reset only sets variables back to their initial values and frees nothing, so handles must be
 * released before it is called.
 */
#include "shell/app/startup_state.h"

#include <cstring>

#include "model/error_box.h"
#include "model/grammar/item_type_grammar.h"
#include "model/memory.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"

HINSTANCE maiInstance = 0;
HINSTANCE maiPrevInstance = 0;
HWND maiDesktopWindow = 0;

char maiModuleName[10];
char maiExeExtension[5];
char maiProductName[15];
char maiUntitledName[20];
char maiNoNameText[20];
char maiNoneText[20];
char maiStandardText[20];
char maiHelpFile[15];
char maiPromptText[10];
char maiClassDefaultValue[14];
char maiClassDefaultText[16];

BOOL maiToolsReinit = FALSE;
BOOL maiMultiByte = FALSE;
// Starts at the same value that the start-up uses when the profile has no entry.
WORD maiCompressSegments = 1;

HGLOBAL maiGrammarHandle = 0;
LPBYTE maiGrammarBlock = nullptr;
HGLOBAL maiCountryHandle = 0;
LPBYTE maiCountryTable = nullptr;

DWORD maiOleClient = 0;
FARPROC maiOleNotifyProc = nullptr;

// A reference to the views' array and not a second table, so a write through either name is seen
// by both. It also keeps the array type, so sizeof in the reset covers all the icons.
HICON (&maiViewIcons)[kMaiLastViewIcon + 1] = oedViewIcons;
UINT maiOutlineClipFormat = 0;

HMENU maiOutlineMenu = 0;

HGLOBAL oedLineBuffer = 0;

char maiDbLibraryText[kMaiDbTextMax + 1];
char maiDbPassword[40];
char maiDbLibraryFile[260];

char** maiArgVector = nullptr;
int maiExitStatus = 0;

namespace {

// Pairs a string id with its destination. The size counts the terminating zero, so the 10 bytes of
// maiModuleName hold at most 9 characters.
struct ProductString {
  UINT id;
  char* buffer;
  int size;
};

const ProductString kProductStrings[] = {
    {21002, maiModuleName, sizeof maiModuleName},
    {21003, maiExeExtension, sizeof maiExeExtension},
    {21001, maiProductName, sizeof maiProductName},
    {2002, maiUntitledName, sizeof maiUntitledName},
    {2025, maiNoNameText, sizeof maiNoNameText},
    {2026, maiNoneText, sizeof maiNoneText},
    {2072, maiStandardText, sizeof maiStandardText},
    {21004, maiHelpFile, sizeof maiHelpFile},
    {2046, maiPromptText, sizeof maiPromptText},
    {21442, maiClassDefaultValue, sizeof maiClassDefaultValue},
    {21435, maiClassDefaultText, sizeof maiClassDefaultText},
};

}  // namespace

// LoadString returns the number of characters copied, so an empty string fails just like a missing
// one. Strings loaded before the failure stay in their buffers, but the grammar gets its
// placeholders only after all of them are in.
BOOL MaiLoadProductStrings() {
  for (const ProductString& s : kProductStrings)
    if (LoadString(maiInstance, s.id, s.buffer, s.size) <= 0) return FALSE;
  // The grammar's empty-value placeholders, by their default byte.
  GrammarSetPlaceholderText(1, maiUntitledName);
  GrammarSetPlaceholderText(2, maiNoneText);
  GrammarSetPlaceholderText(3, maiNoNameText);
  GrammarSetPlaceholderText(4, maiPromptText);
  GrammarSetPlaceholderText(5, maiStandardText);
  return ErrLoadProgramTitle(maiInstance);
}

// May be called again: an existing buffer is kept. The block is moveable and not locked here, so
// users must lock the handle to reach the text.
BOOL OedAllocLineBuffer() {
  if (!oedLineBuffer) oedLineBuffer = MemGlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kOedLineBufferBytes);
  return oedLineBuffer != 0;
}

// Zeroing the handle makes a second call harmless and lets OedAllocLineBuffer create a new buffer
// later.
void OedFreeLineBuffer() {
  if (oedLineBuffer) GlobalFree(oedLineBuffer);
  oedLineBuffer = 0;
}

void MaiResetStartupState() {
  maiInstance = maiPrevInstance = 0;
  maiDesktopWindow = 0;
  for (const ProductString& s : kProductStrings) std::memset(s.buffer, 0, static_cast<size_t>(s.size));
  maiToolsReinit = maiMultiByte = FALSE;
  maiCompressSegments = 1;
  maiGrammarHandle = maiCountryHandle = 0;
  maiGrammarBlock = maiCountryTable = nullptr;
  maiOleClient = 0;
  maiOleNotifyProc = nullptr;
  std::memset(maiViewIcons, 0, sizeof maiViewIcons);
  maiOutlineClipFormat = 0;
  maiOutlineMenu = 0;
  std::memset(maiDbLibraryText, 0, sizeof maiDbLibraryText);
  std::memset(maiDbLibraryFile, 0, sizeof maiDbLibraryFile);
  // Writing through a volatile pointer obliges the compiler to carry out every store, so the
  // password bytes really are overwritten and not skipped as a write nobody reads.
  volatile char* p = maiDbPassword;
  for (size_t i = 0; i < sizeof maiDbPassword; ++i) p[i] = 0;
  maiExitStatus = 0;
}
