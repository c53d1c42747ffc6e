// Program: the command line and the choice of runtime (window, headless driver, screenshot).
#pragma once

int runProgram(int argc, char** argv);
