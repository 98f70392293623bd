// Report templates as text: one line per element, a keyword and its text.
//   INPUT <type> <name>     VARIABLE <type> <name>   (DATE NUMBER STRING OBJECT)
//   TITLE, HEADER, DETAIL, FOOTER, PAGEFOOTER <text with {name} and {PAGE}>
//   LINES <detail lines per page>
#pragma once

#include <string>
#include <vector>

namespace tarn::report {

struct Field {
  std::string name;
  int type = 0;  // engine value type
};

struct Template {
  std::vector<Field> inputs, variables;
  std::string title, header, detail, footer, pageFooter;
  int lines = 50;
};

// False for text that is no template (a line with an unknown keyword or
// type, a name missing); the line's number in *badLine.
bool ParseTemplate(const std::string& text, Template* out, int* badLine);
std::string WriteTemplate(const Template& t);
int TypeFromName(const std::string& name);

}  // namespace tarn::report
