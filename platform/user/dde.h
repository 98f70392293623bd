// DDE between windows of the program: the messages with their Windows 3.x
// lParam packing (two 16-bit values, MAKELPARAM(low, high)), global atoms
// for names (platform/kernel/atoms.h), and the shared blocks that carry
// options, data and commands.
//
//   message          wParam   lParam low         lParam high
//   WM_DDE_INITIATE  client   application atom   topic atom     (sent, often to HWND_BROADCAST)
//   WM_DDE_ACK       sender   status word        item atom, or the command block after WM_DDE_EXECUTE
//   WM_DDE_ADVISE    client   options block      item atom
//   WM_DDE_UNADVISE  client   format             item atom
//   WM_DDE_DATA      server   data block         item atom
//   WM_DDE_REQUEST   client   format             item atom
//   WM_DDE_POKE      client   data block         item atom
//   WM_DDE_EXECUTE   client   0                  command block (zero-terminated text)
//   WM_DDE_TERMINATE sender   0                  0
//
// All but WM_DDE_INITIATE and the answering WM_DDE_ACK are posted.
#pragma once

#include "platform/user/user.h"

#include <cstddef>
#include <string>

#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)

// WM_DDE_ACK status word
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FAPPSTATUS 0x00FF

// Flags word of the options, data and poke blocks
#define DDE_FDEFERUPD 0x4000
#define DDE_FACKREQ 0x8000
#define DDE_FRELEASE 0x2000
#define DDE_FREQUESTED 0x1000

namespace tarn::user {

// An options, data or poke block: the flags word, the format word, then
// the value (none for options). A moveable shared block; 0 on failure.
HGLOBAL dde_make_block(WORD flags, WORD format, const void* value, size_t size);
// Reads such a block; `value` (when given) gets the bytes after the two
// words. False for a bad or short block.
bool dde_read_block(HGLOBAL block, WORD& flags, WORD& format, std::string* value);

}  // namespace tarn::user
