// A memory bitmap that logs every draw object it draws: its kind, its parameters in world units and
// the context's colours, pen and font at that moment. Measuring texts (GETSTRINGWIDTH,
// GETSTRINGHEIGHT) are not logged. The objects are drawn as well, so the picture can be saved.
#pragma once

#include "kartovia/graphics/core/curveObjects.h"
#include "kartovia/graphics/core/markerObjects.h"
#include "kartovia/graphics/core/objectString.h"
#include "kartovia/graphics/core/shapeObjects.h"
#include "kartovia/graphics/windows/gMemory.h"

#include <QImage>

#include <string>
#include <typeinfo>
#include <vector>

namespace kvtest {

struct Drawn {
  std::string kind;  // rectangle, line, polygon, lines, text, markers, points, sector, spline, other
  // rectangle: x1 y1 x2 y2 fill align; line: x1 y1 x2 y2; polygon: fill; text: x y align;
  // sector: x y rx ry start end kind fill align; spline: smoothing.
  std::vector<double> v;
  kv::PointArray points;                 // polygon, lines, spline
  std::vector<kv::GroupPoint> group;     // markers, points
  std::string text;
  kv::COLORREF line = 0, fill = 0, textColour = 0;
  kv::LONG width = 0, pattern = 0, markerKind = 0;
  double fontAngle = 0, fontWidth = 0, fontHeight = 0;
  kv::DWORD fontRespond = 0;
  bool hasFont = false;
};

class RecordingMemory : public kv::GMEMORY {
 public:
  RecordingMemory(int width, int height) {
    INIT(2.0, width, height, false);
    _PBITMAPDC->image()->fill(0xFFFFFFFFu);
    log.clear();  // what the context's set-up drew
  }
  kv::GRAPHICS& g() { return *_OGRAPHICS; }
  QImage& image() { return *_PBITMAPDC->image(); }

  using kv::GMEMORY::DRAW;
  void DRAW(kv::DRAWOBJECT& object) override {
    record(object);
    kv::GMEMORY::DRAW(object);
  }

  // The entries of one kind, in drawing order.
  std::vector<Drawn> of(const std::string& kind) const {
    std::vector<Drawn> out;
    for (const Drawn& d : log)
      if (d.kind == kind) out.push_back(d);
    return out;
  }

  std::vector<Drawn> log;

 private:
  void record(kv::DRAWOBJECT& object) {
    Drawn d;
    if (auto* s = dynamic_cast<kv::OBJECTSTRING*>(&object)) {
      if (s->_LMEASURE) return;
      d.kind = "text";
      d.v = {s->_FPOSX, s->_FPOSY, static_cast<double>(s->_WALIGN)};
      d.text = s->_CTEXT;
    } else if (auto* r = dynamic_cast<kv::OBJECTRECTANGLE*>(&object)) {
      d.kind = "rectangle";
      d.v = {r->_FX1, r->_FY1, r->_FX2, r->_FY2, static_cast<double>(r->_WFILL), static_cast<double>(r->_WALIGN)};
    } else if (auto* l = dynamic_cast<kv::OBJECTLINE*>(&object)) {
      d.kind = "line";
      d.v = {l->_FX1, l->_FY1, l->_FX2, l->_FY2};
    } else if (auto* p = dynamic_cast<kv::OBJECTPOLYGON*>(&object)) {
      d.kind = "polygon";
      d.points = p->_APOINTS;
      d.v = {static_cast<double>(p->_WFILL)};
    } else if (auto* g = dynamic_cast<kv::OBJECTLINIENGROUP*>(&object)) {
      d.kind = "lines";
      d.points = g->_APOINTS;
    } else if (auto* m = dynamic_cast<kv::OBJECTMARKERGROUP*>(&object)) {
      d.kind = "markers";
      d.group = m->_APOINTS;
    } else if (auto* pg = dynamic_cast<kv::OBJECTPOINTGROUP*>(&object)) {
      d.kind = "points";
      d.group = pg->_APOINTS;
    } else if (auto* e = dynamic_cast<kv::OBJECTELLIPSEPART*>(&object)) {
      d.kind = "sector";
      d.v = {e->_FPOSX,      e->_FPOSY,     e->_FRADIUSX,
             e->_FRADIUSY,   e->_FSTARTANGLE, e->_FENDANGLE,
             static_cast<double>(e->_WKIND), static_cast<double>(e->_WFILL), static_cast<double>(e->_WALIGN)};
    } else if (auto* sp = dynamic_cast<kv::OBJECTSPLINE*>(&object)) {
      d.kind = "spline";
      d.points = sp->_APOINTS;
      d.v = {sp->_FSMOOTH};
    } else {
      d.kind = std::string("other ") + typeid(object).name();
    }
    const kv::GRAPHICS& c = *_OGRAPHICS;
    d.line = c._NLINECOLOR;
    d.fill = c._NFILLCOLOR;
    d.textColour = c._NTEXTCOLOR;
    d.width = c._NLINEWIDTH;
    d.pattern = c._NLINEPATTERN;
    d.markerKind = c._NMARKERSURF;
    d.fontAngle = c._FFONTANGLE;
    d.fontWidth = c.fontWidth();
    d.fontHeight = c.fontHeight();
    d.fontRespond = c._NFONTRESPOND;
    d.hasFont = c._PFONT != nullptr;
    log.push_back(std::move(d));
  }
};

}  // namespace kvtest
