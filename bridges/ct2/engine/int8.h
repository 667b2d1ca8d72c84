#pragma once

#include <cstddef>
#include <cstdint>

namespace pelko::ct2 {

// Quantises one row to int8 with the scale 127 / max|x| (1 for an all-zero row), rounding
// half to even, or truncating toward zero for files written before rounding was used. Returns
// the scale: x ≈ q / scale.
float quantise_row(const float* x, size_t count, int8_t* q, bool truncate);

// Σ a[i]·b[i], exact in int32; vectorised where the processor allows.
int32_t dot_int8(const int8_t* a, const int8_t* b, size_t count);

}  // namespace pelko::ct2
