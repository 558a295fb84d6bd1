#include "kartovia/shell/wait_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "kartovia/util/windowplace.h"
#include "platform/ui/fonts.h"

namespace kv::shell {

namespace ui = platform::ui;

namespace {

const ui::FontDef kFont("MS Sans Serif", 10, true);

std::string integerPart(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

double systemTimeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction =
        std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace

std::vector<std::string> waitBoxLines(std::string_view text) {
    const std::string_view separator = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    for (;;) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos) {
            lines.emplace_back(text);
            return lines;
        }
        lines.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
}

WAITBOX::WAITBOX(ui::Window* owner, std::optional<std::string> caption, std::optional<std::string> text,
                 std::optional<double> waitTime, WaitBoxClock clock)
    : ui::Window(owner, ui::WindowKind::Dialog), clock_(std::move(clock)) {
    if (!clock_.timeOfDay) clock_.timeOfDay = systemTimeOfDay;
    if (!clock_.idle) clock_.idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    margin_ = kMargin;
    const QFont font = ui::qfontFor(kFont);
    canvas().setFont(font);
    waitTime_ = waitTime && *waitTime > 0 ? *waitTime : 0.0;
    prefix_ = caption.value_or(std::string());
    if (waitTime_ == 0.0 && !prefix_.empty()) {
        setCaption(prefix_);
    } else if (prefix_.empty()) {
        setCaption(integerPart(waitTime_));
    } else {
        prefix_ += " -- ";
        setCaption(prefix_ + integerPart(waitTime_));
    }
    lines_ = waitBoxLines(text.value_or("Bitte warten!"));
    const QFontMetrics metrics(font);
    if (!lines_.empty()) lineHeight_ += metrics.height();
    int width = 0;
    for (const std::string& line : lines_)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(line)));
    const int height = static_cast<int>(lines_.size()) * lineHeight_;
    setCanvasSize({width + 2 * margin_, height + 2 * margin_});
    setFixedSize(size());
    if (owner != nullptr)
        FENAUFFENZENTRIEREN(*this);
    else
        FENZENTRIEREN(*this);
}

void WAITBOX::paintCanvas(QPaintEvent&) {
    QPainter painter(&canvas());
    painter.setFont(canvas().font());
    painter.setPen(palette().color(QPalette::WindowText));
    // From the bottom up: the last line a margin above the lower edge, each earlier one a line
    // higher.
    const int n = static_cast<int>(lines_.size());
    const int bottom = canvas().height() - margin_;
    for (int i = 0; i < n; ++i) {
        const QRect cell(margin_, bottom - (n - i) * lineHeight_, canvas().width() - margin_, lineHeight_);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(lines_[static_cast<std::size_t>(i)]));
    }
}

WAITBOX& WAITBOX::SHOW(int showState) {
    if (showState == 2)
        showMinimized();
    else
        showWindow();
    canvas().repaint();
    QCoreApplication::processEvents();
    if (waitTime_ <= 0.0) return *this;

    double now = clock_.timeOfDay();
    const double end = now + waitTime_;
    long long remaining = static_cast<long long>(std::trunc(waitTime_ + 0.01));
    long long lastSecond = static_cast<long long>(std::trunc(now));
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        now = clock_.timeOfDay();
        if (static_cast<long long>(std::trunc(now)) > lastSecond) {
            --remaining;
            ++lastSecond;
            setCaption(prefix_ + std::to_string(remaining));
        }
        // Past the end, or the day has turned.
        if (now > end || now <= 1.0) break;
        clock_.idle();
    }
    ENDDIALOG();
    return *this;
}

void WAITBOX::ENDDIALOG() {
    ended_ = true;
    hideWindow();
}

}  // namespace kv::shell
