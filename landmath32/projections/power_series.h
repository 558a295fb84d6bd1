// Power series about a system's own latitude. Over the area of a national system the
// functions a projection takes of the latitude (or of the one variable its inverse computes
// first) are analytic and their Taylor series converge fast: the nearest singularities lie
// a radian or more away in the complex plane, the points a few tenths of one. So each such
// function becomes a polynomial in the distance t from the system's origin, its
// coefficients computed once per system by the arithmetic of truncated power series, and a
// point costs the polynomial (a few levels of products by Estrin's scheme) instead of a
// chain of library calls and divisions, or an iteration.
//
// The series are computed to 32 orders and economised by Chebyshev's polynomials to the 16
// evaluated per point on the interval of their reach, below which they stay within the
// tolerance they were built with (1e-17 rad for a latitude: the sums' rounding, a few units
// in the last place, is what remains); beyond, the routines take their closed forms. The
// polynomials are checked against those closed forms in tests/landmath32/projections, and
// every projection that takes them against PROJ across the border of its reach.
#pragma once

#include "core/trig_series.h"

#include <cmath>

namespace lm {

// The orders 0 ... kSeriesLength - 1 of a function of t, while building.
constexpr int kSeriesLength = 32;
struct Series {
    double c[kSeriesLength] = {};
};

// The orders evaluated per point.
constexpr int kPowerTerms = 16;
struct Powers {
    double c[kPowerTerms] = {};
    double reach = 0;   // |t| below which the polynomial holds; 0 where it was not built
};

// ---- building (once per system) ---------------------------------------------------

Series constantSeries(double c0);
Series variableSeries(double c0, double c1);            // c0 + c1 t
Series add(const Series& a, const Series& b);
Series scaled(const Series& a, double factor);
Series product(const Series& a, const Series& b);
Series reciprocal(const Series& a);                     // a0 != 0
Series squareRoot(const Series& a);                     // a0 > 0
Series derivative(const Series& a);
Series integral(const Series& a, double constant);
Series exponential(const Series& a);
Series logarithm(const Series& a);                      // a0 > 0
Series artanhOf(const Series& a);                       // |a0| < 1
// sin(x0 + t) and cos(x0 + t).
void sinCosAbout(double x0, Series& s, Series& c);
// 1 - e2 s^2 of the series s of a latitude's sine.
Series oneMinusE2Sin2(double e2, const Series& s);
// tanh w and 1 / cosh w, the sine and cosine of the Gudermannian of w, from the series of
// E = e^w: (E^2 - 1) / (E^2 + 1) and 2E / (E^2 + 1).
void tanhSechOfExp(const Series& E, Series& tanhW, Series& sechW);

// The ellipsoid's latitude functions of phi0 + t (e2 its first eccentricity squared):
// the isometric latitude psi(phi0 + t) - psi(phi0) (cos phi0 != 0), the authalic q(phi0 + t)
// and the meridian arc M(phi0 + t) - M(phi0) of an ellipsoid of semi-major axis 1.
Series isometricAbout(double e2, double phi0);
Series authalicQAbout(double e2, double phi0);
Series meridianArcAbout(double e2, double phi0);

// The latitude phi(u) - phi0 of a variable u whose isometric latitude is psi(phi0) + W(u)
// (W(0) = 0): the solution of dphi / du = W'(u) cos phi (1 - e2 sin^2 phi) / (1 - e2). Not
// finite for phi0 at a pole.
Series latitudeOfIsometric(double e2, double phi0, const Series& W);
// The latitude phi(u) - phi0 whose meridian arc on an ellipsoid of semi-major axis 1 is
// M(phi0) + u: the solution of dphi / du = (1 - e2 sin^2 phi)^(3/2) / (1 - e2).
Series latitudeOfArc(double e2, double phi0);
// sin(phi0 + d(u)) and cos(phi0 + d(u)) of a series d with d(0) = 0.
void sinCosOf(double phi0, const Series& d, Series& s, Series& c);

// A conformal sphere of a system: its latitude chi with artanh(sin chi) = k psi + constant, chi0
// at the system's origin phi0 (sin chi0, cos chi0). sin chi and cos chi as polynomials in phi -
// phi0 (the origin's own values as their constants), and phi - phi0 as one in sin chi - sin chi0.
struct SpherePolynomials;
SpherePolynomials conformalSphereAbout(double e2, double phi0, double k, double sinChi0, double cosChi0);

// A polynomial of kPowerTerms orders for a series, with the reach below which it stays
// within `tolerance` of the series, in the unit of the function (Chebyshev's economisation
// of the series' computed orders on the interval of the reach); reach 0 for a series that
// is not finite.
// `terms` (at most kPowerTerms) orders for a polynomial that needs fewer, the others 0.
Powers powersOf(const Series& s, double tolerance, int terms = kPowerTerms);

struct SpherePolynomials {
    Powers sinChi, cosChi, latitude;
};

// ---- per point -----------------------------------------------------------------------

// Whether the polynomial holds at t (never where it was not built).
[[gnu::always_inline]] inline bool holds(const Powers& p, double t) { return std::fabs(t) < p.reach; }

// t, t^2, t^4, t^8.
struct PowersOfT {
    double p[4];
};
inline PowersOfT powersOfT(double t)
{
    const double t2 = t * t, t4 = t2 * t2;
    return {{t, t2, t4, t4 * t4}};
}

namespace detail {
// sum_{k < N} c[k] t^k: the lower half and t^m times the upper, m the highest power of two
// below N, so that the sums of each level are independent of each other.
template <int N, typename T>
[[gnu::always_inline]] inline T estrin(const T* c, const PowersOfT& t)
{
    if constexpr (N == 1) {
        return c[0];
    } else if constexpr (N == 2) {
        return c[0] + c[1] * t.p[0];
    } else {
        static_assert(N <= 16, "t^8 is the highest power kept");
        constexpr int level = N > 8 ? 3 : N > 4 ? 2 : 1;
        constexpr int m = 1 << level;
        return estrin<m>(c, t) + t.p[level] * estrin<N - m>(c + m, t);
    }
}
}  // namespace detail

// The polynomial at t; the caller checks that it holds there. The constant term is added last, so
// that the sum of the others keeps its digits.
[[gnu::always_inline]] inline double evaluate(const Powers& p, const PowersOfT& t)
{
    return p.c[0] + t.p[0] * detail::estrin<kPowerTerms - 1>(p.c + 1, t);
}
[[gnu::always_inline]] inline double evaluate(const Powers& p, double t) { return evaluate(p, powersOfT(t)); }

// The same in one level less, the constant term summed with the others: for values whose
// rounding counts for less than a unit in their last place where they are taken.
[[gnu::always_inline]] inline double evaluateWhole(const Powers& p, const PowersOfT& t)
{
    return detail::estrin<kPowerTerms>(p.c, t);
}

// Two polynomials at the same t, one in each lane of a DoublePair.
struct PowersPair {
    DoublePair c[kPowerTerms] = {};
    double reach = 0;   // the lesser of the two
};
PowersPair pairOf(const Powers& first, const Powers& second);
[[gnu::always_inline]] inline DoublePair evaluate(const PowersPair& p, const PowersOfT& t)
{
    return p.c[0] + t.p[0] * detail::estrin<kPowerTerms - 1>(p.c + 1, t);
}
// Of the first `terms` orders.
template <int terms = kPowerTerms>
[[gnu::always_inline]] inline DoublePair evaluateWhole(const PowersPair& p, const PowersOfT& t)
{
    return detail::estrin<terms>(p.c, t);
}

// The polynomial without its constant term: the change from the origin's value (the
// economisation leaves a constant term within the tolerance of the origin's value).
[[gnu::always_inline]] inline double change(const Powers& p, const PowersOfT& t)
{
    return t.p[0] * detail::estrin<kPowerTerms - 1>(p.c + 1, t);
}

}  // namespace lm
