/*
 * Passes the arguments and standard streams to savecli::Run, whose result becomes the exit status.
 */
#include "cli/Program.h"

#include <iostream>

int main(int argc, char** argv) { return savecli::Run(argc, argv, {std::cin, std::cout, std::cerr}); }
