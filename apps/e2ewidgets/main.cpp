// e2ewidgets --memo | --tree | --tabs | --drop [options]: see Modes.h and each
// mode's source for what the form holds and what it prints.
#include <cstdio>
#include <cstring>

#include "Modes.h"

int main(int argc, char** argv) {
  using namespace qx::e2ewidgets;
  struct {
    const char* Flag;
    int (*Run)(int, char**);
  } const modes[] = {{"--memo", RunMemo}, {"--tree", RunTree}, {"--tabs", RunTabs}, {"--drop", RunDrop}};
  if (argc >= 2)
    for (const auto& mode : modes)
      if (std::strcmp(argv[1], mode.Flag) == 0) return mode.Run(argc, argv);
  std::fprintf(stderr, "usage: e2ewidgets --memo|--tree|--tabs|--drop [options]\n");
  return 2;
}
