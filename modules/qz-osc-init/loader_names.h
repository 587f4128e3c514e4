#pragma once
// The names that tell the two loader builds apart; everything else is shared.
#if defined(QZ_OSC_INIT_VARIANT_A) == defined(QZ_OSC_INIT_VARIANT_B)
#error "define exactly one of QZ_OSC_INIT_VARIANT_A and QZ_OSC_INIT_VARIANT_B"
#endif

#if defined(QZ_OSC_INIT_VARIANT_A)
#define QZ_OSC_INIT_NAME "INIT QZ Oscillator 2 ns"
#define QZ_OSC_INIT_BLOCK(suffix) ("QZOSC2a-" suffix)
#else
#define QZ_OSC_INIT_NAME "INIT QZ Oscillator 2"
#define QZ_OSC_INIT_BLOCK(suffix) ("QZOSC2b-" suffix)
#endif

#define QZ_OSC_INIT_ABOUT QZ_OSC_INIT_NAME " v1.0"
