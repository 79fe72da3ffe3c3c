#pragma once

// The value after `name` on the command line ("--runs 5"), or `fallback` where it is not given.
double Argument(int argc, char** argv, const char* name, double fallback);
