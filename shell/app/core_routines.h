// The routine tables by which the lower libraries reach the higher ones,
// filled at start-up from each higher library's install routine.
#pragma once

void MaiInstallCoreRoutines();
