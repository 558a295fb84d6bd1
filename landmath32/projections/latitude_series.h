// The auxiliary latitudes of an ellipsoid as series in its third flattening
// n = (a - b) / (a + b), carried to n^6: each latitude differs from another by
// sum_{k=1..6} c_k sin(2k x), c_k a polynomial in n from n^k to n^6. The left-out terms
// are of the order n^7, below 1e-15 rad for flattenings up to 1/150 (checked against the
// exact relations in tests/landmath32/projections). The same form gives the Krueger
// series of the transverse Mercator in the complex plane.
//
// The sums are evaluated by Clenshaw's recurrence from the sine and cosine of 2x, so a
// whole series costs a dozen multiplications and no further sine.
#pragma once

namespace lm {

struct SineSeries {
    double c[6] = {};   // coefficient of sin(2k x), k = 1 ... 6
};

enum class LatitudeSeries {
    ConformalOfGeodetic,     // chi - phi as a series in phi
    GeodeticOfConformal,     // phi - chi as a series in chi
    GeodeticOfAuthalic,      // phi - beta as a series in beta
    RectifyingOfGeodetic,    // mu - phi as a series in phi
    GeodeticOfRectifying,    // phi - mu as a series in mu
    KruegerForward,          // alpha_k: xi - xi' = sum alpha_k sin(2k zeta') (real part)
    KruegerInverse,          // beta_k: xi' - xi = -sum beta_k sin(2k zeta) (stored positive)
};

// The coefficients of a series for the third flattening n.
SineSeries latitudeSeries(LatitudeSeries which, double n);

// a / (1 + n) (1 + n^2/4 + n^4/64 + n^6/256): the rectifying radius, the meridian arc per
// radian of rectifying latitude (the n^8 term is below 1e-20 a).
double rectifyingRadius(double a, double n);

// The Chebyshev polynomials of the second kind U_-1 ... U_6 of x = offset + factor v in
// powers of v, by U_(k+1) = 2x U_k - U_(k-1): whole numbers for whole offsets and factors.
// sin 2kx = sin 2x U_(k-1)(cos 2x) turns a sine series into sin 2x times a polynomial in
// v = cos 2x (offset 0, factor 1) or, with cos 2x = 2 cos^2 x - 1, into 2 sin x cos x times
// one in v = cos^2 x (offset -1, factor 2).
struct SecondKind {
    double u[8][7] = {};   // u[k + 1][j]: coefficient of v^j in U_k
};
constexpr SecondKind secondKind(double offset, double factor)
{
    SecondKind t;
    t.u[1][0] = 1;   // U_0
    for (int k = 1; k < 7; ++k)
        for (int j = 0; j < 7; ++j)
            t.u[k + 1][j] = 2 * offset * t.u[k][j] + (j > 0 ? 2 * factor * t.u[k][j - 1] : 0) - t.u[k - 1][j];
    return t;
}
inline constexpr SecondKind kSecondKindOfCos2x = secondKind(0, 1);

// The coefficients of v^j in scale sum_k c_k U_(k-1)(x(v)) (k = 1 ... 6), the polynomial a
// sine series becomes with the table of its variable.
using SinePowers = double[6];
void sinePowers(const SineSeries& series, const SecondKind& table, double scale, SinePowers& out);

// sum_k c_k sin(2k x) from s2 = sin 2x, c2 = cos 2x.
inline double sineSum(const SineSeries& s, double s2, double c2)
{
    const double X = 2 * c2;
    double b1 = 0, b2 = 0;
#pragma GCC unroll 6
    for (int k = 5; k >= 0; --k) {
        const double b0 = (s.c[k] - b2) + X * b1;   // the product off the chain of b2
        b2 = b1;
        b1 = b0;
    }
    return b1 * s2;
}

// sum_k 2k c_k cos(2k x), the derivative of sineSum by x, from c2 = cos 2x.
inline double sineSumDerivative(const SineSeries& s, double c2)
{
    // Clenshaw for a cosine sum: b_k = w_k + 2 c2 b_{k+1} - b_{k+2}, the sum is b_1 c2 - b_2.
    const double X = 2 * c2;
    double b1 = 0, b2 = 0;
#pragma GCC unroll 6
    for (int k = 5; k >= 0; --k) {
        const double b0 = (2 * (k + 1) * s.c[k] - b2) + X * b1;
        b2 = b1;
        b1 = b0;
    }
    return b1 * c2 - b2;
}

// The same sum of a complex argument z = x + iy, sum_k c_k sin(2k z), from sin 2x, cos 2x,
// sinh 2y, cosh 2y; re and im receive its real and imaginary parts.
inline void sineSumComplex(const SineSeries& s, double s2, double c2, double sh2, double ch2, double& re, double& im)
{
    // sin 2z = s2 ch2 + i c2 sh2, cos 2z = c2 ch2 - i s2 sh2; b_k = c_k + 2 cos 2z b_{k+1} - b_{k+2}.
    const double Xr = 2 * c2 * ch2, Xi = -2 * s2 * sh2;
    double r1 = 0, i1 = 0, r2 = 0, i2 = 0;
#pragma GCC unroll 6
    for (int k = 5; k >= 0; --k) {
        const double r0 = s.c[k] + Xr * r1 - Xi * i1 - r2;
        const double i0 = Xr * i1 + Xi * r1 - i2;
        r2 = r1;
        i2 = i1;
        r1 = r0;
        i1 = i0;
    }
    const double sr = s2 * ch2, si = c2 * sh2;
    re = r1 * sr - i1 * si;
    im = r1 * si + i1 * sr;
}

// sin(x + d) and cos(x + d) from sin x, cos x and a small d (|d| < 0.02 rad: the left-out
// terms of d's series lie below 1e-19).
inline void addSmallAngle(double s, double c, double d, double& sOut, double& cOut)
{
    // Products with the reciprocals: divisions would lie on the chain of every caller; and
    // the terms summed in pairs (Estrin's scheme) rather than nested, a shorter chain.
    const double d2 = d * d, d4 = d2 * d2;
    const double sinD = d + (d * d2) * ((-1.0 / 6 + d2 * (1.0 / 120)) + d4 * (-1.0 / 5040));
    const double cosD = 1 + d2 * ((-0.5 + d2 * (1.0 / 24)) + d4 * (-1.0 / 720));
    sOut = s * cosD + c * sinD;
    cOut = c * cosD - s * sinD;
}

}  // namespace lm
