#include "kartovia/shell/startup.h"

#include <clocale>
#include <ctime>
#include <cstdio>

#include "landmath32.h"
#include "platform/dbase/dbase.h"

namespace kv::shell {

void applyRuntimeSettings() {
    platform::dbase::setDeletedHidden(true);
    platform::dbase::setDefaultCodePage(1);  // the OEM code page
    // The program's number texts never depend on the locale; this keeps C library formatting
    // (and anything built on it) at "." even after the window layer took the user's locale.
    std::setlocale(LC_NUMERIC, "C");
}

void applyLibrarySettings() {
    setmultithreading(0);
    setstaticuse(1);
    setstringallocate(1);
}

std::string programDateText(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

std::string programTimeText(std::chrono::hh_mm_ss<std::chrono::seconds> time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

namespace {
std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    return local;
}
}  // namespace

std::string todayText() {
    std::tm t = localNow();
    using namespace std::chrono;
    return programDateText(year_month_day{year{t.tm_year + 1900}, month{static_cast<unsigned>(t.tm_mon + 1)},
                                          day{static_cast<unsigned>(t.tm_mday)}});
}

std::string nowText() {
    std::tm t = localNow();
    using namespace std::chrono;
    return programTimeText(hh_mm_ss<seconds>(hours{t.tm_hour} + minutes{t.tm_min} + seconds{t.tm_sec}));
}

int APP::START() {
    if (!GETPFADE(context_, directories_)) {
        host_.processPendingEvents();
        // Reported as a failure, not as a normal end.
        return kExitStartupFailed;
    }
    applyRuntimeSettings();
    applyLibrarySettings();
    return host_.runWindows(directories_);
}

}  // namespace kv::shell
