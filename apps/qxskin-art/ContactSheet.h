// A review sheet of the generated set: every image enlarged on a light and a
// dark ground, then the images cut and stretched the way the controls use
// them (buttons by thirds, edit rings, title strip, menu, scroll bars, tabs),
// so a person can judge the look and the cuts in one picture.
#pragma once

#include <string>

namespace qx::art {

// Renders the sheet and writes it as a PNG.
void WriteContactSheet(const std::string& fileName);

}  // namespace qx::art
