#include "projections/power_series.h"

namespace lm {

namespace {
constexpr int N = kSeriesLength;

bool finite(const Series& s)
{
    for (double c : s.c)
        if (!std::isfinite(c))
            return false;
    return true;
}
}  // namespace

Series constantSeries(double c0)
{
    Series s;
    s.c[0] = c0;
    return s;
}

Series variableSeries(double c0, double c1)
{
    Series s;
    s.c[0] = c0;
    s.c[1] = c1;
    return s;
}

Series add(const Series& a, const Series& b)
{
    Series s;
    for (int k = 0; k < N; ++k)
        s.c[k] = a.c[k] + b.c[k];
    return s;
}

Series scaled(const Series& a, double factor)
{
    Series s;
    for (int k = 0; k < N; ++k)
        s.c[k] = a.c[k] * factor;
    return s;
}

Series product(const Series& a, const Series& b)
{
    Series s;
    for (int k = 0; k < N; ++k) {
        double sum = 0;
        for (int j = 0; j <= k; ++j)
            sum += a.c[j] * b.c[k - j];
        s.c[k] = sum;
    }
    return s;
}

Series reciprocal(const Series& a)
{
    // a r = 1 order by order: r_k = -(sum_{j=1..k} a_j r_{k-j}) / a_0.
    Series r;
    const double inv = 1 / a.c[0];
    r.c[0] = inv;
    for (int k = 1; k < N; ++k) {
        double sum = 0;
        for (int j = 1; j <= k; ++j)
            sum += a.c[j] * r.c[k - j];
        r.c[k] = -sum * inv;
    }
    return r;
}

Series squareRoot(const Series& a)
{
    // q^2 = a: q_k = (a_k - sum_{j=1..k-1} q_j q_{k-j}) / (2 q_0).
    Series q;
    q.c[0] = std::sqrt(a.c[0]);
    const double inv = 1 / (2 * q.c[0]);
    for (int k = 1; k < N; ++k) {
        double sum = 0;
        for (int j = 1; j < k; ++j)
            sum += q.c[j] * q.c[k - j];
        q.c[k] = (a.c[k] - sum) * inv;
    }
    return q;
}

Series derivative(const Series& a)
{
    Series d;
    for (int k = 0; k + 1 < N; ++k)
        d.c[k] = (k + 1) * a.c[k + 1];
    return d;
}

Series integral(const Series& a, double constant)
{
    Series s;
    s.c[0] = constant;
    for (int k = 1; k < N; ++k)
        s.c[k] = a.c[k - 1] / k;
    return s;
}

Series exponential(const Series& a)
{
    // E' = a' E: k E_k = sum_{j=1..k} j a_j E_{k-j}.
    Series E;
    E.c[0] = std::exp(a.c[0]);
    for (int k = 1; k < N; ++k) {
        double sum = 0;
        for (int j = 1; j <= k; ++j)
            sum += j * a.c[j] * E.c[k - j];
        E.c[k] = sum / k;
    }
    return E;
}

Series logarithm(const Series& a) { return integral(product(derivative(a), reciprocal(a)), std::log(a.c[0])); }

Series artanhOf(const Series& a)
{
    // artanh' = a' / (1 - a^2).
    const Series one = constantSeries(1);
    return integral(product(derivative(a), reciprocal(add(one, scaled(product(a, a), -1)))), std::atanh(a.c[0]));
}

void sinCosAbout(double x0, Series& s, Series& c)
{
    const double s0 = std::sin(x0), c0 = std::cos(x0);
    double factorial = 1;
    for (int k = 0; k < N; ++k) {
        if (k > 0)
            factorial *= k;
        // The k-th derivative of sin at x0 is sin(x0 + k pi / 2).
        const double ds = (k % 4 == 0) ? s0 : (k % 4 == 1) ? c0 : (k % 4 == 2) ? -s0 : -c0;
        const double dc = (k % 4 == 0) ? c0 : (k % 4 == 1) ? -s0 : (k % 4 == 2) ? -c0 : s0;
        s.c[k] = ds / factorial;
        c.c[k] = dc / factorial;
    }
}

void tanhSechOfExp(const Series& E, Series& tanhW, Series& sechW)
{
    const Series E2 = product(E, E);
    const Series inverse = reciprocal(add(E2, constantSeries(1)));
    tanhW = product(add(E2, constantSeries(-1)), inverse);
    sechW = scaled(product(E, inverse), 2);
}

Series oneMinusE2Sin2(double e2, const Series& s) { return add(constantSeries(1), scaled(product(s, s), -e2)); }

Series isometricAbout(double e2, double phi0)
{
    // psi' = (1 - e2) / (cos phi (1 - e2 sin^2 phi)).
    Series s, c;
    sinCosAbout(phi0, s, c);
    return integral(scaled(reciprocal(product(c, oneMinusE2Sin2(e2, s))), 1 - e2), 0);
}

Series authalicQAbout(double e2, double phi0)
{
    // q' = 2 (1 - e2) cos phi / (1 - e2 sin^2 phi)^2.
    Series s, c;
    sinCosAbout(phi0, s, c);
    const Series r = reciprocal(oneMinusE2Sin2(e2, s));
    const double s0 = std::sin(phi0);
    const double q0 = (1 - e2) * (s0 / (1 - e2 * s0 * s0) + (e2 > 0 ? std::atanh(std::sqrt(e2) * s0) / std::sqrt(e2) : s0));
    return integral(scaled(product(c, product(r, r)), 2 * (1 - e2)), q0);
}

Series meridianArcAbout(double e2, double phi0)
{
    // M' = (1 - e2) / (1 - e2 sin^2 phi)^(3/2).
    Series s, c;
    sinCosAbout(phi0, s, c);
    const Series w = oneMinusE2Sin2(e2, s);
    return integral(scaled(reciprocal(product(w, squareRoot(w))), 1 - e2), 0);
}

namespace {

// Order k + 1 of sin phi and cos phi from their orders up to k and those of phi' (`rate`):
// (sin phi)' = cos phi phi' and (cos phi)' = -sin phi phi'.
void nextSinCos(const Series& rate, int k, Series& s, Series& c)
{
    double ds = 0, dc = 0;
    for (int j = 0; j <= k; ++j) {
        ds += rate.c[j] * c.c[k - j];
        dc -= rate.c[j] * s.c[k - j];
    }
    s.c[k + 1] = ds / (k + 1);
    c.c[k + 1] = dc / (k + 1);
}

// The latitude phi(u) - phi0 of dphi / du = F(u), F's order k given by rate(k, S, C, G) from the
// sine S and cosine C of phi and G = 1 - e2 S^2 to order k. Order by order: phi_0 ... phi_k give
// S, C and G to order k, so F_k, so phi_(k+1) = F_k / (k + 1), and the sine and cosine follow.
template <typename Rate>
Series latitudeFromRate(double e2, double phi0, Rate&& rate)
{
    Series phi, S, C, G, F;
    phi.c[0] = phi0;
    S.c[0] = std::sin(phi0);
    C.c[0] = std::cos(phi0);
    for (int k = 0; k + 1 < N; ++k) {
        double s2 = 0;
        for (int j = 0; j <= k; ++j)
            s2 += S.c[j] * S.c[k - j];
        G.c[k] = (k == 0 ? 1 : 0) - e2 * s2;
        F.c[k] = rate(k, S, C, G);
        phi.c[k + 1] = F.c[k] / (k + 1);
        nextSinCos(F, k, S, C);
    }
    phi.c[0] = 0;
    return phi;
}

}  // namespace

Series latitudeOfIsometric(double e2, double phi0, const Series& W)
{
    if (!(std::fabs(std::cos(phi0)) > 1e-9)) {   // at a pole the isometric latitude is infinite
        Series phi;
        phi.c[0] = NAN;
        return phi;
    }
    // F = W' C G / (1 - e2), with H = C G to order k.
    const Series Wp = derivative(W);
    const double scale = 1 / (1 - e2);
    Series H;
    return latitudeFromRate(e2, phi0, [&](int k, const Series&, const Series& C, const Series& G) {
        double h = 0;
        for (int j = 0; j <= k; ++j)
            h += C.c[j] * G.c[k - j];
        H.c[k] = h;
        double f = 0;
        for (int j = 0; j <= k; ++j)
            f += Wp.c[j] * H.c[k - j];
        return f * scale;
    });
}

Series latitudeOfArc(double e2, double phi0)
{
    // F = G sqrt(G) / (1 - e2), the root's orders taken along: Q_k = (G_k - sum_(j=1..k-1) Q_j
    // Q_(k-j)) / 2 Q_0.
    const double scale = 1 / (1 - e2);
    Series Q;
    return latitudeFromRate(e2, phi0, [&](int k, const Series&, const Series&, const Series& G) {
        if (k == 0) {
            Q.c[0] = std::sqrt(G.c[0]);
        } else {
            double q = 0;
            for (int j = 1; j < k; ++j)
                q += Q.c[j] * Q.c[k - j];
            Q.c[k] = (G.c[k] - q) / (2 * Q.c[0]);
        }
        double f = 0;
        for (int j = 0; j <= k; ++j)
            f += G.c[j] * Q.c[k - j];
        return f * scale;
    });
}

void sinCosOf(double phi0, const Series& d, Series& s, Series& c)
{
    // (sin phi)' = cos phi phi' and (cos phi)' = -sin phi phi', order by order.
    const Series dp = derivative(d);
    s = Series{};
    c = Series{};
    s.c[0] = std::sin(phi0);
    c.c[0] = std::cos(phi0);
    for (int k = 0; k + 1 < N; ++k)
        nextSinCos(dp, k, s, c);
}

SpherePolynomials conformalSphereAbout(double e2, double phi0, double k, double sinChi0, double cosChi0)
{
    SpherePolynomials p;
    // e^(k (psi - psi0)) times e^artanh(sin chi0) = sqrt((1 + sin chi0) / (1 - sin chi0)), its tanh
    // and 1 / cosh.
    Series sinChi, cosChi;
    tanhSechOfExp(scaled(exponential(scaled(isometricAbout(e2, phi0), k)), std::sqrt((1 + sinChi0) / (1 - sinChi0))),
                  sinChi, cosChi);
    p.sinChi = powersOf(sinChi, 1e-17);
    p.cosChi = powersOf(cosChi, 1e-17);
    p.sinChi.c[0] = sinChi0;
    p.cosChi.c[0] = cosChi0;
    // psi - psi0 = (artanh(sin chi) - artanh(sin chi0)) / k.
    const Series artanhChi = artanhOf(variableSeries(sinChi0, 1));
    p.latitude = powersOf(latitudeOfIsometric(e2, phi0, scaled(add(artanhChi, constantSeries(-artanhChi.c[0])), 1 / k)), 1e-17);
    return p;
}

namespace {

// x^k = sum_j kPowerInChebyshev[k][j] T_j(x), and T_j(x) = sum_i kChebyshevInPowers[j][i] x^i.
struct ChebyshevTables {
    double power[N][N] = {};
    double chebyshev[kPowerTerms][kPowerTerms] = {};
};
constexpr ChebyshevTables chebyshevTables()
{
    ChebyshevTables t;
    // x^(k+1) = x x^k with x T_0 = T_1 and x T_j = (T_(j-1) + T_(j+1)) / 2.
    t.power[0][0] = 1;
    for (int k = 0; k + 1 < N; ++k)
        for (int j = 0; j <= k; ++j) {
            const double v = t.power[k][j];
            if (j == 0) {
                t.power[k + 1][1] += v;
            } else {
                t.power[k + 1][j - 1] += v / 2;
                t.power[k + 1][j + 1] += v / 2;
            }
        }
    // T_0 = 1, T_1 = x, T_(j+1) = 2x T_j - T_(j-1).
    t.chebyshev[0][0] = 1;
    t.chebyshev[1][1] = 1;
    for (int j = 1; j + 1 < kPowerTerms; ++j)
        for (int i = 0; i < kPowerTerms; ++i)
            t.chebyshev[j + 1][i] = (i > 0 ? 2 * t.chebyshev[j][i - 1] : 0) - t.chebyshev[j - 1][i];
    return t;
}
constexpr ChebyshevTables kTables = chebyshevTables();

// The Chebyshev coefficient of order j on [-r, r] of the polynomial of a series' computed
// orders, from its powers c_k r^k.
double chebyshevCoefficient(const double (&scaledC)[N], int j)
{
    double sum = 0;
    for (int k = j; k < N; k += 2)
        sum += scaledC[k] * kTables.power[k][j];
    return sum;
}

void scaledSeries(const Series& s, double r, double (&scaledC)[N])
{
    double power = 1;
    for (int k = 0; k < N; ++k) {
        scaledC[k] = s.c[k] * power;
        power *= r;
    }
}

}  // namespace

Powers powersOf(const Series& s, double tolerance, int terms)
{
    // The polynomial of degree kPowerTerms - 1 that Chebyshev's economisation gives on [-r, r]
    // from the series' polynomial: its error is spread over the interval, so that for the
    // same orders it reaches about twice as far as the series' first orders would. r is the
    // largest at which the orders the economisation leaves out (whose Chebyshev polynomials
    // stay within 1 there) stay below the tolerance and the series' own orders beyond those
    // computed count for nothing (its highest orders well below the tolerance there).
    Powers p;
    if (!finite(s))
        return p;
    const auto highOrders = [&](double r) {
        double sum = 0, power = std::pow(r, N - 4);
        for (int k = N - 4; k < N; ++k) {
            sum += std::fabs(s.c[k]) * power;
            power *= r;
        }
        return sum <= tolerance / 64;
    };
    const auto economised = [&](double r) {
        double scaledC[N];
        scaledSeries(s, r, scaledC);
        double sum = 0;
        for (int j = terms; j < N; ++j)
            sum += std::fabs(chebyshevCoefficient(scaledC, j));
        return sum <= tolerance;
    };
    // Bisections on a logarithmic scale: a reach a few per mille short of the largest does.
    const auto largest = [](double lo, double hi, const auto& holds) {
        if (holds(hi))
            return hi;
        for (int i = 0; i < 20; ++i) {
            const double mid = std::sqrt(lo * hi);
            (holds(mid) ? lo : hi) = mid;
        }
        return lo;
    };
    const double floor = 1e-6;
    if (!highOrders(floor) || !economised(floor))
        return p;
    const double r = largest(floor, largest(floor, 10.0, highOrders), economised);
    // Back to powers of t = r x.
    double scaledC[N];
    scaledSeries(s, r, scaledC);
    double monomial[kPowerTerms] = {};
    for (int j = 0; j < terms; ++j) {
        const double a = chebyshevCoefficient(scaledC, j);
        for (int i = 0; i <= j; ++i)
            monomial[i] += a * kTables.chebyshev[j][i];
    }
    double scale = 1;
    for (int i = 0; i < kPowerTerms; ++i) {
        p.c[i] = monomial[i] * scale;
        scale /= r;
    }
    p.reach = r;
    return p;
}

PowersPair pairOf(const Powers& first, const Powers& second)
{
    PowersPair p;
    for (int k = 0; k < kPowerTerms; ++k)
        p.c[k] = DoublePair{first.c[k], second.c[k]};
    p.reach = std::fmin(first.reach, second.reach);
    return p;
}

}  // namespace lm
