// The routines a point passes through are built twice, for the x86-64 baseline and for
// processors with AVX2 (x86-64-v3), and the loader takes one of the two once per process, as
// the C library does for its own mathematics: the three-operand instructions spare the series'
// register copies and the rounding instruction the conversions of each truncation. Built
// without contracted products (landmath32/CMakeLists.txt), the two give the same bits. Only the
// routines that measurably gain are marked (bench/README.md): in the others the extra jump of
// the choice costs more than the instructions save.
#pragma once

// GCC only: clang 14 clones some of the marked functions and not others, and names the
// dispatcher of a member function so that calls from other files find no definition.
#if defined(LANDMATH32_CPU_CLONES) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LM_CLONED __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define LM_CLONED
#endif
