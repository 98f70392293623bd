// The edit state: working values of the model that several parts share,
// one zero-filled block for the process.
#pragma once

#include "platform/kernel/wintypes.h"

struct EditStateRecord {
  WORD conversionNesting;     // above 0 while an older file is converted
  WORD propertyApplied;       // a changed property reached a design window
  WORD openNesting;           // above 0 while application files are opened
  WORD conversionAgreed;      // during the current outermost open
  WORD conversionOwner;       // owner window of the conversion messages
  WORD autoConvert;           // the AutoConvert setting
  DWORD formatPoolCapacity;
  DWORD formatPoolUsed;
  FARADDR formatPoolBase;
  FARADDR formatPoolNext;
  SHORT formatPoolCount;      // pictures minus 1; -1 when empty
  WORD formatPoolBaseNumber;
  HGLOBAL formatPoolHandle;
  WORD resourceIdChanged;
  WORD resourceIdCount;
  WORD textModes[3];          // set around the text-to-data conversion
  char valueText[20];         // shared text area for formatted values
  char pictureText[65];       // display form of number pictures
};

// The edit state, or null before EditStateCreate.
extern EditStateRecord* EditState;
BOOL EditStateCreate();
void EditStateFree();
