// A headless window manager, a scratch Windows directory for WIN.INI and a
// fresh set of display resources per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel/profile.h"
#include "platform/user/test_support.h"
#include "shell/display/display_resources.h"
#include "shell/prefs/prefs.h"

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarn-display-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    ::setenv("TARN_WINDIR", dir_.c_str(), 1);
    tarn::user::reset_for_tests();
    MaiSetSystemFontHeight(0);
    MaiPrefsLoad(nullptr);
  }
  void TearDown() override {
    MaiFreeDisplayResources();
    maiDisplay = MaiDisplayResources{};
    tarn::user::reset_for_tests();
    MaiPrefsFree();
    ::unsetenv("TARN_WINDIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Writes a key and reloads the preferences, as the preference dialogs do.
  static void Pref(const char* key, const char* value) {
    WriteProfileString("Tarnwick", key, value);
    MaiPrefsLoad(nullptr);
  }
  // All fonts, colours, brushes and bitmaps, as start-up makes them.
  static void MakeAll() {
    MaiCreateOutlineFonts(FALSE);
    MaiCreateCustomFonts();
    MaiCreateEnhancementFonts(FALSE);
    MaiCreateBrushes();
    MaiDrawBitmaps(FALSE);
  }
  static LOGFONT Log(HFONT f) {
    LOGFONT lf{};
    GetObject(f, sizeof lf, &lf);
    return lf;
  }
  static TEXTMETRIC Metrics(HFONT f) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, f);
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    SelectObject(ic, old);
    DeleteDC(ic);
    return tm;
  }

 private:
  std::string dir_;
};
