// tarn_rescomp -o out.cpp [--module NAME] [--symbol NAME] [--depfile out.d]
//              [-I dir]... script.rc...
#include "tools/rescomp/rescomp.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Reads the command line, has CompileFiles turn the scripts into resources, and writes EmitCpp's
// text to the -o file, followed on request by a make rule that lists the files read. It exits with
// 2 for bad usage and 1 for a failed compile or write. The depfile comes last, so an earlier
// failure leaves it untouched.
int Usage() {
  std::fprintf(stderr,
               "usage: tarn_rescomp -o out.cpp [--module NAME] [--symbol NAME] [--depfile FILE] [-I DIR]... "
               "script.rc...\n");
  return 2;
}

// Writes only when the text changed, so that the build does not recompile.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    // The inner block closes this stream before the same path is opened for writing. A missing
    // file simply falls through to the write.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

std::string Escaped(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  std::string out_path, module, symbol = "tarn_resources", depfile;
  tarn::rescomp::Options opt;
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value, so the loop does not take it for a script. At the end of the
    // arguments it gives an empty string.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) return "";
      return argv[++i];
    };
    if (a == "-o") out_path = value();
    else if (a == "--module") module = value();
    else if (a == "--symbol") symbol = value();
    else if (a == "--depfile") depfile = value();
    else if (a == "-I") opt.include_dirs.push_back(value());
    else if (a.rfind("-I", 0) == 0 && a.size() > 2) opt.include_dirs.push_back(a.substr(2));
    else if (!a.empty() && a[0] == '-') return Usage();
    else scripts.push_back(a);
  }
  if (out_path.empty() || scripts.empty()) return Usage();

  tarn::rescomp::Output out;
  if (!tarn::rescomp::CompileFiles(scripts, opt, out)) {
    std::fprintf(stderr, "%s\n", out.error.c_str());
    return 1;
  }
  if (!WriteIfChanged(out_path, tarn::rescomp::EmitCpp(out.resources, module, symbol))) {
    std::fprintf(stderr, "tarn_rescomp: cannot write %s\n", out_path.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string d = Escaped(out_path) + ":";
    for (const std::string& dep : out.dependencies) d += " \\\n  " + Escaped(dep);
    d += "\n";
    if (!WriteIfChanged(depfile, d)) return 1;
  }
  return 0;
}
