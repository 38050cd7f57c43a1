/*
 * Passes the process arguments to OmbrixBatchMain and returns its exit status.
 */
#include "ombrixbatch/OmbrixBatch.h"

int main(int argc, char** argv) { return OmbrixBatchMain(argc, argv); }
