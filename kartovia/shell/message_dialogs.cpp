#include "kartovia/shell/message_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "kartovia/shell/pictures.h"
#include "platform/ui/styles.h"

namespace kv::shell {

namespace ui = platform::ui;

const ui::FormLayout& DLGMELDUNG_FRM() {
    static const ui::FormLayout layout = [] {
        ui::FormLayout l;
        l.name = "DLGMELDUNG_FRM";
        l.rect = {0, 0, 192, 38};
        l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
        l.style = ui::WS_POPUP;
        l.fonts = {ui::FontDef("Arial", 10, true)};
        l.controls = {ui::ControlRow(100, ui::ControlKind::Label, "TEXT1", "Meldung", {2, 2, 142, 36},
                                     ui::WS_VISIBLE | ui::WS_CHILD | ui::SS_LEFT | ui::SS_NOPREFIX, 0, 1)};
        return l;
    }();
    return layout;
}

namespace {
QImage pictureOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error: return BMPFEHLER();
        case MessageKind::Success: return BMPERFOLG();
        case MessageKind::Hint: return BMPHINWEIS();
    }
    return {};
}
}  // namespace

MessageDialog::MessageDialog(MessageWindow& model)
    : ui::Window(nullptr, ui::WindowKind::Dialog), model_(model), picture_(pictureOf(model.kind())) {
    // A caption without close box; never activated, never focused.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowIcon(ICOAPP_FRM());
    QPalette white = canvas().palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    canvas().setPalette(white);
    canvas().setAutoFillBackground(true);
    form_ = ui::buildForm(*this, DLGMELDUNG_FRM());
    text_ = form_.byName("TEXT1");
    text_->widget().setPalette(white);
    text_->widget().setAutoFillBackground(true);
    // The text lies in an area at the layout's place that scrolls what it cannot show.
    // From the window's size: the canvas widget takes its own only when it is laid out.
    const ui::Extent layoutCanvas = canvasSize();
    layoutCanvas_ = QSize(layoutCanvas.width, layoutCanvas.height);
    layoutText_ = text_->widget().geometry();
    area_ = new QScrollArea(&canvas());
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setPalette(white);
    area_->viewport()->setAutoFillBackground(true);
    area_->setGeometry(layoutText_);
    area_->setWidget(&text_->widget());
    area_->show();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { model_.TIMEREVENT(1); });
    model_.setView(&view_);
    view_.setCaption(model_.caption());
    view_.setText(model_.text());
}

MessageDialog::~MessageDialog() { model_.setView(nullptr); }

void MessageDialog::fitText() {
    auto& label = static_cast<QLabel&>(text_->widget());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    const int marginWidth = layoutCanvas_.width() - layoutText_.width();
    const int marginHeight = layoutCanvas_.height() - layoutText_.height();
    const int maxWidth = std::max(layoutText_.width(), available.width() * 2 / 3 - marginWidth);
    const int maxHeight = std::max(layoutText_.height(), available.height() / 2 - marginHeight);

    // As wide as its longest line wants, within the bounds; a word no line can break may make
    // the text wider than its area.
    const QFontMetrics metrics(label.font());
    const int slack = metrics.averageCharWidth();
    int widestLine = 0, widestWord = 0;
    for (const QString& line : label.text().split(QLatin1Char('\n'))) {
        widestLine = std::max(widestLine, metrics.horizontalAdvance(line));
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
    }
    const int areaWidth = std::clamp(widestLine + slack, layoutText_.width(), maxWidth);
    int textWidth = std::max(areaWidth, widestWord + slack);
    int textHeight = label.heightForWidth(textWidth);
    const int areaHeight = std::clamp(textHeight, layoutText_.height(), maxHeight);
    if (textHeight > areaHeight && textWidth == areaWidth) {
        // The vertical scroll bar takes its room from the text's width.
        textWidth -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        textHeight = label.heightForWidth(textWidth);
    }
    label.resize(textWidth, textHeight);
    area_->resize(areaWidth, areaHeight);
    const int frame = height() - canvasSize().height;
    setFixedSize(areaWidth + marginWidth, areaHeight + marginHeight + frame);
}

int MessageDialog::outerHeight() const {
    // The three windows are alike: the frame of one that is shown holds for all. It is known
    // only once the window manager has shown a window; the first message stacks one window
    // alone, so the estimate before that never places a window.
    static int frameExtra = -1;
    if (isVisible()) {
        frameExtra = std::max(frameGeometry().height() - height(), 0);
        return height() + frameExtra;
    }
    return height() + (frameExtra >= 0 ? frameExtra : style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

void MessageDialog::paintCanvas(QPaintEvent&) {
    // The picture's lower left corner lies one pixel above the bottom, at the right edge.
    QPainter painter(&canvas());
    const int w = canvas().width(), h = canvas().height();
    painter.drawImage(QPoint(w - picture_.width(), h - 1 - picture_.height()), picture_);
}

bool MessageDialog::queryClose() {
    model_.HIDEMELDUNG();
    return false;
}

void MessageDialog::View::setCaption(const std::string& caption) { d_.setCaption(caption); }

void MessageDialog::View::setText(const std::string& text) {
    d_.text_->setText(text);
    d_.fitText();
}

void MessageDialog::View::showNoActivate() {
    d_.show();
    d_.raise();
}

void MessageDialog::View::hide() { d_.QWidget::hide(); }

void MessageDialog::View::moveTo(int x, int y) {
    if (d_.stackHeight_ != nullptr) *d_.stackHeight_ = d_.outerHeight();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint topLeft = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    d_.move(topLeft + QPoint(x, y));
    d_.raise();
}

void MessageDialog::View::startTimer(int milliseconds) { d_.timer_.start(milliseconds); }

void MessageDialog::View::stopTimer() { d_.timer_.stop(); }

MessageDialogs::MessageDialogs(MessageWindows& windows)
    : error(windows.error), success(windows.success), hint(windows.hint) {
    windows.windowHeight = error.outerHeight();
    for (MessageDialog* d : {&error, &success, &hint}) d->setStackHeight(&windows.windowHeight);
}

}  // namespace kv::shell
