#pragma once
// The program's icon and its pictures, drawn as SVG in resources/icons and compiled into the
// program (Qt resources :/icons/ICOAPP_FRM and :/bitmaps/bmpGpsChart, bmpFehler, bmpErfolg,
// bmpHinweis, bmpPortrait, bmpSmiley, the names the bitmap loader of the graphics library looks up
// too).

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

// The 32 x 32 picture of the GPS window's plot button.
class BMPGPSCHART : public QImage {
public:
    BMPGPSCHART();
};
// The 316 x 124 picture of the file settings window's picture button.
class BMPPORTRAIT : public QImage {
public:
    BMPPORTRAIT();
};
// The 31 x 31 picture of the main window's fractal button (its top-left colour is the one shown
// through).
class BMPSMILEY : public QImage {
public:
    BMPSMILEY();
};

// A picture resource rendered at the given size; a null image when it is missing.
QImage renderPicture(const char* resource, int width, int height);

}  // namespace kv::shell
