// The test custom control library, a plug-in (test_ctl_library/testctl.cpp)
// that registers the control classes "Knob" and "Slider" under its own
// module when it loads and exports a design-time editor,
// "TQ41CustControlEditor", whose answer and changes the test sets in the
// library's record.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/module.h"
#include "tests/windows/test_ctl_library/test_ctl_state.h"

namespace ctltest {

// The library's record of its editor's calls and answers.
inline TestCtlRecord& Record(HINSTANCE module) {
  static TestCtlRecord none{};
  auto proc = tarn::FromFarProc<TESTCTLSTATEPROC>(GetProcAddress(module, TEST_CTL_STATE_EXPORT));
  return proc ? *proc() : none;
}

// Puts the library in the folder as TESTCTL.DLL and loads it from there;
// its record starts clear (the count of start-ups stays).
inline HINSTANCE LoadLibraryIn(const std::string& folder) {
  std::filesystem::path file = std::filesystem::path(folder) / "TESTCTL.DLL";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) std::filesystem::create_symlink(TARN_TEST_CTL, file, ec);
  HINSTANCE module = LoadLibrary(file.c_str());
  if (module >= 32) {
    TestCtlRecord& r = Record(module);
    int entries = r.entries;
    std::memset(&r, 0, sizeof r);
    r.entries = entries;
  }
  return module;
}

inline std::string Data(const TestCtlRecord& r) { return std::string(r.data, r.dataSize); }
inline void SetNewData(TestCtlRecord& r, const char* text) {
  std::strncpy(r.newData, text, sizeof r.newData - 1);
}

// Every reference goes, so the next load starts the library again.
inline void FreeAll(HINSTANCE module) {
  while (module >= 32 && GetModuleUsage(module) > 0) FreeLibrary(module);
}

// Every reference of the module goes when the test's scope ends.
struct FreeAllAtEnd {
  HINSTANCE module;
  ~FreeAllAtEnd() { FreeAll(module); }
};

}  // namespace ctltest
