// Entry of the console program qzprvgen: turns the privilege definition file
// of an installation into its privilege file and listing log.
//
// Workload: one run per process.
#include "qzprvgen/prv.h"

int main(int argc, char** argv) { return C_prv_main(argc, argv); }
