// The engine and the compiler at start-up: the engine lends the compiler
// its evaluator, stored variable list, system variables and query columns,
// and its late-bound calls read the compiler's class tables.
#pragma once

void RunInstallCompilerRoutines();
void RunInstallLateBoundServices();
