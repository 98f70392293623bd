#include "designer/custom_class_name.h"

#include "windows/ctl_libraries.h"

// One formatter with the libraries' registration, so the names always match.
int FedCustomClassName(LPSTR buffer, int size, WORD number, LPCSTR className) {
  return CtlFormatClassName(number, className, buffer, size);
}
