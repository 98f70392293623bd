// What the screen's window exchanges with the user's desktop besides input:
// the desktop clipboard's text and files dropped on the window. Both work
// only while the SDL2 back end runs; headless they do nothing.
#pragma once

#include <string>
#include <vector>

namespace tarn::display {

// Text in the ANSI code page (1252) <-> UTF-8. Characters that the code
// page cannot hold become '?'.
std::string ansi_to_utf8(const std::string& ansi);
std::string utf8_to_ansi(const std::string& utf8);

// True while a desktop clipboard is there to exchange with.
bool desktop_clipboard_active();
// The desktop clipboard's text (ANSI); false when it holds none.
bool desktop_clipboard_text(std::string& ansi);
void set_desktop_clipboard_text(const std::string& ansi);

// Receives each drop: the files' native paths. Called while the back end
// reads its input; the pointer's last place is where they were dropped.
using DropSink = void (*)(const std::vector<std::string>& paths);
void set_drop_sink(DropSink sink);
// Starts catching drops once SDL2 is open (the back end calls it then).
void watch_desktop_drops();

}  // namespace tarn::display
