/*
 * Passes the command line to Program::Main, whose result becomes the exit code.
 */
#include "Entry/Program.h"

int main(int argc, char** argv) { return Program::Main(argc, argv); }
