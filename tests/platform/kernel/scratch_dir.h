// A fresh folder per test, removed afterwards, used as the Windows
// directory and the temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarn_test {

// The environment belongs to the whole process, so two of these must not be alive at once: the
// first destructor to run would clear the settings of the other.
class ScratchDir {
 public:
  ScratchDir() {
    if (const char* t = std::getenv("TMPDIR")) old_tmp_ = t, had_tmp_ = true;
    // Must run before TMPDIR is redirected below, since temp_directory_path reads it.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tarn-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : "";
    ::setenv("TARN_WINDIR", path_.c_str(), 1);
    ::setenv("TMPDIR", (path_ + "/tmp").c_str(), 1);
  }
  ~ScratchDir() {
    if (had_tmp_) ::setenv("TMPDIR", old_tmp_.c_str(), 1);
    else ::unsetenv("TMPDIR");
    ::unsetenv("TARN_WINDIR");
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    // Binary mode preserves the exact line ends, and the temporary stream closes at the semicolon,
    // so the file is complete when write returns.
    std::ofstream(*this / name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string path_;
  std::string old_tmp_;
  bool had_tmp_ = false;
};

}  // namespace tarn_test
