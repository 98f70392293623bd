/*
 * Joins the compile phases to the outline model and to the compiler's own memory. Discarding
 * compiled code depends on the header's compiled flag, which is cleared only after the symbols and
 * constant values have been freed. The class queries answer from the model, and the class walk
 * finds its section through the outline. The state block is allocated once and kept until it is
 * freed, while the parser, compile and token buffers are taken and given back as a group.
 */
#include <cstring>

#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/stored_symbols.h"
#include "compiler/symbol_table.h"
#include "compiler/parse_tree.h"
#include "compiler/parser.h"
#include "compiler/tokenizer.h"
#include "model/class_names.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "model/status_box_hooks.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"

LPBYTE CompilerState = nullptr;
HITEM cmpCurrentItem = 0;

void CmpDiscardCompiled() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr || !(hdr[ohdr::Flags] & ohdr::fCompiled)) return;
  CmpFreePackedSymbols();
  CmpFreeStoredSymbols();
  CmpClearConstantValues();
  // The header is fetched again after the frees, so the flag is cleared at its present address and
  // not through the earlier pointer.
  hdr = OutlCurrentHeader();
  hdr[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fCompiled);
  OutlSetCountMode(FALSE);
}

void CmpBeginItem(HITEM item) {
  cmpCurrentItem = item;
  // Every compiled item moves the status box's meter.
  ModelStatusBoxSetProgress(1);
  ItemTypeMarkCompiled(item);
}

void CmpEndCompile() { cmpCurrentItem = 0; }

BOOL CmpIsValidIdentifier(LPCSTR text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return FALSE;
  int n = 0;
  // Stopping at size - 1 leaves room for the closing null. A null text yields an empty buffer and
  // FALSE.
  if (text)
    while (n < 64 && n < size - 1 && text[n] && text[n] != ' ' && text[n] != '\t' && text[n] != '!' &&
           text[n] != '[') {
      buffer[n] = text[n];
      ++n;
    }
  buffer[n] = 0;
  if (n == 0 || n > 32) return FALSE;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(buffer[0])) return FALSE;
  for (int i = 1; i < n; ++i)
    if (!letter(buffer[i]) && !(buffer[i] >= '0' && buffer[i] <= '9')) return FALSE;
  return TRUE;
}

BOOL CmpSetItemName(HITEM item, LPCSTR name) {
  const char* text = name ? name : "";
  return ItemSetAttr(item, itype::ClassName, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1));
}

BOOL CmpForEachClass(CmpClassFn fn, LPARAM value, LPVOID data) {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return TRUE;
  HITEM section = tarn::get32(hdr + ohdr::hItemTop);
  // Each type is sought among the children of the section found before it, so Globals must lie
  // within Application and ClassDefines within Globals. A missing level counts as an empty class
  // list and answers TRUE.
  for (WORD type : {itype::Application, itype::Globals, itype::ClassDefines}) {
    HITEM c = ItemFirstChild(section);
    while (c && ItemGetType(c) != type) c = ItemNextSibling(c);
    if (!c) return TRUE;
    section = c;
  }
  for (HITEM c = ItemFirstRealChild(section); c; c = ItemNextRealSibling(c))
    if (!fn(c, value, data)) return FALSE;
  return TRUE;
}

// The compiler's name queries answer from the model's class-name table.
LPCSTR CmpClassDefName(HITEM item) {
  static char name[64];  // class names are identifiers of at most 32 characters
  // The buffer is static: the next call overwrites it, so a caller comparing two names must copy
  // the first.
  lstrcpyn(name, ClsDefName(item).c_str(), sizeof name);
  return name;
}
HITEM CmpClassNamedBy(HITEM item) {
  std::string name = ClsClassNameOf(item);
  return name.empty() ? 0 : ClsFindClassByName(name.c_str());
}
HITEM CmpGetClassNameText(HITEM item, BOOL byName) { return ClsClassOf(item, byName); }
BOOL CmpInstVarClassStep(HITEM, ClsInstVarWalk*) { return TRUE; }
BOOL CmpInstVarObjectStep(HITEM, ClsInstVarWalk*) { return TRUE; }
int CmpFreeClassNameTable() { return ClsReleaseNameTable(); }

BOOL CmpInitTables() {
  // A repeated call keeps the existing block; after CmpFreeState the null pointer makes it
  // allocate anew.
  if (!CompilerState) CompilerState = static_cast<LPBYTE>(MemAllocFar(kCompilerStateBytes));
  return CompilerState != nullptr;
}
BOOL CmpLoadTables(HINSTANCE) { return TRUE; }
void CmpPrepareBuffers() {
  CmpAllocParserStacks();
  CmpAllocCompileBuffer();
  CmpAllocTokenBuffer();
}
void CmpFreeBuffers() {
  CmpFreeParserStacks();
  CmpFreeCompileBuffer();
  CmpFreeTokenBuffer();
}
void CmpFreeState() {
  MemFarFree(CompilerState);
  CompilerState = nullptr;
}
