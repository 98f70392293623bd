// The long commands say in the status bar that they are done: the compile,
// the printed outline (where its PDF file went) and a written runtime.
#include "app_fixture.h"
#include "tests/support/idle_steps.h"

#include <functional>

#include "platform/commdlg/dlg_ids.h"
#include "platform/printer/printer.h"
#include "platform/user/dialogs.h"
#include "shell/app/start_file.h"

namespace {

using apptest::AppTest;

// Reads child 2 of the frame, the same id the test blanks before each command, as a string of at
// most 299 characters.
std::string StatusText() {
  char text[300] = "";
  GetDlgItemText(hwndOutlineFrame, 2, text, sizeof text);
  return text;
}

TEST_F(AppTest, LongCommandsSayInTheStatusBarThatTheyAreDone) {
  ASSERT_TRUE(Start("sample.apt"));
  struct Case {
    const char* what;
    UINT command;
    std::function<void(HWND)> answer;  // the command's dialog, or null
    // A function rather than a string, because the name of the PDF is known only once the print
    // command has run.
    std::function<std::string()> said;
  };
  // The returned step captures the id by value, since it runs after this call has returned.
  auto press = [](int id) {
    return [id](HWND d) { SendMessage(d, WM_COMMAND, id, MAKELPARAM(GetDlgItem(d, id), BN_CLICKED)); };
  };
  const Case cases[] = {
      {"compile", 526, nullptr, [] { return std::string("Finished compiling."); }},
      {"print", 518, press(IDOK), [] { return "Printed to " + tarn::printer::LastPdfDocument(); }},
      {"make runtime", 588,
       [](HWND d) {
         SetDlgItemText(d, edt1, "sample.run");
         SendMessage(d, WM_COMMAND, IDOK, 0);
       },
       [this] { return Path("sample.run") + " written."; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Blanked so that the text compared below cannot be left over from the previous command.
    SetDlgItemText(hwndOutlineFrame, 2, "");
    std::vector<std::function<void(HWND)>> steps;
    if (c.answer) steps.push_back(c.answer);
    size_t ran = testsupport::RunStepsWhile(
        hwndOutlineFrame, [&] { SendMessage(hwndOutlineFrame, WM_COMMAND, c.command, 0); }, std::move(steps));
    // With an answer exactly one dialog step must have run; without one no step is queued, so the
    // compile expects 0.
    EXPECT_EQ(c.answer ? 1u : 0u, ran);
    tarn::user::pump_until_idle();
    EXPECT_EQ(c.said(), StatusText());
  }
  EXPECT_TRUE(std::filesystem::exists(tarn::printer::LastPdfDocument())) << "the printed file is where it says";
}

}  // namespace
