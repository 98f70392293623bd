// The text of an edit control apart from its window: the characters (hard
// line breaks as CR LF), the selection, the one step of undo, and the lines
// the text falls into at a width.
#pragma once

#include "platform/kernel/wintypes.h"

#include <functional>
#include <string>
#include <vector>

namespace tarn::user::ctl {

struct EditLine {
  int start = 0;  // first character
  int len = 0;    // characters shown, without the line break
  int next = 0;   // start of the next line: start + len + 2 after CR LF, start + len after a soft break
};

// Width in pixels of text[0..n), for the line layout.
using Measure = std::function<int(const char*, int)>;

// Lines of `text`: at each CR LF, and, when `wrap`, between words where the
// next word would pass `width` (a word longer than the width is cut).
std::vector<EditLine> layout_lines(const std::string& text, bool wrap, int width, const Measure& measure);
// The line holding character `pos` (a position at a soft break belongs to
// the line after it).
int line_of(const std::vector<EditLine>& lines, int pos);

// Word boundaries for the keys and double clicks: the start of the word at
// or before `pos`, and the start of the next word after it.
int word_left(const std::string& text, int pos);
int word_right(const std::string& text, int pos);

// The text with soft breaks written as CR CR LF, and back.
std::string with_soft_breaks(const std::string& text, const std::vector<EditLine>& lines);
std::string without_soft_breaks(const std::string& text);

struct EditText {
  std::string text;
  int anchor = 0;  // where the selection started
  int caret = 0;   // the moving end
  bool modified = false;
  // The one step of undo: the text and selection before the last change.
  bool can_undo = false;
  std::string undo_text;
  int undo_anchor = 0, undo_caret = 0;
  bool typing = false;  // the last change was typing: more typing joins it

  int sel_min() const { return anchor < caret ? anchor : caret; }
  int sel_max() const { return anchor < caret ? caret : anchor; }
  void select(int a, int c);
  // Replaces the selection with `s`; the caret goes after it. `typed`
  // joins consecutive typing into one undo step.
  void replace(const std::string& s, bool typed = false);
  // Swaps the text with the undo copy, so that undoing twice redoes.
  bool undo();
  void set(const std::string& s);  // new text, no undo, not modified
};

}  // namespace tarn::user::ctl
