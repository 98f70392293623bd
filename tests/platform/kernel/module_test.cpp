/*
 * Checks how modules are found, counted and released, and how their exports resolve by name or by
 * ordinal. The tests take in turn a table registered by the platform, the running program, a
 * shared object loaded from disk, and loads that fail. A handle of 32 or more means success and
 * smaller values are error codes, so a handle is asserted against 32 before exports are looked up
 * through it. The usage count ties the calls together: loading raises it, freeing lowers it, and
 * only the shared object goes away at zero.
 */
#include "platform/kernel/module.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/strings.h"
#include "tests/platform/kernel/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
int Seven() { return 7; }
int Eight() { return 8; }
const PlatformExport kGdi[] = {
    {"Seven", 10, tarn::AsFarProc(Seven)},
    {"Eight", 11, tarn::AsFarProc(Eight)},
};
}  // namespace

TEST(Module, PlatformModuleByNameAndOrdinal) {
  HMODULE gdi = tarn::RegisterPlatformModule("GDI", kGdi, 2);
  ASSERT_GE(gdi, 32);
  EXPECT_EQ(GetModuleHandle("gdi"), gdi);
  EXPECT_EQ(GetModuleHandle("GDI.EXE"), gdi);
  EXPECT_EQ(LoadLibrary("gdi.exe"), gdi);
  // Registration accounts for one use and LoadLibrary for the second; the GetModuleHandle calls
  // above must not add to the count.
  EXPECT_EQ(GetModuleUsage(gdi), 2);
  FreeLibrary(gdi);
  FreeLibrary(gdi);
  FreeLibrary(gdi);
  EXPECT_EQ(GetModuleHandle("GDI"), gdi);  // platform modules stay

  EXPECT_EQ(GetProcAddress(gdi, "seven"), tarn::AsFarProc(Seven));
  EXPECT_EQ(GetProcAddress(gdi, MAKEINTRESOURCE(11)), tarn::AsFarProc(Eight));
  // The table holds ordinals 10 and 11, so 12 lies just past its end. A miss gives null, never a
  // neighbouring entry.
  EXPECT_EQ(GetProcAddress(gdi, MAKEINTRESOURCE(12)), nullptr);
  EXPECT_EQ(GetProcAddress(gdi, MAKEINTRESOURCE(0)), nullptr);
  EXPECT_EQ(GetProcAddress(gdi, "Nine"), nullptr);
  EXPECT_EQ(GetProcAddress(0, "Seven"), nullptr);
}

TEST(Module, KernelAndProgramModules) {
  HMODULE kernel = GetModuleHandle("KERNEL");
  ASSERT_GE(kernel, 32);
  EXPECT_EQ(GetProcAddress(kernel, "GetTickCount"), tarn::AsFarProc(GetTickCount));
  EXPECT_EQ(GetProcAddress(GetModuleHandle("USER"), "lstrcmpi"), tarn::AsFarProc(lstrcmpi));

  HINSTANCE self = tarn::ProgramInstance();
  EXPECT_EQ(GetModuleHandle(nullptr), self);
  char name[300];
  ASSERT_GT(GetModuleFileName(self, name, sizeof name), 0);
  EXPECT_EQ(std::filesystem::path(name).filename(), "test_kernel");
  EXPECT_EQ(GetModuleUsage(self), 1);
  FreeLibrary(self);  // never unloads the program
  EXPECT_EQ(GetModuleUsage(self), 1);
  FARPROC f = tarn::AsFarProc(Seven);
  // No thunk is made: the function's own pointer comes back, so it compares equal.
  EXPECT_EQ(MakeProcInstance(f, self), f);
}

TEST(Module, SharedObjectByNameOrdinalAndSymbol) {
  tarn_test::ScratchDir dir;
  // Installed under the DOS name's case: "TESTMOD.DLL" finds testmod.so.
  std::filesystem::copy_file(TARN_TESTMOD_PATH, dir / "testmod.so");
  // The backslash and the capitals must both be mapped before the host's file system can find the
  // lower-case file.
  std::string dos = dir.path() + "\\TESTMOD.DLL";
  HINSTANCE h = LoadLibrary(dos.c_str());
  ASSERT_GE(h, 32);
  EXPECT_EQ(GetModuleHandle("TESTMOD"), h);
  char file[300];
  GetModuleFileName(h, file, sizeof file);
  EXPECT_EQ(std::string(file), dir / "testmod.so");

  auto add = tarn::FromFarProc<int (*)(int, int)>(GetProcAddress(h, MAKEINTRESOURCE(1)));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  auto twice = tarn::FromFarProc<int (*)(int)>(GetProcAddress(h, "testtwice"));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice(21), 42);
  auto plain = tarn::FromFarProc<int (*)()>(GetProcAddress(h, "TestPlain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain(), 77);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(2)), nullptr);

  // The host path and the DOS spelling name one file, so the second load only raises the count to
  // 2. It then takes two frees before the name stops resolving.
  EXPECT_EQ(LoadLibrary((dir / "testmod.so").c_str()), h);  // same file: same module
  EXPECT_EQ(GetModuleUsage(h), 2);
  FreeLibrary(h);
  EXPECT_EQ(GetModuleUsage(h), 1);
  FreeLibrary(h);
  EXPECT_EQ(GetModuleUsage(h), 0);
  EXPECT_EQ(GetModuleHandle("TESTMOD"), 0);
}

TEST(Module, LoadFailuresAnswerSmallCodes) {
  tarn_test::ScratchDir dir;
  dir.write("broken.dll", "not a shared object");
  // The file broken.dll exists but cannot be loaded, which must answer a different code from a
  // file that is not there.
  struct {
    std::string name;
    HINSTANCE code;
  } cases[] = {
      {"", LL_FILE_NOT_FOUND},
      {dir / "missing.dll", LL_FILE_NOT_FOUND},
      {"NOSUCHLIBRARY.DLL", LL_FILE_NOT_FOUND},
      {dir / "broken.dll", LL_INVALID_DLL},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadLibrary(c.name.c_str()), c.code) << c.name;
}
