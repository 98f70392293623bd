// What the test control library records of its editor's calls and what the
// test has it answer: one record in the library, found through its export
// "TestCtlState".
#pragma once

#include "platform/kernel/wintypes.h"

struct TestCtlRecord {
  // The editor's last call.
  int calls;
  HWND owner, window;
  char data[64];  // the control data it was given
  DWORD dataSize;
  DWORD style;    // the style it was given
  // Its answer and what it leaves: a style, new data (empty: none).
  int result;
  DWORD newStyle;
  char newData[64];
  // Calls of the library's start-up routine.
  int entries;
  // The control data that the last control created was handed in its
  // creation record, and how many were created.
  int creations;
  char created[64];
  DWORD createdSize;
};

typedef TestCtlRecord* (*TESTCTLSTATEPROC)();
#define TEST_CTL_STATE_EXPORT "TestCtlState"
// The answer of a Knob or Slider window to this message: the window runs
// the library's own procedure.
#define TEST_CTL_PING 0x0401
#define TEST_CTL_PONG 0x4B4E
