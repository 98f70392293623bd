// Runs a database's own command-line tool and gives its standard output, so
// that tests can see what the database holds apart from the client.
#pragma once

#include <cstdio>
#include <string>

namespace tarn::dbclient::testing {

// A word for a shell command line: in single quotes, quotes inside escaped.
inline std::string shell_word(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The output of a command; false when it could not be run or failed.
inline bool run_tool(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  return pclose(p) == 0;
}

inline bool tool_installed(const char* name) {
  std::string out;
  return run_tool(std::string("command -v ") + name + " >/dev/null 2>&1", out);
}

}  // namespace tarn::dbclient::testing
