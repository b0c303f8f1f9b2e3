// Scaffolding while the packages are written in parallel: each pending_*.cpp
// is deleted by the package that replaces it.
#pragma once
#include <cstdio>
#include <cstdlib>
#define VELL_PENDING() (std::fputs("not built yet: " __FILE__ "\n", stderr), std::abort())
