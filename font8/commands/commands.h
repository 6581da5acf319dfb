// font8's commands, one function each: the command line's words in, the
// exit status out. Each reads its request from the command line, reaches
// files only through `system`, and throws UsageError or Failure, which main
// reports.
#pragma once

#include "system/system.h"

namespace font8 {

int run_build(System& system, int argc, char** argv);
int run_sheet(System& system, int argc, char** argv);
int run_show(System& system, int argc, char** argv);
int run_check(System& system, int argc, char** argv);
int run_diff(System& system, int argc, char** argv);

}  // namespace font8
