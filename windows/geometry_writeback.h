// Positions and sizes of design windows written back into their items, in
// form units, so that what the developer moved or sized is what the
// application saves.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// What the write-back asks of the environment; the shell installs them.
// Without them: no windows are being restored, a hidden item shows no
// class, no outline update is pending, no design object is being made.
struct WndGeometryHooks {
  BOOL (*restoringWindows)();
  // The class's item that an item of the class editor's sample shows;
  // 0 for none.
  HITEM (*classItemOfSample)(HITEM item);
  void (*endDeferredUpdate)();
  BOOL (*creatingDesignObject)();
};
void WndSetGeometryHooks(const WndGeometryHooks* hooks);

// The window's current rectangle into its item; TRUE also when nothing is
// to be recorded (minimised, maximised, included, windows being restored).
BOOL WndStoreWindowGeometry(HWND window);
// A designer tool window's rectangle under the application's Design-time
// Settings, in the position item of the type given.
BOOL WndStoreToolWindowPos(HWND tool, WORD positionType);
BOOL WndStoreToolBarSize(HWND toolBar);
BOOL WndStoreRectIntoItem(HWND window, WORD outline, HITEM positionOwner, HITEM sizeOwner, WORD positionType);
// rect: the new rectangle in pixels (a line's two ends as left/top and
// right/bottom); reference: the window whose font measures it, 0 for the
// system values.
BOOL WndStoreRect(WORD outline, HITEM item, HITEM positionItem, HITEM sizeItem, HWND reference, BOOL formChild,
                  const RECT* rect);
// The item's stored rectangle in pixels (current outline): its place in
// `place` units, its size in `size` units; a line's ends as left/top and
// width/height to the other end.
struct WndItemPixels {
  int left, top, width, height;
  BOOL positionDefault, sizeDefault;
};
WndItemPixels WndItemRectPixels(HITEM item, POINT place, POINT size);
// One attribute: nothing when the pixels did not change; an inherited
// size the class marks as not editable is left alone.
BOOL WndStoreCoordinate(WORD outline, HITEM owner, WORD attrType, int newPixels, int axis, int oldPixels,
                        const POINT* charSize);
