#pragma once
// Functions that give the same bits in every build. The C libraries of the
// desktop and of the browser build compute exp() and the like each their own
// way, and may differ in the last bit; a rule that draws by such a value would
// then play differently in the browser. These use only + - * / (correctly
// rounded everywhere), floor and scaling by a power of two, which are exact.

#include <cmath>
#include <limits>

namespace engine {

// e to the power x, within about one unit in the last place.
inline double PortableExp(double x) {
    if (x != x) return x;
    if (x > 709.78) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0;
    // x = k ln 2 + r with |r| <= ln 2 / 2; ln 2 in two parts keeps r exact.
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // The Taylor series to the 14th power: below 1e-17 for |r| <= 0.35.
    double sum = 1, term = 1;
    for (int n = 1; n <= 14; ++n) {
        term = term * r / n;
        sum = sum + term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

}  // namespace engine
