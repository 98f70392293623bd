// What the shell and the layers above need of the compiler: compiling the
// application, discarding compiled code, identifier checks, class names and
// where a class's data lies (the type maps and the clearing of compiled
// records are the model's).
#pragma once

#include "model/class_type_maps.h"
#include "model/compiled_attrs.h"
#include "model/item.h"


BOOL CmpCompileApplication(WORD* work);
// Why the last CmpCompileApplication failed, in words for a build started
// from the command line.
LPCSTR CmpLastFailure();
void CmpDiscardCompiled();
void CmpBeginItem(HITEM item);
void CmpEndCompile();
// Copies the first word of the text (at most 64 characters, ended by a
// blank, a tab, "!" or "[") into the buffer; TRUE when it is an identifier
// of at most 32 characters.
BOOL CmpIsValidIdentifier(LPCSTR text, LPSTR buffer, int size);
// Stores the name (empty when null) as the TEXT of the item's ClassName.
BOOL CmpSetItemName(HITEM item, LPCSTR name);

LPCSTR CmpClassDefName(HITEM item);
HITEM CmpClassNamedBy(HITEM item);
// TRUE when base is the class or one of its bases, by base class names,
// at most 20 levels deep.
BOOL CmpClassDerivesFrom(HITEM cls, HITEM base);
HITEM CmpGetClassNameText(HITEM item, BOOL byName);
// Where item's class (the item itself when it is a class) lies in outer's
// data: along outer's bases for a class, within the object's class and
// at the object's own offset for an object; FALSE when outer does not
// hold it.
BOOL CmpWindowOffsetIn(HITEM item, HITEM outer, WORD* offset, BOOL byName);
// fn(class, value, data) for each real child of Application / Global
// Declarations / Class Definitions; FALSE as soon as fn answers FALSE.
typedef BOOL (*CmpClassFn)(HITEM cls, LPARAM value, LPVOID data);
BOOL CmpForEachClass(CmpClassFn fn, LPARAM value, LPVOID data);
struct ClsInstVarWalk;
BOOL CmpInstVarClassStep(HITEM item, ClsInstVarWalk* walk);
BOOL CmpInstVarObjectStep(HITEM item, ClsInstVarWalk* walk);
int CmpFreeClassNameTable();

// Start-up and shut-down.
constexpr WORD kCompilerStateBytes = 1462;
extern LPBYTE CompilerState;
BOOL CmpInitTables();
BOOL CmpLoadTables(HINSTANCE previousInstance);
void CmpPrepareBuffers();
void CmpFreeBuffers();
void CmpFreeState();
// The item being compiled, 0 when none.
extern HITEM cmpCurrentItem;
