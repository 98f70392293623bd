// Installs the outline view services of the table layer (column moves of
// design tables).
#pragma once

void MaiInstallTableOutlineServices();
