// The Edit menu's operations on the window that has the focus, and plain
// text to and from the clipboard.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

BOOL TevEditCanCut();
BOOL TevEditCanPaste();
BOOL TevEditCanUndo();
BOOL TevEditClear();
BOOL TevEditCopy();
BOOL TevEditCut();
BOOL TevEditPaste();
BOOL TevEditUndo();
BOOL TevEditCanInsertObject();
BOOL TevEditInsertObject();
BOOL TevEditCanPasteLink();
BOOL TevEditPasteLink();
BOOL TevEditCanPasteFrom();
BOOL TevEditPasteFrom();
BOOL TevEditCanCopyTo();
BOOL TevEditCopyTo();
BOOL TevEditCanPasteSpecial();
BOOL TevEditPasteSpecial();

// The text as the clipboard's only content (CF_TEXT).
BOOL TevEditCopyString(LPCSTR text);
// The clipboard's text into the string; FALSE, the string unchanged, when
// it holds none.
BOOL TevEditPasteString(HSTRING* out);
