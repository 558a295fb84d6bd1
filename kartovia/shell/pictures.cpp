#include "kartovia/shell/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kv::shell {

QImage renderPicture(const char* resource, int width, int height) {
    QSvgRenderer renderer(QString::fromLatin1(resource));
    if (!renderer.isValid() || width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

ICOAPP_FRM::ICOAPP_FRM() {
    // Rendered per size, so every size the desktop asks for stays sharp.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        addPixmap(QPixmap::fromImage(renderPicture(":/icons/ICOAPP_FRM", size, size)));
}

BMPFEHLER::BMPFEHLER() : QImage(renderPicture(":/bitmaps/bmpFehler", 64, 64)) {}
BMPERFOLG::BMPERFOLG() : QImage(renderPicture(":/bitmaps/bmpErfolg", 64, 64)) {}
BMPHINWEIS::BMPHINWEIS() : QImage(renderPicture(":/bitmaps/bmpHinweis", 64, 64)) {}
BMPGPSCHART::BMPGPSCHART() : QImage(renderPicture(":/bitmaps/bmpGpsChart", 32, 32)) {}
BMPPORTRAIT::BMPPORTRAIT() : QImage(renderPicture(":/bitmaps/bmpPortrait", 316, 124)) {}
BMPSMILEY::BMPSMILEY() : QImage(renderPicture(":/bitmaps/bmpSmiley", 31, 31)) {}

}  // namespace kv::shell
