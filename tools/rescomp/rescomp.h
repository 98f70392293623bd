// The resource compiler: our own .rc-style scripts in, the compiled
// resources (binary layouts of docs/resources.md) out, written as a C++
// file that registers them with the kernel when the program starts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarn::rescomp {

struct ResId {
  bool is_name = false;
  uint16_t id = 0;
  std::string name;  // upper case
  bool operator==(const ResId& o) const { return is_name == o.is_name && (is_name ? name == o.name : id == o.id); }
};

struct Resource {
  ResId type;
  ResId name;
  std::vector<uint8_t> data;
};

struct Options {
  std::vector<std::string> include_dirs;
};

struct Output {
  std::vector<Resource> resources;
  std::vector<std::string> dependencies;  // every file read
  std::string error;                      // "file:line: message"
};

// Compiles the scripts together (one module's resources). False with
// out.error set on the first error.
bool CompileFiles(const std::vector<std::string>& scripts, const Options& opt, Output& out);
// The same for a script given as text; file names in it are relative to
// base_dir.
bool CompileText(const std::string& text, const std::string& base_dir, const Options& opt, Output& out);

// The generated C++: the data, a table of entries registered for the
// module ("" for the program), and an extern "C" function named symbol.
std::string EmitCpp(const std::vector<Resource>& resources, const std::string& module, const std::string& symbol);

// Names a script may use without defining them: window, dialog and control
// styles, virtual keys, button ids.
const std::map<std::string, uint32_t>& BuiltinNames();

}  // namespace tarn::rescomp
