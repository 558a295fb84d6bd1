// Enhanced-metafile playback: the platform's metafiles are SVG pictures.
#include "platform/gdi/gdi.h"

#include "platform/gdi/painter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace platform::gdi {

struct EnhMetaFile::Renderer {
  QSvgRenderer svg;
};

EnhMetaFile::EnhMetaFile(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

EnhMetaFile::~EnhMetaFile() = default;

Size EnhMetaFile::frameSize() const {
  const QSize s = renderer_->svg.defaultSize();
  return Size{s.width(), s.height()};
}

EnhMetaFileHandle getEnhMetaFile(const std::string& path) {
  const QString name = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  auto renderer = std::make_unique<EnhMetaFile::Renderer>();
  if (bytes.isEmpty() || !renderer->svg.load(bytes) || !renderer->svg.isValid()) return nullptr;
  // Stretched without keeping the aspect, as a metafile frame is.
  renderer->svg.setAspectRatioMode(Qt::IgnoreAspectRatio);
  return EnhMetaFileHandle(new EnhMetaFile(std::move(renderer)));
}

bool playEnhMetaFile(DeviceContext& dc, const EnhMetaFile& metafile, const Rect& box) {
  const Point a = dc.toDevice({box.left, box.top});
  const Point b = dc.toDevice({box.right, box.bottom});
  const QRect target(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  if (target.isEmpty()) return false;
  DeviceContext::Painter p(dc);
  if (!p) return false;
  // The SVG renderer antialiases whatever the painter asks, and the layer draws without
  // antialiasing everywhere: the picture is rendered apart and each pixel is either covered (at
  // least half, in its own colour) or left open.
  QImage picture(target.size(), QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return false;
  picture.fill(Qt::transparent);
  {
    QPainter own(&picture);
    metafile.renderer_->svg.render(&own, QRectF(0, 0, target.width(), target.height()));
  }
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xFF000000u) : 0u;
  }
  p->drawImage(target.topLeft(), picture);
  return true;
}

}  // namespace platform::gdi
