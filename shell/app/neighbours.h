// What the start-up calls in the shell's other libraries (preferences,
// editor utilities, display resources, outline views, item icons, the
// common dialogs), gathered in one table so that a test can make any of
// them fail; MaiNeighbours() is what the start-up calls through.
#pragma once

#include "platform/kernel/wintypes.h"
#include "shell/prefs/pref_keys.h"

struct MaiNeighbourServices {
  // Preferences: load the section; read an integer or text key by its id.
  BOOL (*prefsLoad)(LPCSTR section);
  int (*prefGetInt)(UINT keyId);
  void (*prefGetString)(UINT keyId, LPSTR out, int size);
  // Editor utilities.
  void (*setFrameTitle)();
  BOOL (*goToNamedItem)(LPCSTR name, SHORT type);
  // Display resources; each answers FALSE on failure.
  BOOL (*createBrushes)();
  void (*deleteBrushes)();
  BOOL (*createOutlineFonts)(BOOL recreate);
  BOOL (*createCustomFonts)();
  BOOL (*createEnhancementFonts)(BOOL recreate);
  BOOL (*drawBitmaps)(BOOL recreate);
  void (*freeDisplayResources)();
  // Item icons of the outline lines (made on first use) and the tool bar's
  // metrics (its pictures are loaded on first use).
  BOOL (*loadItemIcons)();
  BOOL (*toolBarChooseMetrics)();
  BOOL (*toolBarLoadSets)();
  // Outline views: restore the saved layout (or make the main view),
  // refresh them, destroy them all; update the frame at once.
  void (*restoreViews)();
  void (*refreshViews)();
  void (*destroyAllViews)();
  void (*updateFrameNow)();
  // The common Open dialog: the chosen path into `path`; TRUE when chosen.
  BOOL (*openFileDialog)(HWND owner, LPCSTR title, LPCSTR filter, LPCSTR cancelText, LPSTR path, int size);
};

MaiNeighbourServices& MaiNeighbours();
// The libraries' own entries, as at program start.
const MaiNeighbourServices& MaiNeighbourDefaults();
