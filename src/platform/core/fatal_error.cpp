/*
 * Adds the program's name and the line end itself, so the reason needs neither.
 */
#include "platform/core/fatal_error.h"

#include <cstdio>

void PrintFatalError(const std::string& reason) {
  std::fprintf(stderr, "noughtcross: %s\n", reason.c_str());
}
