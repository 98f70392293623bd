// Edit control text: layout, words, soft breaks, selection and undo.
#include "platform/user/ctl_edit_text.h"

#include <algorithm>

namespace tarn::user::ctl {

// Each line records its start, its visible length and where the next line begins. At a CRLF the
// next start lies two past the visible end; at a wrap the two meet, which is how with_soft_breaks
// tells them apart. Empty text, or text ending in CRLF, still yields a final empty line.
std::vector<EditLine> layout_lines(const std::string& text, bool wrap, int width, const Measure& measure) {
  std::vector<EditLine> lines;
  const int size = static_cast<int>(text.size());
  int pos = 0;
  for (;;) {
    size_t crlf = text.find("\r\n", pos);
    int end = crlf == std::string::npos ? size : static_cast<int>(crlf);
    int after = crlf == std::string::npos ? size : end + 2;
    // The paragraph [pos, end) makes one line or, wrapped, several.
    int start = pos;
    while (wrap && width > 0 && start < end && measure(text.data() + start, end - start) > width) {
      // The most characters that fit, at least one.
      int lo = 1, hi = end - start;
      while (lo < hi) {
        // Rounds up so that lo = mid always advances; rounding down would loop forever once hi is
        // lo + 1.
        int mid = (lo + hi + 1) / 2;
        if (measure(text.data() + start, mid) <= width) lo = mid;
        else hi = mid - 1;
      }
      int brk = start + lo;
      // Back to the end of a word; the spaces after it stay on this line.
      int b = brk;
      while (b > start && text[b] != ' ' && text[b - 1] != ' ') --b;
      // With "one two" and room for five characters, brk starts at 5 and b backs up to 4, giving
      // "one " and "two". A word too long for the line leaves b at start, so it is split where it
      // stops fitting.
      if (b > start) brk = b;
      while (brk < end && text[brk] == ' ') ++brk;
      lines.push_back(EditLine{start, brk - start, brk});
      start = brk;
    }
    lines.push_back(EditLine{start, end - start, after});
    if (crlf == std::string::npos) break;
    pos = after;
  }
  return lines;
}

// Scans from the end, so a position on a wrap boundary belongs to the later line.
int line_of(const std::vector<EditLine>& lines, int pos) {
  int n = static_cast<int>(lines.size());
  for (int i = n - 1; i > 0; --i)
    if (pos >= lines[i].start) return i;
  return 0;
}

static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips whitespace before the word, so from the end of "ab cd " it lands on 3.
int word_left(const std::string& text, int pos) {
  pos = std::clamp(pos, 0, static_cast<int>(text.size()));
  while (pos > 0 && is_space(text[pos - 1])) --pos;
  while (pos > 0 && !is_space(text[pos - 1])) --pos;
  return pos;
}

int word_right(const std::string& text, int pos) {
  int n = static_cast<int>(text.size());
  pos = std::clamp(pos, 0, n);
  while (pos < n && !is_space(text[pos])) ++pos;
  while (pos < n && is_space(text[pos])) ++pos;
  return pos;
}

std::string with_soft_breaks(const std::string& text, const std::vector<EditLine>& lines) {
  std::string out;
  out.reserve(text.size() + lines.size() * 3);
  for (const EditLine& l : lines) {
    out.append(text, l.start, l.next - l.start);
    // The end of the text also has next equal to the visible end, hence the size test.
    bool soft = l.next == l.start + l.len && l.next < static_cast<int>(text.size());
    if (soft) out += "\r\r\n";
  }
  return out;
}

std::string without_soft_breaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\r\r\n") == 0) {
      // The loop's own increment skips the third character.
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

void EditText::select(int a, int c) {
  int n = static_cast<int>(text.size());
  anchor = std::clamp(a, 0, n);
  caret = std::clamp(c, 0, n);
  // Ends the typing run, so the next typed character takes a new undo snapshot.
  typing = false;
}

void EditText::replace(const std::string& s, bool typed) {
  // Consecutive typing shares the snapshot taken at its first character, so one undo removes the
  // whole run.
  if (!(typed && typing && anchor == caret)) {
    undo_text = text;
    undo_anchor = anchor;
    undo_caret = caret;
    can_undo = true;
  }
  int lo = sel_min(), hi = sel_max();
  text.replace(lo, hi - lo, s);
  anchor = caret = lo + static_cast<int>(s.size());
  modified = true;
  typing = typed;
}

bool EditText::undo() {
  if (!can_undo) return false;
  // Swapping keeps the undone state, so a second undo restores it.
  std::swap(text, undo_text);
  std::swap(anchor, undo_anchor);
  std::swap(caret, undo_caret);
  modified = true;
  typing = false;
  return true;
}

void EditText::set(const std::string& s) {
  text = s;
  anchor = caret = 0;
  can_undo = false;
  undo_text.clear();
  typing = false;
  modified = false;
}

}  // namespace tarn::user::ctl
