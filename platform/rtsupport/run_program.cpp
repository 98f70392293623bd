// Starting a program and waiting for it: the kernel's argument vectors,
// never a shell.
#include "platform/kernel/exec.h"
#include "platform/rtsupport/rtsupport.h"

BOOL TqRunProgramAndWait(LPCSTR cmdline, UINT, WORD* exit_code) {
  if (!cmdline) return FALSE;
  std::vector<std::string> argv = tarn::SplitCommandLine(cmdline);
  if (argv.empty()) return FALSE;
  int code = 0;
  if (tarn::RunProgram(argv, code) != 0) return FALSE;
  if (exit_code) *exit_code = static_cast<WORD>(code);
  return TRUE;
}
