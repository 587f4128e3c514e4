#pragma once
// Finishing one table so it loops without a click: centring, offset, zero-crossing
// alignment (the table starts with exactly 0.0 when it crosses zero), scaling.
#include "generator/run_settings.h"

namespace vorlane::generator {

void finishTable(float* table, float* rotation, int length, const FinishSettings& finish);

}  // namespace vorlane::generator
