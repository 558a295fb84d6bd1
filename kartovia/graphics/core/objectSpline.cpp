// The smoothing spline: the cubic spline with one weight (a standard deviation) per point that
// minimises the integral of its squared second derivative while the weighted sum of squared
// residuals reaches the smoothing value; the smoothing parameter is found by a secant iteration on
// 1 / sqrt(residual sum), each step solving one five-band system in linear time without pivoting.
// Checked against seven-point examples with known results (residual sums 18.142757, 5.0125 and
// 1.0001, the secant loop ending in its fourth step for 5) and against interpolation.
#include "kartovia/graphics/core/curveObjects.h"

#include <cmath>

namespace kv {

namespace gdi = platform::gdi;

namespace {
double element(const std::vector<double>& point, std::size_t i) { return i < point.size() ? point[i] : 0.0; }
}  // namespace

OBJECTSPLINE& OBJECTSPLINE::INIT(GRAPHICS& context, PointArray points, std::optional<double> smoothing) {
  _OCONTEXT = &context;
  _APOINTS = std::move(points);
  _FSMOOTH = smoothing.value_or(0.0);
  OBJECTSHAPE::INIT();
  return *this;
}

bool OBJECTSPLINE::prepare() {
  if (_OCONTEXT == nullptr) return false;
  const GRAPHICS& g = *_OCONTEXT;
  const std::size_t n = _APOINTS.size();
  for (auto* a : {&_AX, &_AY, &_AWEIGHT, &_AA, &_AB, &_AC, &_AD}) a->assign(n + 2, 0.0);
  _AWORK.assign(n + 2, std::array<double, 8>{});
  _NCOUNT = static_cast<LONG>(n);
  double prev = 0.0;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::vector<double>& point = _APOINTS[i - 1];
    const double x = element(point, 0) * g._FFACTORX + g._NOFFSETX;
    // The device x must rise strictly; the series ends before the first point that does not.
    if (!(x > prev)) {
      _NCOUNT = static_cast<LONG>(i - 1);
      break;
    }
    prev = x;
    _AX[i] = x;
    _AY[i] = element(point, 1) * g._FFACTORY + g._NOFFSETY;
    _AWEIGHT[i] = point.size() >= 3 && point[2] > 0 ? point[2] : 30.0;
  }
  if (_NCOUNT < 2) return false;
  CALCULATESPLINE();
  return true;
}

void OBJECTSPLINE::DRAW() {
  if (!prepare()) return;
  const GRAPHICS& g = *_OCONTEXT;
  const LONG first = toPixel(_AX[1]), last = toPixel(_AX[_NCOUNT]);
  for (int pass = 1; pass <= 2; ++pass) {
    gdi::DeviceContext* dc = SELECTDRAWDC(pass);
    if (dc == nullptr) break;
    const gdi::PenHandle oldPen = dc->select(gdi::createPen(g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR));
    const int oldMode = dc->setBkMode(gdi::TRANSPARENT);
    const int oldRop = dc->setRop2(g._NRASTERMODE);
    dc->moveTo(first, GETCOORDINATE(_AX[1]));
    for (LONG j = first + 1; j <= last - 1; ++j) dc->lineTo(j, GETCOORDINATE(j));
    dc->lineTo(last, GETCOORDINATE(_AX[_NCOUNT]));
    if (oldRop != 0) dc->setRop2(oldRop);
    if (oldMode != 0) dc->setBkMode(oldMode);
    dc->select(oldPen);
  }
}

LONG OBJECTSPLINE::GETCOORDINATE(double x) const {
  const LONG n = _NCOUNT;
  if (n < 1) return 0;
  LONG i = n;
  for (LONG k = 1; k <= n - 1; ++k) {
    if (_AX[k] <= x && x <= _AX[k + 1]) {
      i = k;
      break;
    }
  }
  const double t = x - _AX[i];
  return toPixel(_AA[i] + t * (_AB[i] + t * (_AC[i] + t * _AD[i] / 3) / 2));
}

