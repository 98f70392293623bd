// Runs a check in a child process on a private X server, for what needs a
// real desktop (SDL2); the server and the child are tests/support/xvfb.h's.
#pragma once

#include <functional>
#include <string>

#include "tests/support/xvfb.h"

namespace xvfb_child {

inline bool available() { return testsupport::XvfbInstalled(); }

// Answers the check's report ("" when it passed), or why it could not run.
inline std::string run(const std::function<std::string()>& check) { return testsupport::RunUnderXvfb(check); }

}  // namespace xvfb_child
