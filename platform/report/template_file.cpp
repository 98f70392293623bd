/*
 * Turns template text into a Template and back, line by line. ParseTemplate reads a keyword, then
 * single words or the rest of the line, and stops at the first line it cannot accept.
 * WriteTemplate puts out the same keywords, and both use one table of type names.
 */
#include "platform/report/template_file.h"

#include <sstream>
#include <strings.h>

#include "platform/report/report.h"

namespace tarn::report {

namespace {

// The index is the engine value type; the empty names mark codes that a template cannot use.
const char* const kTypeNames[] = {"", "DATE", "", "NUMBER", "STRING", "OBJECT"};

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  // One blank separates keyword and text; further blanks belong to the text and are kept.
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return rest;
}

}  // namespace

int TypeFromName(const std::string& name) {
  for (int i = 1; i <= 5; ++i)
    if (*kTypeNames[i] && !strcasecmp(name.c_str(), kTypeNames[i])) return i;
  return 0;
}

bool ParseTemplate(const std::string& text, Template* out, int* badLine) {
  *out = Template{};
  // On failure the template keeps what the earlier lines gave. A repeated band keyword replaces
  // the earlier text.
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines were already counted, so a reported number matches the line in the file.
    if (line.empty() || line[0] == ';') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "INPUT" || key == "VARIABLE") {
      std::string type, name;
      in >> type >> name;
      Field f{name, TypeFromName(type)};
      if (!f.type || name.empty()) {
        *badLine = number;
        return false;
      }
      (key == "INPUT" ? out->inputs : out->variables).push_back(f);
    } else if (key == "TITLE") {
      out->title = Rest(in);
    } else if (key == "HEADER") {
      out->header = Rest(in);
    } else if (key == "DETAIL") {
      out->detail = Rest(in);
    } else if (key == "FOOTER") {
      out->footer = Rest(in);
    } else if (key == "PAGEFOOTER") {
      out->pageFooter = Rest(in);
    } else if (key == "OBJECT") {
      TemplateObject o;
      in >> o.kind >> o.name >> o.x;
      if (!in || o.kind < 1 || o.name.empty()) {
        *badLine = number;
        return false;
      }
      // The variable and step are optional, but a variable without a step is an error.
      if (in >> o.indentVariable && !(in >> o.step)) {
        *badLine = number;
        return false;
      }
      out->objects.push_back(o);
    } else if (key == "LINES") {
      in >> out->lines;
      // RunReport needs at least 1: it breaks the page when its count equals this number, and from
      // 0 it would do so just once.
      if (!in || out->lines < 1 || out->lines > 500) {
        *badLine = number;
        return false;
      }
    } else {
      *badLine = number;
      return false;
    }
  }
  return true;
}

std::string WriteTemplate(const Template& t) {
  std::ostringstream out;
  // The type indexes the table directly, so it has to be one of the table's codes.
  for (const Field& f : t.inputs) out << "INPUT " << kTypeNames[f.type] << ' ' << f.name << "\r\n";
  for (const Field& f : t.variables) out << "VARIABLE " << kTypeNames[f.type] << ' ' << f.name << "\r\n";
  auto put = [&](const char* key, const std::string& text) {
    if (!text.empty()) out << key << ' ' << text << "\r\n";
  };
  put("TITLE", t.title);
  put("HEADER", t.header);
  put("DETAIL", t.detail);
  put("FOOTER", t.footer);
  put("PAGEFOOTER", t.pageFooter);
  for (const TemplateObject& o : t.objects) {
    out << "OBJECT " << o.kind << ' ' << o.name << ' ' << o.x;
    if (!o.indentVariable.empty()) out << ' ' << o.indentVariable << ' ' << o.step;
    out << "\r\n";
  }
  out << "LINES " << t.lines << "\r\n";
  return out.str();
}

}  // namespace tarn::report