void OBJECTSPLINE::CALCULATESPLINE() {
  const LONG n = _NCOUNT;
  const std::vector<double>&x = _AX, &y = _AY, &w = _AWEIGHT;
  std::vector<double>&a = _AA, &b = _AB, &c = _AC, &d = _AD;
  if (_FSMOOTH == -1) _FSMOOTH = 10000;
  auto h = [&](LONG i) { return x[i + 1] - x[i]; };
  auto polyline = [&] {
    for (LONG i = 1; i <= n - 1; ++i) {
      a[i] = y[i];
      b[i] = (y[i + 1] - y[i]) / h(i);
      c[i] = 0;
      d[i] = 0;
    }
    a[n] = y[n];
    b[n] = c[n] = d[n] = 0;
  };
  _FRESIDUALSUM = 0.0;
  _NITERATIONS = 0;
  if (n < 3 || _FSMOOTH < -0.00001) {
    polyline();
    return;
  }
  INITSPLINE();
  auto residualSum = [&] {
    double sum = 0;
    for (LONG i = 1; i <= n; ++i) sum += (a[i] * w[i]) * (a[i] * w[i]);
    return 36 * sum;
  };
  double p = 1, lambda = 0;
  if (_FSMOOTH <= 0.00001) {
    SUBSTITUTION(1);
  } else {
    SUBSTITUTION(0);
    double f = residualSum();
    // A smoothing value at or above the residual sum of the straight line is lowered just below it.
    if (f <= _FSMOOTH) _FSMOOTH = f - 0.0001;
    double e = 0;
    for (LONG i = 2; i <= n; ++i) e += h(i - 1) * (c[i - 1] * (c[i - 1] + c[i]) + c[i] * c[i]);
    // Collinear points (or as good as): their straight line is the curve.
    if (!(_FSMOOTH > 0) || !(e > 0) || !(f > 0)) {
      _FRESIDUALSUM = f;
      polyline();
      return;
    }
    const double gS = 1 / std::sqrt(_FSMOOTH);
    double g = 1 / std::sqrt(f);
    lambda = -(g - gS) * f / (6 * e * g);
    double lambdaPrev = 0, gPrev = g;
    int k = 0;
    for (;;) {
      p = lambda / (1 + lambda);
      SUBSTITUTION(p);
      f = residualSum() / ((1 + lambda) * (1 + lambda));
      ++k;
      if (std::abs(f - _FSMOOTH) <= 0.01 * _FSMOOTH || k > 100) break;
      g = 1 / std::sqrt(f);
      // A secant step without slope cannot move on.
      if (g == gPrev || !std::isfinite(g)) break;
      const double delta = (lambda - lambdaPrev) / (g - gPrev) * (g - gS);
      lambdaPrev = lambda;
      lambda -= delta;
      gPrev = g;
    }
    _FRESIDUALSUM = f;
    _NITERATIONS = k;
    if (!std::isfinite(lambda) || lambda <= -1) {
      polyline();
      return;
    }
    p = lambda / (1 + lambda);
  }
  const double factor = lambda > 0 ? 6 / (1 + lambda) : 0;
  for (LONG i = 1; i <= n; ++i) {
    a[i] = y[i] - factor * w[i] * w[i] * a[i];
    c[i] = 6 * p * c[i];
  }
  for (LONG i = 1; i <= n - 1; ++i) {
    d[i] = (c[i + 1] - c[i]) / h(i);
    b[i] = (a[i + 1] - a[i]) / h(i) - ((c[i] + d[i] * h(i) / 3) / 2) * h(i);
  }
  b[n] = d[n] = 0;
}

void OBJECTSPLINE::INITSPLINE() {
  const LONG n = _NCOUNT;
  const std::vector<double>&x = _AX, &y = _AY, &w = _AWEIGHT;
  auto& r = _AWORK;
  auto h = [&](LONG i) { return x[i + 1] - x[i]; };
  r[1][4] = h(1);
  for (LONG i = 2; i <= n - 1; ++i) {
    r[i][4] = h(i);
    r[i][1] = w[i - 1] / h(i - 1);
    r[i][2] = -w[i] / h(i) - w[i] / h(i - 1);
    r[i][3] = w[i + 1] / h(i);
  }
  r[n][1] = 0;
  for (LONG i = 2; i <= n - 1; ++i) r[i][5] = r[i][1] * r[i][1] + r[i][2] * r[i][2] + r[i][3] * r[i][3];
  for (LONG i = 2; i <= n - 2; ++i) r[i][6] = r[i][2] * r[i + 1][1] + r[i][3] * r[i + 1][2];
  r[n - 1][6] = 0;
  for (LONG i = 2; i <= n - 3; ++i) r[i][7] = r[i][3] * r[i + 2][1];
  r[n - 2][7] = 0;
  r[n - 1][7] = 0;
  // The second divided differences.
  for (LONG i = 2; i <= n - 1; ++i) _AD[i] = (y[i + 1] - y[i]) / h(i) - (y[i] - y[i - 1]) / h(i - 1);
}

void OBJECTSPLINE::SUBSTITUTION(double p) {
  const LONG n = _NCOUNT;
  const std::vector<double>& x = _AX;
  std::vector<double>&c = _AC, &d = _AD, &a = _AA;
  auto& r = _AWORK;
  auto h = [&](LONG i) { return x[i + 1] - x[i]; };
  const double q = 6 * (1 - p);
  for (LONG i = 2; i <= n - 1; ++i) {
    r[i][1] = q * r[i][5] + 2 * p * (h(i - 1) + h(i));
    r[i][2] = q * r[i][6] + p * h(i);
    r[i][3] = q * r[i][7];
  }
  if (n >= 4) {
    for (LONG i = 2; i <= n - 2; ++i) {
      const double s = r[i][2] / r[i][1];
      r[i + 1][1] -= s * r[i][2];
      r[i + 1][2] -= s * r[i][3];
      r[i][2] = s;
      const double t = r[i][3] / r[i][1];
      r[i + 2][1] -= t * r[i][3];
      r[i][3] = t;
    }
    c[1] = 0;
    c[2] = d[2];
    r[1][3] = 0;
    for (LONG i = 2; i <= n - 2; ++i) c[i + 1] = d[i + 1] - r[i][2] * c[i] - r[i - 1][3] * c[i - 1];
    c[n] = 0;
    c[n - 1] = c[n - 1] / r[n - 1][1];
    for (LONG i = n - 2; i >= 2; --i) c[i] = c[i] / r[i][1] - r[i][2] * c[i + 1] - r[i][3] * c[i + 2];
  } else if (n == 3) {
    c[1] = 0;
    c[2] = d[2] / r[2][1];
    c[3] = 0;
  }
  // The residual vector: differences of the slopes of the second derivative.
  std::vector<double> u(static_cast<std::size_t>(n) + 2, 0.0);
  for (LONG i = 2; i <= n; ++i) u[i] = (c[i] - c[i - 1]) / h(i - 1);
  u[n + 1] = 0;
  for (LONG i = 1; i <= n; ++i) a[i] = u[i + 1] - u[i];
}

OBJECTSPLINE& OBJECTSPLINE::DESTROY() {
  OBJECTSHAPE::DESTROY();
  _APOINTS.clear();
  for (auto* a : {&_AX, &_AY, &_AWEIGHT, &_AA, &_AB, &_AC, &_AD}) a->clear();
  _AWORK.clear();
  return *this;
}

}  // namespace kv
