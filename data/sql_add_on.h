// Bind and INTO names of an active add-on library (LibAddOnLoad): compiled,
// read, assigned and let go through its procedures instead of the
// compiler and the evaluator.
#pragma once

#include <string>

#include "data/sql_variables.h"

// TRUE while an add-on takes the names.
BOOL DbAddOnActive();
// The add-on's compile of a name; FALSE when it knows no such name.
BOOL DbAddOnCompile(LPCSTR name, BOOL into, DbVariableRef* out);
// Values of an add-on's name, in the forms of DbReadNumber and its siblings.
BOOL DbAddOnReadNumber(const DbVariableRef& var, BYTE value[13]);
BOOL DbAddOnWriteNumber(const DbVariableRef& var, const BYTE value[13]);
BOOL DbAddOnReadString(const DbVariableRef& var, DWORD* handle);
BOOL DbAddOnWriteString(const DbVariableRef& var, DWORD handle);
// The statement that compiled the name is released: the add-on is told,
// when the library that compiled it is still the active one.
void DbAddOnRelease(DbVariableRef* var);
