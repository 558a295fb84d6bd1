#pragma once
// The program's icon and the pictures of the message windows, drawn as SVG in resources/icons and
// compiled into the program (Qt resources :/icons/ICOAPP_FRM and :/bitmaps/bmpFehler, bmpErfolg,
// bmpHinweis, the names the bitmap loader of the graphics library looks up too).

#include <QIcon>
#include <QImage>

namespace kv::shell {

// The program icon: the window icon of the shell and of the graphics windows, the small icon of
// the dialogs.
class ICOAPP_FRM : public QIcon {
public:
    ICOAPP_FRM();
};

// The 64 x 64 pictures of the error, success and hint windows (transparent outside the picture).
class BMPFEHLER : public QImage {
public:
    BMPFEHLER();
};
class BMPERFOLG : public QImage {
public:
    BMPERFOLG();
};
class BMPHINWEIS : public QImage {
public:
    BMPHINWEIS();
};

// A picture resource rendered at the given size; a null image when it is missing.
QImage renderPicture(const char* resource, int width, int height);

}  // namespace kv::shell
