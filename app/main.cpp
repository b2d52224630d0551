// The program's main block; the steps of the start are in StartUp::Run, shared with the start-up probe.
#include "app/StartUp.h"

int main(int argc, char* argv[]) { return StartUp::Run(argc, argv); }
