/*
 * Hands the command line to HarnelMain and exits with its result.
 */
#include "harnel/HarnelCommand.h"

int main(int argc, char** argv) { return HarnelMain(argc, argv); }
