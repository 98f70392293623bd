// The outline built-ins: an application acting as a tool on outlines. An
// "outline" argument is an index of the table of open outlines (0: none);
// every item operation runs with that outline current and restores the
// previous current outline. Null outlines or items answer 0 or FALSE.
#pragma once

#include "model/item.h"
#include "model/string_handles.h"
#include "platform/user/user.h"

// Loading and information.
LONG TevOutlineLoad(LPCSTR fileName);                                  // 271
// The index must name an open outline whose flag bit 1 is set in the outline table, and neither
// the application's own outline nor the current one; otherwise nothing is freed and the answer is
// FALSE.
BOOL TevOutlineUnload(LONG outline);                                   // 272
// Any out pointer may be null, and on FALSE none is written. TRUE says only that the file could be
// examined: recognised has to be read as well, which is the test TevOutlineLoad makes before it
// reads a file.
BOOL TevOutlineInfo(LPCSTR fileName, LONG* recognised, LONG* headerFound, LONG* runOnly, LONG* textPreamble,
                    LONG* currentVersion, LONG* version);              // 608
BOOL TevOutlineSave(LONG outline, LPCSTR fileName);                    // 282
BOOL TevOutlineSaveAsText(LONG outline, LPCSTR fileName, LONG flag);   // 609
LONG TevOutlineCurrent();                                              // 327

// Navigation and reading.
LONG TevOutlineTop(LONG outline, LONG item);                           // 273
LONG TevOutlineParent(LONG outline, LONG item);                        // 274
LONG TevOutlineItemType(LONG outline, LONG item);                      // 275
// Goes on in line order from the item, passing over lines for which ItemIsFlag02 holds; 0 when no
// line is left.
LONG TevOutlineNextLine(LONG outline, LONG item);                      // 276
LONG TevOutlineItemLevel(LONG outline, LONG item);                     // 278
LONG TevOutlinePreviousSibling(LONG outline, LONG item);               // 330
LONG TevOutlineChildOfType(LONG outline, LONG item, LONG type, LONG recurse);  // 331
LONG TevOutlineFirstChild(LONG outline, LONG item);                    // 366
LONG TevOutlineLastChild(LONG outline, LONG item);                     // 367
LONG TevOutlineNextSibling(LONG outline, LONG item);                   // 368
// With start given, the search begins at the sibling after it and parent is not looked at; with
// start 0 it begins at the first child of parent. Passing each answer back as start therefore
// visits the matches one by one.
LONG TevOutlineNextLikeItem(LONG outline, LONG parent, LONG start, LPCSTR text, LONG flagsOn,
                            LONG flagsOff);                            // 423
BOOL TevOutlineItemIsIncluded(LONG outline, LONG item);                // 427
BOOL TevOutlineIsClassChildRef(LONG outline, LONG item);               // 586
BOOL TevOutlineIsWindowItem(LONG outline, LONG item);                  // 498
HWND TevOutlineWindowOfItem(LONG outline, LONG item);                  // 496
// The item itself counts: a window item answers its own handle, another item that of its nearest
// window item ancestor, or 0 when it has none.
LONG TevOutlineWindowItemOfItem(LONG outline, LONG item);              // 504
LONG TevOutlineItemOfWindow(HWND window);                              // 494
LONG TevOutlineOutlineOfWindow(HWND window);                           // 495
// The kind has to lie in 1 to 255. The value is written only on TRUE, so a caller can put a
// default there beforehand.
BOOL TevOutlineGetDTData(LONG outline, LONG item, LONG kind, LONG* value);  // 521
BOOL TevOutlineSetDTData(LONG outline, LONG item, LONG kind, LONG value);   // 563
// Stores the field numbers of the item's type from element 0 on and answers how many were stored,
// which is fewer than the type has when the array refuses an element.
LONG TevOutlineGetAttributes(LONG outline, LONG item, LONG numberArray);    // 582

// Texts of items and item types.
BOOL TevOutlineItemText(LONG outline, LONG item, BOOL placeholder, HSTRING* text);             // 277
BOOL TevOutlineItemTypeText(LONG outline, LONG item, LONG kind, LONG placeholder, HSTRING* text);  // 505
HSTRING TevOutlineItemTextX(LONG outline, LONG item, BOOL placeholder);                        // 477
BOOL TevOutlineItemTitle(LONG type, HSTRING* text);                                            // 279
HSTRING TevOutlineItemTitleX(LONG type);                                                       // 478

