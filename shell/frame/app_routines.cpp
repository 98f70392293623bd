#include "shell/frame/app_routines.h"

OedAppRoutines oedAppRoutines;
