// The window system the benchmarks run on: all benchmarks share one program,
// so each one that builds forms starts from a fresh headless window system.
#pragma once

namespace qx::bench {

// Makes the window system a fresh headless one with a Width x Height screen,
// the application's state reset and every skin class registered.
void FreshHeadlessSkin(int Width = 1600, int Height = 1000);

}  // namespace qx::bench
