// Report templates as text: one line per element, a keyword and its text.
//   INPUT <type> <name>     VARIABLE <type> <name>   (DATE NUMBER STRING OBJECT)
//   TITLE, HEADER, DETAIL, FOOTER, PAGEFOOTER <text with {name} and {PAGE}>
//   LINES <detail lines per page>
//   OBJECT <kind> <name> <x> [<variable> <step>]
// A text may split into left, centred and right parts at "{|}". An object
// of kind 64 is a field of the detail line: the record's input of its
// name, x thousandths of an inch from the left margin, moved right by the
// number variable's value times step.
#pragma once

#include <string>
#include <vector>

namespace tarn::report {

struct Field {
  std::string name;
  int type = 0;  // engine value type
};

struct TemplateObject {
  int kind = 0;
  std::string name;
  int x = 0;
  std::string indentVariable;
  int step = 0;
};

struct Template {
  std::vector<Field> inputs, variables;
  std::vector<TemplateObject> objects;
  std::string title, header, detail, footer, pageFooter;
  int lines = 50;
};

// False for text that is no template (a line with an unknown keyword or
// type, a name missing); the line's number in *badLine.
bool ParseTemplate(const std::string& text, Template* out, int* badLine);
std::string WriteTemplate(const Template& t);
int TypeFromName(const std::string& name);

}  // namespace tarn::report
