/*
 * Runs DDE conversations between windows of one program, without a second process. Servers and
 * clients are recording windows whose procedure hands DDE messages to LibDdeWndProc, so a call
 * such as TevDDEStartSession or TevDDERequest travels through the message queue and back. Waiting
 * is simulated: the idle hook moves the clock, so time-outs pass without real delay and can be
 * counted. The first tests cover the data blocks, atoms and message parameters that the
 * conversations are built from.
 */
#include "builtins_fixture.h"

#include "builtins/dde_builtins.h"
#include "builtins/dde_state.h"
#include "builtins/str_result.h"
#include "model/catch_frame.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/dde.h"

#include <cstring>

namespace {

// Windows that take part in conversations as the run-time windows do.
LRESULT CALLBACK DdeWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_DDE_FIRST && m <= WM_DDE_LAST) {
    // The answer starts at 0, so a message for which LibDdeWndProc stores nothing answers 0; its
    // return value is not needed here.
    LRESULT r = 0;
    LibDdeWndProc(&r, h, m, w, l);
    return r;
  }
  return DefWindowProc(h, m, w, l);
}

class DdeTest : public BuiltinsTest {
 protected:
  void SetUp() override {
    BuiltinsTest::SetUp();
    LibDdeReset();
    // Each wait sees time pass, so that a time-out ends it.
    tarn::user::set_idle_hook([this] {
      // One count stands for 1000 ms of simulated time, which lets a test work out how long a call
      // waited.
      ++waits;
      tarn::AdvanceClock(1000);
      return true;
    });
  }
  void TearDown() override {
    LibDdeReset();
    BuiltinsTest::TearDown();
  }
  // The window's title doubles as the place where received data arrives, so tests read it back
  // with Text.
  static HWND party(const char* title) {
    HWND h = top(title);
    // Replaces the recording class's procedure for this window; without it the DDE messages would
    // not reach LibDdeWndProc.
    SetWindowProc(h, DdeWindowProc);
    return h;
  }
  static std::string Text(HWND h) {
    char buffer[64] = {};
    GetWindowText(h, buffer, sizeof buffer);
    return buffer;
  }
  // Copies the text before releasing the string, then clears the caller's handle so the variable
  // can serve as an output again.
  static std::string Take(HSTRING& s) {
    std::string t = LibStrBytes(s);
    HstrRelease(s);
    s = 0;
    return t;
  }
  int waits = 0;
};

TEST_F(DdeTest, BlocksCarryTheirWordsAndText) {
  LONG h = TevDDEAlloc();
  ASSERT_NE(h, 0);
  LONG flags = 0;
  HSTRING s = 0;
  EXPECT_TRUE(TevDDESetOptions(h, DDE_FDEFERUPD, 1));
  EXPECT_TRUE(TevDDEExtractOptions(h, &flags, &s));
  EXPECT_EQ(flags, DDE_FDEFERUPD);
  // The format number comes back as decimal text, not as a number.
  EXPECT_EQ(Take(s), "1");

  EXPECT_TRUE(TevDDESetDataText(h, DDE_FRELEASE, "hello"));
  // The five letters need six bytes with the terminating zero, so 5 fails and 6 succeeds.
  EXPECT_FALSE(TevDDEExtractDataText(h, &flags, &s, 5)) << "no room for the zero";
  EXPECT_TRUE(TevDDEExtractDataText(h, &flags, &s, 6));
  EXPECT_EQ(flags, DDE_FRELEASE);
  EXPECT_EQ(Take(s), "hello");
  // Changes the block's format from CF_TEXT, which is 1, to 2; the extraction then refuses
  // although 100 leaves ample room.
  EXPECT_TRUE(TevDDESetOptions(h, 0, 2));
  EXPECT_FALSE(TevDDEExtractDataText(h, &flags, &s, 100)) << "only text is taken";

  EXPECT_TRUE(TevDDESetCmd(h, "[run]"));
  EXPECT_FALSE(TevDDEExtractCmd(h, &s, 5));
  EXPECT_TRUE(TevDDEExtractCmd(h, &s, 6));
  EXPECT_EQ(Take(s), "[run]");

  // The execute message's parameter addresses the command in its block.
  LONG address = static_cast<LONG>(MAKELONG(1, h));
  // The low word of the address is an offset and the high word the block, so offset 1 skips the
  // bracket and "[run]" reads as "run]".
  HSTRING cmd = TevDDEGetExecuteString(address);
  EXPECT_EQ(Take(cmd), "run]");
  EXPECT_FALSE(TevDDEFree(h)) << "the answer of the free: 0 once freed";
  EXPECT_FALSE(TevDDEExtractCmd(h, &s, 100)) << "a freed block";
  cmd = TevDDEGetExecuteString(address);
  EXPECT_EQ(cmd, 0);
}

TEST_F(DdeTest, AtomsAndMessageParameters) {
  LONG atom = TevDDEAddAtom("Topic");
  EXPECT_EQ(TevDDEFindAtom("Topic"), atom);
  HSTRING s = 0;
  // A maximum of 3 leaves room for two letters and the zero, and the answer counts the letters
  // alone.
  EXPECT_EQ(TevDDEGetAtomName(atom, &s, 3), 2) << "the maximum counts the zero";
  EXPECT_EQ(Take(s), "To");
  EXPECT_FALSE(TevDDEDeleteAtom(atom)) << "the answer of the delete: 0 once deleted";
  EXPECT_EQ(TevDDEFindAtom("Topic"), 0);
  HWND w = 0;
  LONG low = 0, high = 0;
  // The first parameter is the partner's window; the second splits into low word 7 and high word
  // 9.
  EXPECT_TRUE(TevDDEExtract(0x1234, MAKELONG(7, 9), &w, &low, &high));
  EXPECT_EQ(w, static_cast<HWND>(0x1234));
  EXPECT_EQ(low, 7);
  EXPECT_EQ(high, 9);
}

