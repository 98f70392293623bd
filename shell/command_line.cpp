/*
 * Turns a command line into switch settings, an argument vector and database fields.
 * MaiParseSwitches takes tokens off the front of the line, and for each one DropArg steps over an
 * entry of strArgArray while ApplySwitchToken records the letters in MaiSwitches and
 * MaiRunOnlyFlag. The vector therefore has to be in nArgCount and strArgArray before parsing, or
 * the switches stay among the arguments. MaiSplitDbFields shares no state with the rest and works
 * only on the text it is given.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string.h>  // explicit_bzero

#include "platform/kernel/local_heap.h"

MaiSwitchState MaiSwitches{};
WORD MaiRunOnlyFlag = 0;
int nArgCount = 0;
char** strArgArray = nullptr;

bool MaiIsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static char* SkipSpace(char* p) {
  while (MaiIsSpace(*p)) ++p;
  return p;
}

static bool IsQuote(char c) { return c == '"' || c == '\''; }

char* MaiUnquoteToken(char* token) {
  const char quote = token[0];
  char* r = token + 1;
  // The write position starts one byte behind the read position and never catches up, so rewriting
  // in place cannot destroy unread text. A missing closing quote ends the token at the end of the
  // text.
  char* w = token;
  // The code page is single-byte, so every byte is a whole character.
  while (*r != '\0' && *r != quote) {
    if (*r == '\\' && r[1] != '\0') {
      const char c = r[1];
      *w++ = c == 'n' ? '\n' : c == 'r' ? '\r' : c;
      r += 2;
    } else {
      *w++ = *r++;
    }
  }
  const bool closed = *r == quote;
  *w = '\0';
  if (closed) ++r;
  return SkipSpace(r);
}

static void CopyCut(char* buf, size_t bufBytes, const char* text) {
  if (bufBytes == 0) return;
  const size_t n = std::min(std::strlen(text), bufBytes - 1);
  std::memcpy(buf, text, n);
  buf[n] = '\0';
}

size_t MaiNextToken(const char* text, char* buf, size_t bufBytes) {
  const char* p = text;
  while (MaiIsSpace(*p)) ++p;
  if (IsQuote(*p)) {
    // Unquoting rewrites its input, so it runs on a copy; the distance it covered there is the
    // same in the original text and is added to the skipped white space.
    std::string copy(p);
    char* after = MaiUnquoteToken(copy.data());
    CopyCut(buf, bufBytes, copy.c_str());
    return static_cast<size_t>(p - text) + static_cast<size_t>(after - copy.data());
  }
  const char* end = p;
  while (*end != '\0' && !MaiIsSpace(*end)) ++end;
  // The full length counts as taken even when the copy is cut, so the rest of a long word is not
  // read as another token.
  const size_t len = static_cast<size_t>(end - p);
  if (bufBytes > 0) {
    const size_t n = std::min(len, bufBytes - 1);
    std::memcpy(buf, p, n);
    buf[n] = '\0';
  }
  while (MaiIsSpace(*end)) ++end;
  return static_cast<size_t>(end - text);
}

char** MaiBuildArgVector(const char* programName, const char* cmdLine, int* count) {
  const char* empty = "";
  if (cmdLine == nullptr) cmdLine = empty;
  // No token is longer than the line itself, so a buffer of this size never cuts a word.
  const size_t room = std::strlen(cmdLine) + 1;
  std::string word(room, '\0');
  // At most one word per two characters, plus the name and the end mark.
  char** vector = new char*[room / 2 + 3];
  // For "a b c" the room is 6 and the vector has 6 / 2 + 3 = 6 slots, of which the name, three
  // words and the null use five.
  int n = 0;
  auto keep = [&](const char* s) {
    const size_t len = std::strlen(s);
    vector[n] = new char[len + 1];
    std::memcpy(vector[n], s, len + 1);
    ++n;
  };
  keep(programName ? programName : "");
  const char* p = cmdLine;
  while (MaiIsSpace(*p)) ++p;
  while (*p != '\0') {
    p += MaiNextToken(p, word.data(), room);
    keep(word.c_str());
  }
  vector[n] = nullptr;
  if (count) *count = n;
  return vector;
}

void MaiFreeArgVector(char** vector) {
  if (vector == nullptr) return;
  for (char** v = vector; *v != nullptr; ++v) delete[] *v;
  delete[] vector;
}

// Moves strArgArray itself forward and frees nothing, so whoever frees the vector must keep the
// pointer MaiBuildArgVector returned.
static void DropArg() {
  if (nArgCount > 0) {
    --nArgCount;
    ++strArgArray;
  }
}

// N's value: blanks and tabs, an optional sign, decimal digits; only the
// first 15 characters count, and the low 16 bits are kept.
static SHORT ReadItemType(const char* text) {
  // Cutting to 15 characters also keeps the digits well inside a long long. With the low 16 bits
  // kept, "65537" gives 1 and "-1" gives -1.
  char head[16];
  CopyCut(head, sizeof head, text);
  const char* p = head;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  if (negative) value = -value;
  return static_cast<SHORT>(static_cast<WORD>(value & 0xFFFF));
}

static void SetGotoName(const char* text) {
  const size_t len = std::strlen(text);
  // The zero-filled block supplies the terminator, as only len bytes are copied. The new name is
  // stored only once it is complete, so a failed allocation leaves the earlier one in place.
  const HLOCAL block = LocalAlloc(LPTR, static_cast<UINT>(len + 1));
  if (block == 0) return;  // V is ignored without memory
  char* dst = static_cast<char*>(LocalLock(block));
  if (dst == nullptr) {
    LocalFree(block);
    return;
  }
  std::memcpy(dst, text, len);
  LocalUnlock(block);
  // A second V replaces the first rather than leaking it.
  if (MaiSwitches.gotoName != 0) LocalFree(MaiSwitches.gotoName);
  MaiSwitches.gotoName = block;
}

// Letters can share one token and are taken in either case: "-arN12" sets autoConvert and
// *runAtStart, then gotoType to 12. N and V use up the rest of the token, so they must come last
// in it; the digits after @ may be followed by more letters.
static void ApplySwitchToken(const char* token, BOOL* runAtStart) {
  for (const char* p = token + 1; *p != '\0';) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    ++p;
    switch (c) {
      case '@': {
        DWORD offset = 0;
        while (*p >= '0' && *p <= '9') offset = offset * 10 + static_cast<DWORD>(*p++ - '0');
        MaiSwitches.imageOffset = offset;
        break;
      }
      case 'N':
        MaiSwitches.gotoType = ReadItemType(p);
        return;
      case 'V':
        SetGotoName(p);
        return;
      case 'A': MaiSwitches.autoConvert = 1; break;
      case 'B': MaiSwitches.build = 1; break;
      case 'C': MaiSwitches.compiled = 1; break;
      case 'D': MaiSwitches.dbLibrary = 1; break;
      case 'E':
        MaiRunOnlyFlag = 1;
        *runAtStart = TRUE;
        MaiSwitches.runOnlyFiles = 1;
        break;
      case 'I': MaiSwitches.libraryEditor = 1; break;
      case 'M': MaiSwitches.makeRunFile = 1; break;
      case 'R': *runAtStart = TRUE; break;
      case 'T':
        MaiSwitches.quiet = 1;
        MaiSwitches.autoConvert = 1;
        break;
      case 'W': MaiSwitches.templateItems = 1; break;
      case 'X': MaiSwitches.exitWindows = 1; break;
      case 'Z': MaiSwitches.runOnlyFiles = 1; break;
      default: break;  // any other character is ignored
    }
  }
}

char* MaiParseSwitches(char** cmdLine, BOOL* runAtStart) {
  DropArg();  // the program's own name is no argument
  char* p = *cmdLine;
  if (p != nullptr && *p != '\0') {
    // Only the flags listed here start afresh with a nonempty line; the other switch values last
    // until they are set again or MaiResetSwitches runs.
    MaiSwitches.quiet = 0;
    MaiSwitches.libraryEditor = 0;
    MaiSwitches.dbLibrary = 0;
    *runAtStart = FALSE;
    MaiSwitches.makeRunFile = 0;
    MaiSwitches.compiled = 0;
    MaiSwitches.exitWindows = 0;
    MaiSwitches.runOnlyFiles = 0;
    char token[kMaiTokenBytes];
    for (;;) {
      p = SkipSpace(p);
      // Quotes let a switch contain blanks, as in "-VMy Item". Looking for the '-' first keeps a
      // quoted start file name from being rewritten here.
      if (IsQuote(p[0]) && p[1] == '-') {
        char* next = MaiUnquoteToken(p);
        CopyCut(token, sizeof token, p);
        p = next;
      } else {
        const size_t used = MaiNextToken(p, token, sizeof token);
        // Leaves p in front of the first word that is no switch, quotes included. At the end of
        // the line the token is empty, which ends the loop too.
        if (token[0] != '-') break;
        p += used;
      }
      DropArg();
      ApplySwitchToken(token, runAtStart);
    }
    p = SkipSpace(p);
  }
  *cmdLine = p;
  return p;
}

void MaiResetSwitches() {
  // The handle has to be freed before the assignment below overwrites it.
  if (MaiSwitches.gotoName != 0) LocalFree(MaiSwitches.gotoName);
  MaiSwitches = MaiSwitchState{};
  MaiRunOnlyFlag = 0;
}

const char* MaiSplitField(const char* text, char* field, size_t fieldBytes, bool last) {
  // The last field runs to the end of the text, so a password may itself contain '/'.
  const char* end = last ? text + std::strlen(text) : std::strchr(text, '/');
  if (end == nullptr) end = text + std::strlen(text);
  const size_t len = static_cast<size_t>(end - text);
  // With 40-byte fields 39 characters fit and 40 are refused.
  if (fieldBytes == 0 || len > fieldBytes - 1) {
    if (fieldBytes > 0) explicit_bzero(field, fieldBytes);
    return nullptr;
  }
  std::memcpy(field, text, len);
  field[len] = '\0';
  // Without a separator the answer points at the terminator, so the fields that follow come out
  // empty: "a/b" fills table and name and leaves the other three as "".
  return *end == '/' && !last ? end + 1 : end;
}

BOOL MaiSplitDbFields(const char* text, MaiDbLibraryFields* out) {
  // The order here is the order of the fields in the text; index 4, the password, is the one split
  // with last set.
  char* fields[] = {out->table, out->name, out->database, out->user, out->password};
  const char* p = text;
  for (size_t i = 0; i < 5; ++i) {
    p = MaiSplitField(p, fields[i], kMaiDbFieldBytes, i == 4);
    if (p == nullptr) {
      // Fields before the one that failed are already filled, so the whole record is wiped.
      MaiWipeDbFields(out);
      return FALSE;
    }
  }
  return TRUE;
}

// Unlike a plain memset, explicit_bzero is not dropped by the compiler when the memory is not read
// again.
void MaiWipeDbFields(MaiDbLibraryFields* fields) { explicit_bzero(fields, sizeof *fields); }
