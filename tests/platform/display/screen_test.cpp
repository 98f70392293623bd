/*
 * Exercises the display layer without a window system, using the headless back end. Input is
 * pushed into the screen's queue and read back through wait_event and next_event, while other
 * tests cover colour conversion, settings from the environment, PNG output and waking a blocked
 * wait. Each test that opens a screen closes it again before it ends.
 */
#include "platform/display/display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace tarn::display;

// A COLORREF keeps red in its low byte, so RGB(0x12, 0x34, 0x56) is 0x563412, while the pixel has
// red on top: 0x123456.
TEST(Screen, PixelsAreRgbAndColorrefRoundTrips) {
  EXPECT_EQ(pixel_from_colorref(RGB(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(colorref_from_pixel(0x123456), RGB(0x12, 0x34, 0x56));
}

TEST(Screen, HeadlessScreenHasConfiguredSizeAndTracksPointer) {
  Config cfg;
  cfg.width = 320;
  cfg.height = 200;
  cfg.backend = "headless";
  Screen& s = open_screen(cfg);
  EXPECT_STREQ(s.backend().name(), "headless");
  EXPECT_EQ(s.width(), 320);
  EXPECT_EQ(s.framebuffer().height(), 200);

  InputEvent down;
  down.kind = EventKind::ButtonDown;
  down.button = MouseButton::Left;
  down.x = 10;
  down.y = 20;
  InputEvent key;
  key.kind = EventKind::KeyDown;
  key.vk = 0x41;
  key.scan = 0x1E;
  s.input().push(down);
  s.input().push(key);
  // A timeout of 0 only polls: true while events are queued, false once both have been taken.
  EXPECT_TRUE(s.wait_event(0));
  InputEvent e;
  ASSERT_TRUE(s.next_event(e));
  EXPECT_EQ(e.kind, EventKind::ButtonDown);
  EXPECT_EQ(s.cursor_pos().x, 10);
  EXPECT_EQ(s.cursor_pos().y, 20);
  ASSERT_TRUE(s.next_event(e));
  EXPECT_EQ(e.vk, 0x41);
  EXPECT_FALSE(s.next_event(e));
  EXPECT_FALSE(s.wait_event(0));
  close_screen();
}

TEST(Screen, EnvironmentChoosesBackendAndSize) {
  setenv("TARN_DISPLAY", "headless", 1);
  setenv("TARN_SCREEN_SIZE", "800x600", 1);
  Config cfg = config_from_environment();
  EXPECT_EQ(cfg.backend, "headless");
  EXPECT_EQ(cfg.width, 800);
  EXPECT_EQ(cfg.height, 600);
  // A size that cannot be parsed falls back to the default width. The variables are removed
  // afterwards because the environment is shared by the whole process.
  setenv("TARN_SCREEN_SIZE", "huge", 1);
  EXPECT_EQ(config_from_environment().width, 1024);
  unsetenv("TARN_SCREEN_SIZE");
  unsetenv("TARN_DISPLAY");

  // An unknown back end name still yields a usable headless screen, and the error text names what
  // was asked for.
  std::string err;
  cfg.backend = "nonsense";
  Screen& s = open_screen(cfg, &err);
  EXPECT_STREQ(s.backend().name(), "headless");
  EXPECT_NE(err.find("nonsense"), std::string::npos);
  close_screen();
}

TEST(Screen, WritesPng) {
  Framebuffer fb(4, 3, 0x00FF0000);
  fb.row(1)[2] = 0x0000FF00;
  std::string path = testing::TempDir() + "/fb.png";
  ASSERT_TRUE(write_png(path, fb));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. Width occupies bytes 16 to 19
  // and height 20 to 23, so their low bytes are at 19 and 23.
  ASSERT_GT(bytes.size(), 33u);
  const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(sig, sig + 8, bytes.begin()));
  EXPECT_EQ(bytes[19], 4);  // IHDR width, big-endian
  EXPECT_EQ(bytes[23], 3);
  EXPECT_FALSE(write_png("/nonexistent-dir/x.png", fb));
  std::remove(path.c_str());
}

// An idle headless screen sleeps until its time is up or something wakes
// it (a signal, another thread): it never answers early with nothing.
TEST(Screen, HeadlessWaitBlocksUntilWoken) {
  Config cfg;
  cfg.backend = "headless";
  Screen& s = open_screen(cfg);
  std::atomic<bool> woken{false};
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Set before the wake, so that a wait ended by wake_screen finds it true.
    woken = true;
    wake_screen();
  });
  EXPECT_TRUE(s.backend().wait(-1));
  EXPECT_TRUE(woken) << "the wait ended before anything woke it";
  waker.join();
  // Woken and cleared: the next wait lasts its time and reports nothing.
  EXPECT_FALSE(s.backend().wait(1));
  close_screen();
}
