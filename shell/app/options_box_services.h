// What the Options Box gets of the frame and its views, installed at
// start-up, with the box as the frame's maker for command 772.
#pragma once

void OedInstallOptionsBox();
