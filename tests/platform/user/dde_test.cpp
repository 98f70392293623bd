// A DDE conversation between two windows of the program: initiate by
// broadcast, request, data, execute, terminate, with atoms and blocks.
#include "platform/user/dde.h"

#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "user_fixture.h"

#include <algorithm>
#include <cstring>

using namespace tarn::user;

namespace {

// The buffer starts as an empty string, so a lookup that writes nothing yields "" and the
// comparison with a name simply fails.
std::string atom_name(ATOM a) {
  char buf[64] = "";
  GlobalGetAtomName(a, buf, sizeof buf);
  return buf;
}

}  // namespace

TEST_F(UserTest, DdeConversationBetweenWindows) {
  HWND server = top(), client = top(40, 40), bystander = top(80, 80);
  std::string got_data, got_command;
  int acks = 0, terminated = 0;

  set_handler(server, [&](HWND self, UINT m, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
    // Only messages in the DDE range are claimed; all others are left to the window's usual
    // handling.
    handled = m >= WM_DDE_FIRST && m <= WM_DDE_LAST;
    DWORD l = static_cast<DWORD>(lp);
    HWND from = static_cast<HWND>(wp);
    switch (m) {
      case WM_DDE_INITIATE:
        // The answer is sent rather than posted, so the client's partner is set before the
        // broadcast returns. It carries a newly added reference to each atom, and the client
        // deletes both.
        if (from != self && atom_name(LOWORD(l)) == "Tarn" && atom_name(HIWORD(l)) == "System")
          SendMessage(from, WM_DDE_ACK, self, MAKELPARAM(GlobalAddAtom("Tarn"), GlobalAddAtom("System")));
        break;
      case WM_DDE_REQUEST: {
        EXPECT_EQ(LOWORD(l), static_cast<WORD>(CF_TEXT));
        ATOM item = HIWORD(l);
        const char text[] = "42\r\n";
        // sizeof text counts the final zero, so 5 bytes go into the block. DDE_FRELEASE leaves
        // freeing it to the receiver, and the item atom travels on in the reply instead of being
        // deleted here.
        HGLOBAL data = dde_make_block(DDE_FRELEASE | DDE_FREQUESTED, CF_TEXT, text, sizeof text);
        EXPECT_TRUE(PostMessage(from, WM_DDE_DATA, self, MAKELPARAM(data, item)));
        break;
      }
      case WM_DDE_EXECUTE: {
        HGLOBAL cmd = HIWORD(l);
        // The text is copied into the string before the unlock. The block itself still belongs to
        // the client and goes back in the acknowledgement's high word.
        got_command = static_cast<const char*>(GlobalLock(cmd));
        GlobalUnlock(cmd);
        PostMessage(from, WM_DDE_ACK, self, MAKELPARAM(DDE_FACK, cmd));
        break;
      }
      case WM_DDE_TERMINATE:
        ++terminated;
        PostMessage(from, WM_DDE_TERMINATE, self, 0);
        break;
    }
    return 0;
  });
  HWND partner = 0;
  set_handler(client, [&](HWND, UINT m, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
    handled = m >= WM_DDE_FIRST && m <= WM_DDE_LAST;
    DWORD l = static_cast<DWORD>(lp);
    if (m == WM_DDE_ACK) {
      ++acks;
      // WM_DDE_ACK arrives in two layouts. The first answers the initiate and holds two atoms;
      // once partner is set, the low word is a status and the high word the command block.
      if (!partner) {
        partner = static_cast<HWND>(wp);
        GlobalDeleteAtom(LOWORD(l));
        GlobalDeleteAtom(HIWORD(l));
      } else if (LOWORD(l) & DDE_FACK) {
        GlobalFree(HIWORD(l));  // the command block comes back to be freed
      }
    } else if (m == WM_DDE_DATA) {
      WORD flags = 0, format = 0;
      std::string value;
      HGLOBAL data = LOWORD(l);
      EXPECT_TRUE(dde_read_block(data, flags, format, &value));
      EXPECT_EQ(format, static_cast<WORD>(CF_TEXT));
      EXPECT_TRUE(flags & DDE_FREQUESTED);
      got_data = value.c_str();
      EXPECT_EQ(atom_name(HIWORD(l)), "Answer");
      // The flags were copied out of the block by dde_read_block, so they can still be tested as
      // the block is given up.
      if (flags & DDE_FRELEASE) GlobalFree(data);
      GlobalDeleteAtom(HIWORD(l));
    }
    return 0;
  });

  ATOM app = GlobalAddAtom("Tarn"), topic = GlobalAddAtom("System");
  clear_recorded();
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, MAKELPARAM(app, topic));
  // The broadcast was sent, so its receivers are done with these atoms by now, and the server's
  // answer used references of its own.
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  ASSERT_EQ(partner, server);
  auto bystander_got = recorded_messages(bystander);
  EXPECT_EQ(std::count(bystander_got.begin(), bystander_got.end(), static_cast<UINT>(WM_DDE_INITIATE)), 1);

  ATOM item = GlobalAddAtom("Answer");
  ASSERT_TRUE(PostMessage(server, WM_DDE_REQUEST, client, MAKELPARAM(CF_TEXT, item)));
  const char command[] = "[Open(\"x\")]";
  HGLOBAL cmd = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof command);
  memcpy(GlobalLock(cmd), command, sizeof command);
  GlobalUnlock(cmd);
  // Posting only queues the handle, so the block must not be freed here; the client frees it when
  // the server's acknowledgement returns.
  ASSERT_TRUE(PostMessage(server, WM_DDE_EXECUTE, client, MAKELPARAM(0, cmd)));
  ASSERT_TRUE(PostMessage(server, WM_DDE_TERMINATE, client, 0));
  pump_until_idle();

  EXPECT_EQ(got_data, "42\r\n");
  EXPECT_EQ(got_command, command);
  // One acknowledgement is for the initiate and one for the execute. Only the server counts
  // WM_DDE_TERMINATE, so its reply to the client does not raise the other total.
  EXPECT_EQ(acks, 2);
  EXPECT_EQ(terminated, 1);
  EXPECT_EQ(GlobalFindAtom("Answer"), 0);  // every atom was given back
  EXPECT_EQ(GlobalFindAtom("Tarn"), 0);
  EXPECT_EQ(GlobalFlags(cmd), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST_F(UserTest, DdeBlocks) {
  HGLOBAL opts = dde_make_block(DDE_FACKREQ | DDE_FDEFERUPD, CF_TEXT, nullptr, 0);
  WORD flags = 0, format = 0;
  // A value that is not empty beforehand shows that reading a block without data clears the
  // string.
  std::string value = "old";
  ASSERT_TRUE(dde_read_block(opts, flags, format, &value));
  EXPECT_EQ(flags, DDE_FACKREQ | DDE_FDEFERUPD);
  EXPECT_EQ(format, static_cast<WORD>(CF_TEXT));
  EXPECT_EQ(value, "");
  // Without data the block is just two WORDs, flags and format: 2 + 2 = 4 bytes. The 2-byte block
  // below is too short for that and must be refused.
  EXPECT_EQ(GlobalSize(opts), 4u);
  GlobalFree(opts);
  EXPECT_FALSE(dde_read_block(0, flags, format, nullptr));
  HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE, 2);
  EXPECT_FALSE(dde_read_block(tiny, flags, format, nullptr));
  GlobalFree(tiny);
  // A length of 5 with no data pointer is a contradiction, answered with a zero handle.
  EXPECT_EQ(dde_make_block(0, 1, nullptr, 5), 0);
}