// Changing outlines.
LONG TevOutlineInsertItem(LONG outline, LONG parent, LONG after, LONG type);                   // 280
// Null text is stored as empty text. This call changes the item's main value;
// TevOutlineSetTypeData reaches others through kind, where 0 means the main value again.
BOOL TevOutlineSetData(LONG outline, LONG item, LPCSTR text, LONG flag);                       // 425
BOOL TevOutlineSetTypeData(LONG outline, LONG item, LONG kind, LPCSTR text, LONG flag);        // 506
BOOL TevOutlineDeleteItem(LONG outline, LONG item);                                            // 426
// The parent and after items belong to the destination, and after is 0 or a child of parent. The
// answer is the copy's handle in the destination, or 0 when nothing was copied.
LONG TevOutlineCopyItem(LONG source, LONG item, LONG destination, LONG parent, LONG after, LONG option1,
                        LONG option2);                                                         // 581
LONG TevOutlineCreateItem(LONG outline, LONG item);                                            // 507
BOOL TevOutlineItemChangeUpdate(LONG outline, LONG item, LONG kind);                           // 503
BOOL TevOutlineSetItemClassObject(LONG outline, LONG item, LPCSTR className);                  // 564
// An exception to the rule for null items: item 0 has the include files of the whole outline
// checked, and answers TRUE when the outline is open.
BOOL TevOutlineRefreshInclude(LONG outline, LONG item);                                        // 603

// Breakpoints, item flags, marks and selection.
BOOL TevOutlineIsBreak(LONG outline, LONG item);                       // 326
BOOL TevOutlineSetBreak(LONG outline, LONG item, LONG set);            // 329
LONG TevOutlineGetItemFlags(LONG outline, LONG item);                  // 421
// Only the values 1 and 2 in flags count. Flags 3 with set nonzero turns both on; flags 1 with set
// 0 clears the first and leaves the second alone.
BOOL TevOutlineSetItemFlags(LONG outline, LONG item, LONG flags, LONG set);  // 422
BOOL TevOutlineIsItemMarked(LONG outline, LONG item);                  // 499
// The item argument is ignored; the search begins with the outline's root, which may itself be the
// answer.
LONG TevOutlineFirstMarked(LONG outline, LONG item);                   // 508
LONG TevOutlineNextMarked(LONG outline, LONG item);                    // 509
BOOL TevOutlineChangeSelect(LONG outline, LONG item, BOOL exclusive, BOOL select, BOOL designWindows);  // 500

// Design windows and the designer.
HWND TevOutlineCreateDesignWindow(LONG outline, LONG item, HWND parent, HWND notify);  // 479
BOOL TevOutlineSetFormFlags(HWND form, LONG flags, LONG set);          // 480
BOOL TevOutlineGetFormFlags(HWND form, LONG flags);                    // 481
// The window argument is ignored in the four draw tool calls: the tool and its lock are single
// settings, not one per window.
BOOL TevOutlineSetDrawTool(HWND window, LONG type);                    // 482
LONG TevOutlineGetDrawTool(HWND window);                               // 483
BOOL TevOutlineCanAlignWindows(HWND form, LONG mode);                  // 484
BOOL TevOutlineAlignWindows(HWND form, LONG mode);                     // 485
BOOL TevOutlineCanMoveToFront(LONG outline);                           // 486
BOOL TevOutlineCanMoveToBack(LONG outline);                            // 487
BOOL TevOutlineMoveToFront(LONG outline);                              // 488
BOOL TevOutlineMoveToBack(LONG outline);                               // 489
HWND TevOutlineOrderTabs(HWND form, LPCSTR caption);                   // 490
BOOL TevOutlineDontCustomizeType(HWND window, LONG item, LONG type);   // 491
BOOL TevOutlineSetCustomCmd(HWND window, LONG n, LPCSTR text);         // 492
BOOL TevOutlineClearCustomCmds(HWND window);                           // 493
BOOL TevOutlineLockDrawTool(HWND window, LONG lock);                   // 497
BOOL TevOutlineIsDrawToolLocked(HWND window);                          // 501
BOOL TevOutlineCustomizeItem(LONG outline, LONG item, HWND window);    // 502

// Resources, other applications, the frame's private commands.
HITEM TevResId(LPCSTR name);                                           // 585
// FALSE also for a resource whose data is empty, so TRUE means at least one byte was handed over.
BOOL TevResLoad(HITEM resource, HSTRING* data);                        // 225
// TevAppFind (226) is declared in builtins/tev.h.
BOOL TevLoadAppAndWait(LPCSTR commandLine, LONG show, LONG* exitCode); // 537
BOOL TevWinDebugBreak();                                               // 340
LONG LibFrameQuery890(HWND window);                                    // 222
BOOL LibFrameCommand891(HWND window, LONG value);                      // 223

// Installs the engine's reports to the notify windows of design windows
// made by TevOutlineCreateDesignWindow (start-up).
void LibInstallOutlineNotify();

// The window items of a freshly loaded outline lose their stored window
// handles, recursively through contents sections.
void LibClearItemWindows(HITEM item);
