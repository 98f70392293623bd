// Native folders as the file dialogs show and return them: in the DOS
// style of the kernel's drive mapping ("c:\dir\file.txt" for a file under
// the folder that drive C: stands for), and back.
#pragma once

#include <string>
#include <vector>

namespace tarn::commdlg {

// The DOS spelling of an absolute native path under the drive whose root
// holds it most closely; the native path itself when no drive holds it or
// a name in it cannot be spelt that way (it holds a backslash).
std::string dos_form(const std::string& native);
// The drive letter (lower case) of dos_form's answer, 0 when it has none.
char drive_of(const std::string& native);

// A typed name (native or DOS style, relative to `folder`) as an absolute
// native path, case matched against the disk. False for a drive that is
// not mapped.
bool resolve_typed(const std::string& typed, const std::string& folder, std::string& native);

// Mapped drive letters, lower case, in order.
std::vector<char> mapped_drives();

// A name that can stand in a path the dialogs show: no control
// characters and none of the characters DOS names cannot hold (the
// separators and wildcards are the caller's to look at).
bool valid_name_chars(const std::string& text);
// valid_name_chars, with a colon only after a drive letter.
bool valid_typed_name(const std::string& text);
bool has_wildcards(const std::string& text);
// The position after the last separator ('\\', '/' or a drive's ':').
size_t name_start(const std::string& path);

// The process's current folder ("" when it cannot be read).
std::string current_folder();
bool is_folder(const std::string& native);
// A plain file (not a folder, pipe or device).
bool is_file(const std::string& native);

// File names in a folder that match any of the ';'-separated DOS patterns,
// and its sub-folders; sorted by their lower-case spelling, hidden names,
// names that dos_form cannot spell, pipes and devices left out.
std::vector<std::string> matching_files(const std::string& folder, const std::string& patterns);
std::vector<std::string> sub_folders(const std::string& folder);
std::string lower(std::string s);

}  // namespace tarn::commdlg
