#pragma once
// Rounding of mixed samples to whole steps, as std::lround does it (halves away from zero), but
// inline: the mixer's thread rounds every sample of every buffer, and the library call was a
// good part of its time. The part below the point of a value in the 16-bit range is exact in
// floats and doubles, so the result is std::lround's for every such value.

#include <cstdint>

namespace pel {

template <typename Real>
inline int32_t RoundSample(Real x) {
    const int32_t whole = static_cast<int32_t>(x);  // toward zero
    const Real rest = x - static_cast<Real>(whole);
    return whole + (rest >= Real(0.5) ? 1 : 0) - (rest <= Real(-0.5) ? 1 : 0);
}

}  // namespace pel
