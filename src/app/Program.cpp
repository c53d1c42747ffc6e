#include "app/Program.h"

int runProgram(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return 0;
}