TEST_F(DdeTest, ServerRecordsAreLimitedAndStoppedPerWindow) {
  HWND server = party("server");
  EXPECT_FALSE(TevDDEStopServer(server)) << "serves nothing";
  // The refused start must not use up a record, or the ten starts below could not all succeed.
  EXPECT_FALSE(TevDDEStartServer(server, std::string(40, 'a').c_str(), "t", "i")) << "name too long";
  // Identical starts are not merged: each takes a record of its own until the ten are gone.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  EXPECT_FALSE(TevDDEStartServer(server, "app", "topic", "item")) << "all ten in use";
  EXPECT_TRUE(TevDDEStopServer(server));
  EXPECT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
}

TEST_F(DdeTest, AnAdvisedClientGetsTheServersDataWithoutItsLineEnd) {
  HWND server = party("server");
  HWND client = party("client");
  HWND form = party("form");
  ASSERT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  HSTRING s = 0;
  EXPECT_FALSE(TevDDERequest(form, "app", "topic", "item", 1000, &s)) << "the server's actions do not answer";
  EXPECT_FALSE(TevDDEStartSession(client, "app", "other", "item", 1000)) << "no server for the topic";
  ASSERT_TRUE(TevDDEStartSession(client, "app", "topic", "item", 1000));
  // The record is tested for null before its advising flag is read, so a missing conversation
  // fails the assertion instead of crashing.
  ASSERT_TRUE(LibDdeFindRecord(server, client) && LibDdeFindRecord(server, client)->advising);

  // Client 0 names no particular partner and still reaches the advised client; a window given
  // there must be a partner of this server.
  EXPECT_TRUE(TevDDESendToClient(server, "abc", 0, 1000));
  EXPECT_EQ(Text(client), "abc");
  EXPECT_TRUE(TevDDESendToClient(server, "x", client, 1000));
  EXPECT_EQ(Text(client), "x");
  EXPECT_FALSE(TevDDESendToClient(server, "x", server, 1000)) << "not a partner";

  EXPECT_TRUE(TevDDEStopSession(client));
  EXPECT_FALSE(TevDDEStopSession(client));
  // The end of the session reaches the server as a message, so the queue must be run before the
  // server's record is looked at.
  tarn::user::pump_until_idle();
  EXPECT_EQ(libDdeServers[0].client, 0) << "the unadvise ends the record's conversation";
  EXPECT_FALSE(TevDDESendToClient(server, "y", 0, 1000));
  EXPECT_EQ(Text(client), "x");
}

TEST_F(DdeTest, ARequestForAnItemNotOfferedWaitsOutItsTimeOut) {
  HWND server = party("server");
  HWND client = party("client");
  ASSERT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  HSTRING s = 0;
  // Creating the windows pumps the queue and may already have run the idle hook, so the count
  // starts afresh.
  waits = 0;
  EXPECT_FALSE(TevDDERequest(client, "app", "topic", "other", 100000, &s));
  // The 100000 ms asked for are capped: 65 waits reach 65000 ms, and the 66th passes 65535.
  EXPECT_EQ(waits, 66) << "at most 65535 ms";
  EXPECT_EQ(LibDdeFindSession(client), nullptr) << "the request ends its conversation";
}

TEST_F(DdeTest, AnExecuteIsAnsweredAndEndsItsConversation) {
  HWND server = party("server");
  HWND client = party("client");
  ASSERT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  waits = 0;
  EXPECT_TRUE(TevDDESendExecute(client, "app", "topic", "", 100000, "[run]"));
  // If the answer were lost, the wait would run to its time-out and the count would be far above
  // 2.
  EXPECT_LT(waits, 2) << "the server's answer ends the wait";
  EXPECT_EQ(LibDdeFindSession(client), nullptr);
  EXPECT_FALSE(TevDDESendExecute(client, "app", "none", "", 1000, "[run]")) << "nobody serves the topic";
}

TEST_F(DdeTest, OnlyThisProgramsWindowsAreAnswered) {
  HWND server = party("server");
  ASSERT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  // The foreign instance handle is what sets this window apart; the atoms sent below match the
  // server's topic.
  HWND stranger = CreateWindow("Rec", "x", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0x5A5A, nullptr);
  ASSERT_TRUE(stranger);
  ATOM a = GlobalAddAtom("app"), t = GlobalAddAtom("topic");
  // Starts at 1 so that the 0 expected below proves the procedure stored an answer.
  LRESULT r = 1;
  EXPECT_FALSE(LibDdeWndProc(&r, server, WM_DDE_INITIATE, stranger, MAKELPARAM(a, t)));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(libDdeServers[0].client, 0);
  GlobalDeleteAtom(a);
  GlobalDeleteAtom(t);
}

TEST_F(DdeTest, AStopDuringAWaitUnwindsThroughTheNearestFrame) {
  HWND server = party("server");
  HWND client = party("client");
  ASSERT_TRUE(TevDDEStartServer(server, "app", "topic", "item"));
  // Takes the place of the fixture's hook and leaves the clock alone, so the stop flag and not the
  // time-out must end the wait.
  tarn::user::set_idle_hook([] {
    LibSetStopFlag();
    return false;
  });
  bool after = false;
  HSTRING s = 0;
  int code = RunGuarded([&] {
    TevDDERequest(client, "app", "topic", "other", 5000, &s);
    after = true;
  });
  // RunGuarded answers -1 for the unwinding, and the line after the request must never have run.
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(after);
}

}  // namespace
