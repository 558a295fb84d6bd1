#include "kartovia/gps/gps_plot.h"

#include <cmath>

#include "kartovia/util/text.h"
#include "landmath32.h"
#include "platform/runtime/numbers.h"

namespace kv::gps {

bool UMRECHNENWERTGEO(double x, double y, double& longitude, double& latitude, std::string* error) {
  double lon = 0, lat = 0;
  if (coordtrans4(x, y, 32, 10, &lon, &lat, 6, 10, 0) == 1) {
    longitude = lon;
    latitude = lat;
    return true;
  }
  char* text = nullptr;
  geterrorcode(&text);
  if (error) *error = text ? text : "";
  return false;
}

bool UMRECHNENWERTMET(double x, double y, double& easting, double& northing, int zone) {
  double e = 0, n = 0;
  if (coordtrans4(x, y, 6, 10, &e, &n, 3, 10, zone) != 1) {
    char* text = nullptr;
    geterrorcode(&text);  // resets the library's error code; the text is not shown
    return false;
  }
  easting = e;
  northing = n;
  return true;
}

void scaleAxis(double low, double high, double metres, double& step, double& end1, double& end2) {
  // An extent that is not positive has no logarithm: no bar.
  if (!(metres > 0) || !std::isfinite(metres)) {
    end1 = end2 = 0.0;
    return;
  }
  step = std::pow(10.0, std::trunc(std::log10(metres)));
  const double s = (high - low) * step / metres;
  if (s > 0) {
    const double e = ((high - low) - s) / 2;
    end1 = low + e;
    end2 = high - e;
  } else {
    end1 = end2 = 0.0;
  }
}

bool GpsPlotTrack::NEWPOINT(double x, double y) {
  std::string error;
  if (!UMRECHNENWERTGEO(x, y, x, y, &error)) {
    if (error_) error_(error);
    return false;
  }
  const double w = _FXMAX - _FXMIN;
  const double h = _FYMAX - _FYMIN;
  if (w == 0 && h == 0) {
    constexpr double d = 1.0 / 36000.0;
    _FXMIN = x - d / 2;
    _FXMAX = x + d / 2;
    _FYMIN = y - d / 2;
    _FYMAX = y + d / 2;
    _LNEUZEICHNEN = true;
  } else {
    if (x <= _FXMIN) {
      _FXMIN = x - 0.25 * w;
      _LNEUZEICHNEN = true;
    } else if (x >= _FXMAX) {
      _FXMAX = x + 0.25 * w;
      _LNEUZEICHNEN = true;
    }
    if (y <= _FYMIN) {
      _FYMIN = y - 0.25 * h;
      _LNEUZEICHNEN = true;
    } else if (y >= _FYMAX) {
      _FYMAX = y + 0.25 * h;
      _LNEUZEICHNEN = true;
    }
  }
  if (_LNEUZEICHNEN) computeScales();
  if (_APUNKTE.size() >= kMaxPoints) _APUNKTE.erase(_APUNKTE.begin());
  _APUNKTE.push_back({x, y});
  return true;
}

void GpsPlotTrack::computeScales() {
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  if (!UMRECHNENWERTMET(_FXMIN, _FYMIN, e1, n1, 0)) return;
  const int zone = static_cast<int>(std::trunc(e1 / 1000000.0));
  if (!UMRECHNENWERTMET(_FXMAX, _FYMAX, e2, n2, zone)) return;
  scaleAxis(_FXMIN, _FXMAX, e2 - e1, _FSCHRITTX, _FSKALAX1, _FSKALAX2);
  scaleAxis(_FYMIN, _FYMAX, n2 - n1, _FSCHRITTY, _FSKALAY1, _FSKALAY2);
}

void GpsPlotTrack::RESET() {
  _LHINTERGRUND = true;
  _FXMIN = _FXMAX = _FYMIN = _FYMAX = 0.0;
  _APUNKTE.clear();
}

std::string GpsPlotTrack::scaleLabel(double step) {
  if (step < 1000) return trimmedStart(platform::Str(step, 3, 0), kBlank) + " m";
  const double km = step / 1000;
  // Beyond the 3-character field the number keeps all its digits.
  return trimmedStart(km < 1000 ? platform::Str(km, 3, 0) : platform::StrTrimmed(km, 0), kBlank) + " km";
}

std::string GpsPlotTrack::edgeLabel(double value) { return trimmedStart(platform::Str(value, 10, 5), kBlank); }

}  // namespace kv::gps
