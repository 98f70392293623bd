// WinHelp without a help viewer: each request is recorded, and one that
// would show help tells the user that no help viewer is available. The
// caller is never failed.
#pragma once

#include "platform/user/user.h"

#include <string>
#include <vector>

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOSITION 0x0203

// data: the context number, or for the key and command requests a pointer
// to the text, for HELP_MULTIKEY to the record (a size word, the key table
// letter, the phrase).
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, LPARAM data);
// Whether a help viewer shows the pages: never here, so the commands that
// would only open one are greyed.
BOOL WinHelpViewerAvailable();

namespace tarn::user {

struct HelpRequest {
  HWND hwnd = 0;
  std::string file;
  UINT command = 0;
  DWORD context = 0;  // HELP_CONTEXT, HELP_CONTEXTPOPUP, HELP_SETINDEX
  char key_table = 0; // HELP_MULTIKEY
  std::string key;    // HELP_KEY, HELP_PARTIALKEY, HELP_COMMAND, HELP_MULTIKEY
};

// The requests so far, oldest first (the last 100).
const std::vector<HelpRequest>& help_requests();
void clear_help_requests();

}  // namespace tarn::user
