// The program's command line: the switches before the start file, the
// argument vector a running application sees, and the fields of -D.
//
// One tokenizer (MaiNextToken) splits the command line both for the
// argument vector and for the switch parser, so that removing one vector
// entry per switch token always removes exactly the switch's own words.
#pragma once

#include <cstddef>

#include "platform/kernel/wintypes.h"

// Switch flags and values; all 0 before parsing.
struct MaiSwitchState {
  DWORD imageOffset;    // @<digits>: application image offset in an executable
  WORD autoConvert;     // A (and T): convert older files without asking
  WORD build;           // B: compile the start file, write an executable, end
  WORD compiled;        // C: with M, write ".APP" instead of ".RUN"
  WORD dbLibrary;       // D: the rest of the line names a database library
  WORD libraryEditor;   // I: run as the editor of an include library
  WORD makeRunFile;     // M: write the run-only image after start-up
  SHORT gotoType;       // N<number>: item type code that I goes to
  BYTE quiet;           // T: a run without a user
  HLOCAL gotoName;      // V<text>: local-heap text, the item name I goes to
  WORD templateItems;   // W: offer item types carrying the template flag
  WORD exitWindows;     // X: end Windows after the program has ended
  WORD runOnlyFiles;    // Z (and E): run-only files open in design mode
};

extern MaiSwitchState MaiSwitches;
// E: execute-only mode.
extern WORD MaiRunOnlyFlag;

// The argument count and vector a running application sees, program name
// first until MaiParseSwitches drops it and the switch tokens.
extern int nArgCount;
extern char** strArgArray;

// Size of the switch token buffer.
inline constexpr size_t kMaiTokenBytes = 128;

// The white space between tokens: blank, tab, LF, VT, FF, CR.
bool MaiIsSpace(char c);

// Copies the token at `text` (after any white space) into `buf`, cut to
// bufBytes - 1 characters and zero-terminated, and answers how many
// characters of `text` it took, the white space behind it included. A token
// opening with '"' or '\'' runs to the same quote and loses its quotes and
// escapes as MaiUnquoteToken does; `text` itself is left unchanged.
size_t MaiNextToken(const char* text, char* buf, size_t bufBytes);

// Rewrites the quoted token at `token` in place: the quotes go, "\n" and
// "\r" become LF and CR, any other escaped character stands for itself, a
// backslash at the very end stays. Answers the text after the token and the
// white space behind it.
char* MaiUnquoteToken(char* token);

// Splits a command line into words with MaiNextToken, the program name
// first: the vector MaiParseSwitches edits. The words are owned by the
// returned vector, which ends with a null entry; MaiFreeArgVector frees it.
char** MaiBuildArgVector(const char* programName, const char* cmdLine, int* count);
void MaiFreeArgVector(char** vector);

// Sets MaiSwitches from the switch tokens at the start of *cmdLine, drops
// the program name and one argument-vector entry per switch token, and
// answers (and stores in *cmdLine) the text after the switches: the start
// file's name or the end. *cmdLine must be writable: quoted tokens are
// unquoted in place. E and R set *runAtStart; nothing clears it.
char* MaiParseSwitches(char** cmdLine, BOOL* runAtStart);

// Frees the V text and clears every switch, as before parsing.
void MaiResetSwitches();

// The five '/'-separated fields after -D. Each field holds at most
// kMaiDbFieldBytes - 1 characters.
inline constexpr size_t kMaiDbFieldBytes = 40;
struct MaiDbLibraryFields {
  char table[kMaiDbFieldBytes];
  char name[kMaiDbFieldBytes];
  char database[kMaiDbFieldBytes];
  char user[kMaiDbFieldBytes];
  char password[kMaiDbFieldBytes];  // never logged or shown
};

// Copies the text up to the next '/' (or, with `last`, all of it) into a
// field of fieldBytes. Answers the text after the separator, or null when
// the field does not fit: a cut name or password would name another row.
const char* MaiSplitField(const char* text, char* field, size_t fieldBytes, bool last);

// Fills `out` from "table/name/database/user/password"; FALSE (and `out`
// wiped) when a field is too long.
BOOL MaiSplitDbFields(const char* text, MaiDbLibraryFields* out);

// Overwrites the fields, the password above all, once they are used.
void MaiWipeDbFields(MaiDbLibraryFields* fields);
