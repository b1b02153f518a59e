#include "render/recursive_gaussian.h"

#include <complex>

namespace lumetra {

Recursive recursiveFor(double sigma)
{
    using C = std::complex<double>;
    // Fitted shape: (a0 cos(w0 t) + a1 sin(w0 t)) e^(−b0 t) + (c0 cos(w1 t) + c1 sin(w1 t)) e^(−b1 t),
    // t = |n| / sigma.
    const C alpha[2] = {C(1.680, -3.735), C(-0.6803, 0.2598)};
    const C pole[2] = {std::exp(C(-1.783, 0.6318) / sigma), std::exp(C(-1.723, 1.997) / sigma)};
    double sum = 0; // h(0) + 2 Σ h(n), n ≥ 1
    for (int k = 0; k < 2; ++k)
        sum += (alpha[k] * (1.0 + pole[k]) / (1.0 - pole[k])).real();
    Recursive r{};
    for (int k = 0; k < 2; ++k) {
        const C a = alpha[k] / sum, b = a * pole[k];
        r.forward.gr[k] = float(a.real());
        r.forward.gi[k] = float(a.imag());
        r.backward.gr[k] = float(b.real());
        r.backward.gi[k] = float(b.imag());
        r.forward.pr[k] = r.backward.pr[k] = float(pole[k].real());
        r.forward.pi[k] = r.backward.pi[k] = float(pole[k].imag());
    }
    return r;
}

} // namespace lumetra
