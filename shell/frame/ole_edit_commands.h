// The Edit menu's object commands: Paste Link, Paste Special, Paste From,
// Links, Insert Object and the verbs of the marked item's object. The
// window layer does the work on the current outline's marked item.
#pragma once

#include "platform/kernel/wintypes.h"
#include "platform/user/user.h"

// The outline's verb commands: 824 stands in the menu for the verbs, which
// run from 825 on (at most 10).
constexpr UINT kObjectVerbItem = 824;
constexpr UINT kObjectVerbFirst = 825;
constexpr UINT kObjectVerbCount = 10;

BOOL OedCanPasteLink(HWND hwnd);
BOOL OedCanPasteSpecial(HWND hwnd);
// TRUE when the current outline's marked item can take an object.
BOOL OedCanHoldObject();

void OedPasteLink(HWND hwnd);
void OedPasteSpecial(HWND hwnd);
void OedPasteFrom(HWND hwnd);
void OedInsertObject(HWND hwnd);
void OedLinkProperties(HWND hwnd);
void OedObjectVerb(HWND hwnd, UINT id);

// Runs an object command; FALSE when `id` is none of them.
BOOL OedOleCommand(HWND hwnd, UINT id);
// Enables the object entries of an Edit popup and fills in the verbs of
// the marked item's object at the verb item's place.
void OedOleMenuEnable(HWND hwnd, HMENU popup, BOOL on);
