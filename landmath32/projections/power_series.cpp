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

namespace {
// 1 - e2 sin^2(phi0 + t) with the series of the sine.
Series oneMinusE2Sin2(double e2, const Series& s)
{
    return add(constantSeries(1), scaled(product(s, s), -e2));
}
}  // namespace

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

Series latitudeOfIsometric(double e2, double phi0, const Series& W)
{
    // Order by order: phi_0 ... phi_k give sin phi and cos phi to order k, so the right-hand
    // side F to order k, so phi_(k+1) = F_k / (k + 1); the sine and cosine follow from
    // (sin phi)' = cos phi phi' and (cos phi)' = -sin phi phi'.
    Series phi, S, C, G, H, F;
    if (!(std::fabs(std::cos(phi0)) > 1e-9)) {   // at a pole the isometric latitude is infinite
        phi.c[0] = NAN;
        return phi;
    }
    const Series Wp = derivative(W);   // G = 1 - e2 S^2, H = C G, F = W' H / (1 - e2) = phi'
    phi.c[0] = phi0;
    S.c[0] = std::sin(phi0);
    C.c[0] = std::cos(phi0);
    const double scale = 1 / (1 - e2);
    for (int k = 0; k + 1 < N; ++k) {
        double s2 = 0;
        for (int j = 0; j <= k; ++j)
            s2 += S.c[j] * S.c[k - j];
        G.c[k] = (k == 0 ? 1 : 0) - e2 * s2;
        double h = 0;
        for (int j = 0; j <= k; ++j)
            h += C.c[j] * G.c[k - j];
        H.c[k] = h;
        double f = 0;
        for (int j = 0; j <= k; ++j)
            f += Wp.c[j] * H.c[k - j];
        F.c[k] = f * scale;
        phi.c[k + 1] = F.c[k] / (k + 1);
        double ds = 0, dc = 0;
        for (int j = 0; j <= k; ++j) {
            ds += F.c[j] * C.c[k - j];
            dc -= F.c[j] * S.c[k - j];
        }
        S.c[k + 1] = ds / (k + 1);
        C.c[k + 1] = dc / (k + 1);
    }
    phi.c[0] = 0;
    return phi;
}

Powers powersOf(const Series& s, double tolerance)
{
    Powers p;
    if (!finite(s))
        return p;
    for (int k = 0; k < kPowerTerms; ++k)
        p.c[k] = s.c[k];
    // The left-out orders' sum at r, which grows with r: the largest r at which it stays
    // within the tolerance, by bisection on a logarithmic scale. The highest order alone
    // must stay well below it, so that the orders beyond those computed do not count.
    const auto leftOut = [&](double r) {
        double sum = 0, power = std::pow(r, kPowerTerms);
        for (int k = kPowerTerms; k < N; ++k) {
            sum += std::fabs(s.c[k]) * power;
            power *= r;
        }
        return sum <= tolerance && std::fabs(s.c[N - 1]) * std::pow(r, N - 1) <= tolerance / 16;
    };
    double lo = 1e-6, hi = 10;
    if (!leftOut(lo))
        return p;
    if (leftOut(hi)) {
        p.reach = hi;
        return p;
    }
    for (int i = 0; i < 60; ++i) {
        const double mid = std::sqrt(lo * hi);
        (leftOut(mid) ? lo : hi) = mid;
    }
    p.reach = lo;
    return p;
}

}  // namespace lm
