// e2ewidgets: forms with the data widgets for the tests on a real display.
// Each mode builds its own form, runs the application and prints what the
// test checks when the form closes.
#pragma once

namespace qx::e2ewidgets {

int RunMemo(int argc, char** argv);   // --memo
int RunTree(int argc, char** argv);   // --tree
int RunTabs(int argc, char** argv);   // --tabs
int RunDrop(int argc, char** argv);   // --drop

}  // namespace qx::e2ewidgets
