// Accelerator tables: loading, matching keys and characters with their
// modifiers, and what the command becomes.
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"
#include "menu_fixture.h"

#include <cstring>

using namespace tarn::user;

namespace {

struct Entry {
  BYTE flags;
  WORD key, cmd;
};

HACCEL table_in_memory(const std::vector<Entry>& entries) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(entries.size() * 5));
  BYTE* p = static_cast<BYTE*>(GlobalLock(h));
  for (size_t i = 0; i < entries.size(); ++i) {
    p[i * 5] = static_cast<BYTE>(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
    tarn::put16(p + i * 5 + 1, entries[i].key);
    tarn::put16(p + i * 5 + 3, entries[i].cmd);
  }
  GlobalUnlock(h);
  return h;
}

// Reads the queue like a program's loop that translates accelerators first.
void run_loop(HWND hwnd, HACCEL acc) {
  MSG m;
  for (int i = 0; i < 1000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    if (TranslateAccelerator(hwnd, acc, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void press(std::initializer_list<UINT> mods, UINT vk) {
  for (UINT m : mods) inject_key_down(m);
  inject_key(vk);
  for (auto it = std::rbegin(mods); it != std::rend(mods); ++it) inject_key_up(*it);
}

}  // namespace

TEST_F(MenuTest, KeysAndCharactersWithModifiers) {
  HWND h = top();
  HACCEL acc = table_in_memory({
      {FVIRTKEY, VK_F5, 10},
      {FVIRTKEY | FCONTROL, VK_F5, 11},
      {FVIRTKEY | FSHIFT | FCONTROL, 'A', 12},
      {FVIRTKEY | FALT, VK_BACK, 13},
      {FVIRTKEY | FSHIFT, VK_DELETE, 14},
      {0, 15, 15},   // Ctrl+O as its character
      {0, 'a', 16},  // the character a
  });
  struct Case {
    std::vector<UINT> mods;
    UINT vk;
    std::vector<UINT> want;
  } cases[] = {
      {{}, VK_F5, {10}},
      {{VK_CONTROL}, VK_F5, {11}},
      {{VK_SHIFT}, VK_F5, {}},  // Shift not in the entry: no match
      {{VK_SHIFT, VK_CONTROL}, 'A', {12}},
      {{VK_CONTROL}, 'A', {}},
      {{VK_MENU}, VK_BACK, {13}},
      {{}, VK_BACK, {}},
      {{VK_SHIFT}, VK_DELETE, {14}},
      {{VK_CONTROL}, 'O', {15}},
      {{}, 'A', {16}},
      {{VK_SHIFT}, 'A', {}},  // 'A' is another character
  };
  for (const Case& c : cases) {
    clear_recorded();
    for (UINT m : c.mods) inject_key_down(m);
    inject_key(c.vk);
    for (auto it = c.mods.rbegin(); it != c.mods.rend(); ++it) inject_key_up(*it);
    run_loop(h, acc);
    EXPECT_EQ(commands(h), c.want) << "vk " << c.vk << " with " << c.mods.size() << " modifiers";
  }
  GlobalFree(acc);
}

TEST_F(MenuTest, CommandFollowsTheMenuItem) {
  HWND h = top();
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "&New");
  AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Open");
  AppendMenu(bar, MF_POPUP, file, "&File");
  SetMenu(h, bar);
  HACCEL acc = table_in_memory({{FVIRTKEY, VK_F2, 101}, {FVIRTKEY, VK_F3, 102}, {FVIRTKEY, VK_F4, SC_CLOSE},
                                {FVIRTKEY, VK_F6, 555}});

  clear_recorded();
  press({}, VK_F2);
  run_loop(h, acc);
  EXPECT_EQ(commands(h), std::vector<UINT>{101});
  // The program could update the state first.
  auto s = recorded_messages(h);
  EXPECT_NE(std::find(s.begin(), s.end(), WM_INITMENU), s.end());
  EXPECT_NE(std::find(s.begin(), s.end(), WM_INITMENUPOPUP), s.end());
  for (const auto& r : recorded()) {
    if (r.msg == WM_COMMAND) {
      EXPECT_EQ(HIWORD(static_cast<DWORD>(r.lp)), 1);
    }
  }

  clear_recorded();
  press({}, VK_F3);  // grayed: eaten, no command
  run_loop(h, acc);
  EXPECT_TRUE(commands(h).empty());

  clear_recorded();
  press({}, VK_F6);  // in no menu: a plain command
  run_loop(h, acc);
  EXPECT_EQ(commands(h), std::vector<UINT>{555});

  // A command of the system menu is a system command, whether or not the
  // program ever asked for the menu. Closing is left to the handler here so
  // that the window stays.
  set_handler(h, [](HWND, UINT msg, WPARAM, LPARAM, bool& handled) {
    handled = msg == WM_SYSCOMMAND;
    return 0;
  });
  clear_recorded();
  press({}, VK_F4);
  run_loop(h, acc);
  EXPECT_EQ(commands(h, WM_SYSCOMMAND), std::vector<UINT>{SC_CLOSE});
  EXPECT_TRUE(commands(h).empty());
  GlobalFree(acc);
}

TEST_F(MenuTest, AcceleratorsFromResources) {
  // "^N", 101 / VK_F1, 102, VIRTKEY, SHIFT as the compiler lays them out.
  static const unsigned char bytes[] = {0x00, 14, 0, 101, 0, 0x80 | FVIRTKEY | FSHIFT, VK_F1, 0, 102, 0};
  static const tarn::ResourceEntry entries[] = {{nullptr, 9, "KEYS", 0, bytes, sizeof bytes}};
  tarn::RegisterResources("", entries, 1);
  HINSTANCE inst = tarn::ProgramInstance();
  HACCEL acc = LoadAccelerators(inst, "keys");
  ASSERT_NE(acc, 0);
  EXPECT_EQ(LoadAccelerators(inst, "nothing"), 0);
  HWND h = top();
  clear_recorded();
  press({VK_CONTROL}, 'N');
  press({VK_SHIFT}, VK_F1);
  press({}, VK_F1);
  run_loop(h, acc);
  EXPECT_EQ(commands(h), (std::vector<UINT>{101, 102}));
  GlobalFree(acc);
}

TEST_F(MenuTest, AcceleratorIgnoresOtherMessagesAndBadTables) {
  HWND h = top();
  HACCEL acc = table_in_memory({{FVIRTKEY, VK_F5, 10}});
  MSG up{h, WM_KEYUP, VK_F5, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(h, acc, &up), 0);
  MSG down{h, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(h, 0, &down), 0);
  EXPECT_EQ(TranslateAccelerator(0, acc, &down), 0);
  EXPECT_EQ(TranslateAccelerator(h, acc, &down), 1);
  GlobalFree(acc);
}
