// The environment's entry point. The shell is not built yet: say what the
// program will start and stop with a failing status, so that nobody takes
// this for a working environment.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr,
               "tarnwick: the environment's shell is not built yet.\n"
               "It will open the sample application samples/sample.apt on its SQLite\n"
               "database and show it in outline views on the SDL2 screen.\n");
  for (int i = 1; i < argc; ++i) std::fprintf(stderr, "  argument %d: %s\n", i, argv[i]);
  return 1;
}
