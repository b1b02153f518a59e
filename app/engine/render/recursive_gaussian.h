#pragma once
// The fourth-order recursive Gaussian behind the blur for larger sigmas, shared by its portable
// loops and its AVX2 ones.

namespace lumetra {

// A symmetric kernel made of two damped complex exponentials on each side (a fourth-order
// recursive Gaussian), run as two complex one-pole filters forwards and two backwards. Starting
// each direction from a zero state is exactly the transparent edge.
//
// One direction's two filters: s ← g·x + p·s for each complex pole p and gain g.
struct Poles {
    float gr[2], gi[2]; // gains
    float pr[2], pi[2]; // poles

    // The same filters for input values given in 1/factor units.
    Poles forInputsIn(float factor) const
    {
        Poles scaled = *this;
        for (int k = 0; k < 2; ++k) {
            scaled.gr[k] /= factor;
            scaled.gi[k] /= factor;
        }
        return scaled;
    }
};

struct Recursive {
    Poles forward;  // gains α: the sample itself and those before it
    Poles backward; // gains α·p: only the samples after it
};

// The filters of sigma (in samples), for inputs in whole units.
Recursive recursiveFor(double sigma);

} // namespace lumetra
