#pragma once
// The position plot's track and its scales in plain C++: the window (DTAGPSPOS) draws what this
// holds. Positions arrive in the GPS notation (coordinate system 32: degrees and minutes run
// together, south and west negative, reference system 10) and are kept in decimal degrees
// (system 6). The plotted area starts as a square of 0.1" around the first position and grows by
// a quarter of its extent beyond every position on or outside an edge; it never shrinks. The
// scale bars are powers of ten of metres, measured on the transverse Mercator grid (system 3) of
// the south-west corner's zone.

#include <functional>
#include <string>
#include <vector>

namespace kv::gps {

// System 32 to system 6 (reference 10 both); on failure the library's error text, outputs kept.
bool UMRECHNENWERTGEO(double x, double y, double& longitude, double& latitude, std::string* error);
// System 6 to system 3 (reference 10 both) in the zone (0: chosen from the point, written into
// the easting as millions); on failure the outputs are kept.
bool UMRECHNENWERTMET(double x, double y, double& easting, double& northing, int zone);

struct PlotPoint {
  double x = 0.0;  // longitude, decimal degrees
  double y = 0.0;  // latitude
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

class GpsPlotTrack {
 public:
  static constexpr std::size_t kMaxPoints = 2500;

  // Where a position that cannot be converted is reported (the error window).
  explicit GpsPlotTrack(std::function<void(const std::string&)> error = {}) : error_(std::move(error)) {}

  // Adds a position in system 32: false (nothing changed) when it cannot be converted.
  bool NEWPOINT(double x, double y);
  // Empties the track and the area; the scales and the full-redraw flag stay.
  void RESET();

  // The scale bar's label for a step in metres: "1 m" ... "100 m", "1 km" ... "100 km"; a step
  // of 1000 km or more in whole kilometres without the 3-character limit ("1000 km").
  static std::string scaleLabel(double step);
  // An edge label: 5 decimals, without leading blanks.
  static std::string edgeLabel(double value);
  bool hasHorizontalScale() const { return !(_FSKALAX1 == 0.0 && _FSKALAX2 == 0.0); }
  bool hasVerticalScale() const { return !(_FSKALAY1 == 0.0 && _FSKALAY2 == 0.0); }

  std::vector<PlotPoint> _APUNKTE;
  double _FXMIN = 0.0, _FXMAX = 0.0, _FYMIN = 0.0, _FYMAX = 0.0;
  double _FSKALAX1 = 0.0, _FSKALAX2 = 0.0, _FSKALAY1 = 0.0, _FSKALAY2 = 0.0;
  double _FSCHRITTX = 0.0, _FSCHRITTY = 0.0;
  bool _LNEUZEICHNEN = false;
  bool _LHINTERGRUND = true;

 private:
  void computeScales();
  std::function<void(const std::string&)> error_;
};

// One axis of the scale: the step (a power of ten of metres) and the bar's ends for an area
// from `low` to `high` degrees that measures `metres`; no bar (ends 0.0) when the extent or the
// bar is not positive. The step is left unchanged then.
void scaleAxis(double low, double high, double metres, double& step, double& end1, double& end2);

}  // namespace kv::gps
