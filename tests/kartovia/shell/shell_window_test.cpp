// The shell window on Qt offscreen: INIT and the greeting wait, the background, the status bar and
// menu, the message windows, the registry through the shell, the closing question and the close,
// Config through INIT and CLOSE, the main window's hooks, addresses and help; the program's failed
// start in a child process.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QUrl>
#include <map>

#include "kartovia/graphics/core/platformTypes.h"
#include "kartovia/shell/pictures.h"
#include "kartovia/shell/program.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/choice_dialogs.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/shell/startup.h"
#include "kartovia/util/inifiles.h"
#include "platform/sound/sound.h"
#include "platform/ui/userDialogs.h"
#include "kartovia/util/windowplace.h"
#include "shell_fakes.h"
#include "shell_test_support.h"
#include "windowTesting.h"

namespace {

namespace ui = platform::ui;
using kv::shell::WINSHELL;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

// The directories of a start on a temporary user directory, with the shipped language files.
struct ShellDirs {
    // Declared before the paths, which the constructor builds from it. The tests create this
    // struct before their shell, so the folder is removed only after the shell is gone.
    TempDir tmp;
    kv::shell::Directories d;
    ShellDirs() {
        d.programDirectory = tmp / "bin/";
        // The one path outside the temporary folder: the tests read the real language and help
        // files of the source tree.
        d.programDataDirectory = shelltest::resources();
        d.userDirectory = tmp / "user/";
        d.userDataDirectory = tmp / "user/UserData/";
        // The ini file lies directly in the user directory, so config() and the checks after a
        // close work on the same file.
        d.iniDirectory = d.userDirectory;
        std::filesystem::create_directories(d.userDataDirectory);
    }
    std::string ini() const { return d.userIniFile(); }
    // A Config section written before the start (CR LF, as the program writes it).
    void config(const std::string& lines) const { writeFile(ini(), "[Config]\r\n" + lines); }
};

// Options that keep the tests fast and observe what the shell does outside itself.
struct Observed {
    // Counts the calls of wait. The greeting's length is checked by this number, as no real time
    // passes.
    int rounds = 0;
    bool enabledDuringWait = false;
    std::vector<std::chrono::milliseconds> waits;
    std::vector<QUrl> opened;
    bool handlerFound = true;  // whether the desktop takes the addresses
    int quits = 0;
    // Null until Shell has built the window. A wait before that is counted, but the enabled state
    // is not looked at.
    WINSHELL* shell = nullptr;

    // The callbacks keep a pointer to this object, so it must stay at its address and outlive the
    // shell that gets the options.
    kv::shell::ShellOptions options() {
        kv::shell::ShellOptions o;
        // Returns at once, so forty rounds of the greeting cost the test no time.
        o.wait = [this](std::chrono::milliseconds d) {
            ++rounds;
            waits.push_back(d);
            if (shell != nullptr && shell->isEnabled()) enabledDuringWait = true;
        };
        // The returned value tells the shell whether the address was taken; with handlerFound
        // false the tests reach the error message for help pages.
        o.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return handlerFound;
        };
        // Counts the request and ends nothing; a real quit would stop the test program.
        o.quit = [this] { ++quits; };
        return o;
    }
};

// A shell with observed options, shown; the test's dialogs answer its questions.
struct Shell {
    // Stands before w: members are destroyed in reverse order, so the callbacks stay valid while
    // the window goes.
    Observed seen;
    std::unique_ptr<WINSHELL> w;
    explicit Shell(const ShellDirs& dirs, bool show = true) {
        w = std::make_unique<WINSHELL>(dirs.d, seen.options());
        seen.shell = w.get();
        if (show) {
            w->SHOW();
            // The background is painted from the event loop, after SHOW has returned. The result
            // of the wait is not used here; a test that needs the picture checks it itself.
            kvtest::settleUntil([&] { return !w->surface().isNull(); });
        }
    }
    WINSHELL* operator->() { return w.get(); }
};

// Looks for a popup first, then for an item, since a popup's title is held by its QMenu. An
// unknown id gives "?", so the comparison fails with a readable text and no null pointer is
// followed. The texts keep their ampersand, as in "&Quit".
std::string menuTitle(WINSHELL& shell, int id) {
    if (QMenu* m = shell.menuBinding().popup(id)) return m->title().toStdString();
    if (QAction* a = shell.menuBinding().action(id)) return a->text().toStdString();
    return "?";
}

TEST(ShellWindow, OpensAndWaitsOutTheGreeting) {
    struct Row {
        const char* name;
        std::string config;
        // Expected number of pauses. The first one is checked to be 100 ms; forty of that length
        // make 4 seconds, five make half a second.
        int rounds;
        const char* caption;
        const char* quit;
        const char* mode;
    } rows[] = {
        {"greeting on, German", "Sprache=ger\r\n", 40, "&Programm", "&Beenden", "Einzelpunkte"},
        {"greeting off, English", "Sprache=eng\r\nBegruessung=F\r\n", 5, "&Program", "&Quit", "Single points"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShellDirs dirs;
        dirs.config(r.config);
        Shell shell(dirs);
        EXPECT_EQ(kv::shell::shellObject(), shell.w.get());
        EXPECT_EQ(shell.seen.rounds, r.rounds);
        EXPECT_EQ(shell.seen.waits.front(), std::chrono::milliseconds(100));
        // The window is visible during the greeting but takes no input; it must be enabled again
        // once the rounds are over, as the next line checks.
        EXPECT_FALSE(shell.seen.enabledDuringWait);
        EXPECT_TRUE(shell->isEnabled());
        EXPECT_TRUE(shell->isVisible());
        EXPECT_EQ(shell->caption(), "KARTOVIA 17.02");
        EXPECT_FALSE(shell->windowIcon().isNull());
        EXPECT_FALSE(shell->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

        // The menu: its four popups, quit at row 16, the help's contents at row 58.
        EXPECT_EQ(menuTitle(*shell.w, 24501), r.caption);
        EXPECT_EQ(menuTitle(*shell.w, 24516), r.quit);
        EXPECT_EQ(shell->menu().SUCHEITEM("MENUE1_4_5"), 24558);
        EXPECT_EQ(shell->menuBar()->actions().size(), 4);
        EXPECT_EQ(shell->menuBar(), shell->menuBinding().bar());

        // Status bar: message area, mode, date, clock.
        const auto& items = shell->statusBar().items();
        // Stops on a wrong count, because the items are then reached by index. The clock at index
        // 3 is not compared, as its text depends on the moment.
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[1].name, "SB_STATUS");
        EXPECT_EQ(items[2].name, "SB_DATE");
        EXPECT_EQ(items[2].text, kv::shell::todayText());
        EXPECT_EQ(shell->statusBarView().panel("SB_DATE")->text().toStdString(), kv::shell::todayText());
        EXPECT_FALSE(shell->statusBar().ERRORMESSAGEBEEP);
        EXPECT_EQ(shell->statusBar().messageTimeout, 7);
        // Read from the language texts and not from the status bar: without a main window the
        // shell writes no mode there.
        EXPECT_EQ(shell->_ATEXTE().text(16 + 1), r.mode);

        // The background: the gradient from colour 4 at the top left, the white program name
        // at 0.3 of the height from the top.
        const QImage s = shell->surface();
        // Stops here if nothing was painted in time; the pixel checks below need a picture.
        ASSERT_FALSE(s.isNull());
        EXPECT_EQ(s.size(), QSize(shell->canvasSize().width, shell->canvasSize().height));
        EXPECT_EQ(QColor(s.pixel(1, 1)), QColor(153, 204, 153));
        int white = 0;
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, s.height() * 3 / 10) == qRgb(255, 255, 255)) ++white;
        // A lower bound is enough: the number of pure white pixels in one row of the lettering
        // depends on the font and its smoothed edges.
        EXPECT_GT(white, 10);
    }
}

TEST(ShellWindow, MessageWindowsStackBeepAndHide) {
    std::vector<unsigned> beeps;
    // The handler is process-wide and refers to the local vector, so the previous one is kept and
    // put back at the end of the test.
    auto previous = platform::setBeepHandler([&](unsigned kind) {
        beeps.push_back(kind);
        return true;
    });
    ShellDirs dirs;
    dirs.config("Sprache=ger\r\nBegruessung=F\r\n");
    Shell shell(dirs);
    auto& m = shell->messages();
    auto& d = shell->messageDialogs();

    // The order of these calls is hint, error, success, while the stack below is success, error,
    // hint: the place depends on the kind of message, not on when it came.
    m.hint.HINWEISMELDUNG("Hinweis eins");
    m.error.FEHLERMELDUNG("Fehler & mehr");
    m.success.ERFOLGSMELDUNG("Fertig", 1234);
    kvtest::settle();
    // The step from one window to the next. It is at least the height of the window without its
    // frame. With a step of 150 the tops would lie at 10, 160 and 310.
    const int h = m.windowHeight;
    EXPECT_GT(h, d.error.height() - 1);
    // Success on top, then error, then hint, at the left screen edge.
    EXPECT_EQ(d.success.frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(d.error.frameGeometry().topLeft(), QPoint(10, 10 + h));
    EXPECT_EQ(d.hint.frameGeometry().topLeft(), QPoint(10, 10 + 2 * h));
    EXPECT_EQ(beeps, (std::vector<unsigned>{48, 16}));  // 1234 is silent
    for (kv::shell::MessageDialog* w : {&d.error, &d.success, &d.hint}) {
        EXPECT_TRUE(w->isVisible());
        // A message must not take the keyboard from the window in which the user is typing.
        EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(w->picture().size(), QSize(64, 64));
        EXPECT_TRUE(w->timer().isActive());
        // In milliseconds: each window hides by itself after 15 seconds.
        EXPECT_EQ(w->timer().interval(), 15000);
    }
    EXPECT_EQ(d.error.caption(), "Fehler");
    EXPECT_EQ(d.success.caption(), "Erfolg");
    // The text shows an ampersand as it is.
    EXPECT_EQ(static_cast<QLabel&>(d.error.textControl().widget()).text().toStdString(), "Fehler & mehr");

    // The error window's time runs out: it hides, the others stay where they are.
    d.error.timer().start(1);
    // The timer was restarted with 1 ms, so its normal timeout runs here without the wait of 15
    // seconds.
    ASSERT_TRUE(kvtest::settleUntil([&] { return !d.error.isVisible(); }));
    EXPECT_FALSE(m.error.visible());
    // The error outlives its window: the flag and the text can still be asked for after the window
    // has hidden.
    EXPECT_TRUE(m.error.FEHLERKONTROLLE());
    EXPECT_EQ(m.error.GETFEHLER(), "Fehler & mehr");
    EXPECT_EQ(d.hint.frameGeometry().topLeft(), QPoint(10, 10 + 2 * h));
    // A new hint: the hidden error window takes no room.
    m.hint.HINWEISMELDUNG("Hinweis zwei");
    // The places are worked out anew when a message arrives, not when a window hides. Success is
    // still visible on top, so the hint moves up by one step only, from 10 + 2h to 10 + h.
    kvtest::settle();
    EXPECT_EQ(d.hint.frameGeometry().topLeft(), QPoint(10, 10 + h));
    // The user closing a message window only hides it.
    d.hint.close();
    kvtest::settle();
    EXPECT_FALSE(d.hint.isVisible());
    EXPECT_FALSE(m.hint.visible());
    // Needed before the test returns, as the handler in place refers to a vector that ends with
    // it.
    platform::setBeepHandler(previous);
}

// The error window shows its whole text: a long one makes it wider and taller within its bounds
// and scrolls the rest; a short one leaves the layout's size. The windows below move down by the
// taller window's height.
TEST(ShellWindow, MessageWindowsShowTheirWholeText) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\n");
    Shell shell(dirs);
    auto& m = shell->messages();
    auto& d = shell->messageDialogs();
    // Both windows shown once, so the frame's height is known when they are stacked.
    m.error.FEHLERMELDUNG("Fehler");
    m.hint.HINWEISMELDUNG("A hint");
    kvtest::settle();
    // The size for a short text, taken before any long one: the rows below compare against it to
    // tell growing from staying.
    const QSize layoutSize = d.error.size();
    // A long path without blanks, so that the width of the window is put to the test as well as
    // its height.
    const QString folder = QStringLiteral("/home/surveyor/.local/share/kartovia/UserData/");
    const std::string line = shell->_ATEXTE().text(21) + " ";
    std::string five = shell->_ATEXTE().text(16);
    for (int n : {3, 7, 12, 18, 25})
        five += "\r\n" + line + std::to_string(n) + ": " + shell->_ATEXTE().text(22) + "\r\n" +
                (folder + QStringLiteral("points-%1.txt --> ").arg(n) + folder + QStringLiteral("utm/points-%1.txt").arg(n))
                    .toStdString();
    // Starts from the five notes and adds two hundred, more than the permitted height can show, so
    // the text area has to scroll.
    std::string many = five;
    for (int n = 0; n < 200; ++n) many += "\r\n" + line + std::to_string(n) + ": " + shell->_ATEXTE().text(23);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    struct Row {
        const char* name;
        std::string text;
        // Whether the window must become taller than the layout. The last row is short again after
        // the longest text, which checks that the window also shrinks back.
        bool grows;
    } rows[] = {{"a short text", "Fehler & mehr", false}, {"text 16 with five notes", five, true},
                {"two hundred notes", many, true}, {"a short one again", "Done.", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m.error.FEHLERMELDUNG(r.text);
        kvtest::settle();
        auto& label = static_cast<QLabel&>(d.error.textControl().widget());
        QString shown = QString::fromStdString(r.text);
        // The label receives plain line feeds, while the messages are built with CR LF.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(label.text(), shown);
        // Every line is laid out within the label, and the label lies wholly in the area or
        // the area scrolls over all of it.
        EXPECT_GE(label.height(), label.heightForWidth(label.width()));
        QScrollArea& area = d.error.textArea();
        const QSize view = area.viewport()->size();
        const bool whole = label.width() <= view.width() && label.height() <= view.height();
        // The range of a scroll bar must cover what does not fit: a label 900 high in a view of
        // 400 needs a maximum of at least 500.
        const bool scrolls = area.verticalScrollBar()->maximum() >= label.height() - view.height() &&
                             area.horizontalScrollBar()->maximum() >= label.width() - view.width();
        EXPECT_TRUE(whole || scrolls) << label.width() << "x" << label.height() << " in " << view.width() << "x"
                                      << view.height();
        // ... and the window shows all of the area.
        const ui::Extent canvas = d.error.canvasSize();
        EXPECT_TRUE(QRect(0, 0, canvas.width, canvas.height).contains(area.geometry()));
        EXPECT_TRUE(screen.contains(d.error.frameGeometry())) << "within the screen";
        if (r.grows) {
            EXPECT_GT(d.error.height(), layoutSize.height());
            // At most half the screen's height and two thirds of its width. The 1 allows for
            // rounding in the division.
            EXPECT_LE(d.error.height(), screen.height() / 2 + 1);
            // The layout itself may be wider than two thirds of a small screen, hence the larger
            // of the two values.
            EXPECT_LE(d.error.width(), std::max(layoutSize.width(), screen.width() * 2 / 3 + 1));
        } else {
            EXPECT_EQ(d.error.size(), layoutSize);
        }
        // The picture keeps its place at the lower right.
        EXPECT_EQ(d.error.picture().size(), QSize(64, 64));
        // The hint window below the error window, whatever its height.
        EXPECT_EQ(d.hint.frameGeometry().top(), d.error.frameGeometry().bottom() + 1);
    }
    // Text 16 with five notes needs no scrolling on this screen: every word can be read at once.
    m.error.FEHLERMELDUNG(five);
    kvtest::settle();
    auto& label = static_cast<QLabel&>(d.error.textControl().widget());
    EXPECT_LE(label.height(), d.error.textArea().viewport()->height());
    EXPECT_LE(label.width(), d.error.textArea().viewport()->width());
}

// A tool window of the registry: logs what it receives and removes itself when it closes.
struct Log : std::vector<std::string> {};

class FakeTool : public ui::Window, public kv::shell::ToolWindow {
public:
    // A top-level window without a parent. The log is held by reference and must outlive the tool.
    FakeTool(std::string key, Log& log) : ui::Window(nullptr, ui::WindowKind::TopLevel), key_(std::move(key)), log_(log) {}
    // Logs, leaves the registry, then hides. The shell is asked for at this moment because there
    // is none any more once it has closed. The object itself stays alive, as it belongs to the
    // test.
    void BUTBEENDEN() override {
        log_.push_back("close " + key_);
        if (auto* shell = kv::shell::shellObject()) shell->REMOVECHILD(this);
        hideWindow();
    }
    // Gives back what SHOW was last told; the real window is never minimised.
    bool isMinimised() const override { return minimised_; }
    bool isVisibleWindow() const override { return isShown(); }
    void placeTopLeft(int x, int y) override { kv::FENAUFFENPOSITIONIEREN(*this, x, y, std::nullopt, std::nullopt, true); }
    // Records the state without changing the window, so the log shows exactly what the shell asked
    // for.
    void SHOW(int state) override {
        log_.push_back("show " + key_ + " " + std::to_string(state));
        minimised_ = state == kv::shell::kShowMinimised;
    }
    void TOTOP() override {}

protected:
    std::string key_;
    Log& log_;
    bool minimised_ = false;
};

// Adds the interface for a language change. FakeTool lacks it, so a broadcast must pass over such
// a window.
class FakeDialogTool : public FakeTool, public kv::shell::SpracheReceiver {
public:
    using FakeTool::FakeTool;
    void SPRACHE() override { log_.push_back("sprache " + key_); }
};

TEST(ShellWindow, RegistryThroughTheShell) {
    ShellDirs dirs;
    dirs.config("Sprache=ger\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    Log log;
    FakeDialogTool koordsys("KOORDSYS", log), gps("GPS", log);
    FakeTool preview("SHAPEQUELL", log);
    // The calls can be chained. Their order matters for what follows: broadcasts go in this order,
    // closing goes in the reverse one.
    shell->REGISTERCHILD(&koordsys, "KOORDSYS", kv::shell::kKindDialog)
        .REGISTERCHILD(&preview, "SHAPEQUELL", kv::shell::kKindGraphics)
        .REGISTERCHILD(&gps, "GPS", kv::shell::kKindDialog);
    kv::shell::ToolWindow* found = nullptr;
    EXPECT_TRUE(shell->WINGET("GPS", found));
    EXPECT_EQ(found, &gps);

    // A language change reaches the shell itself, then the windows that implement it.
    shell->languages().setLanguage("eng");
    // Setting the language does not renew the windows by itself; the broadcast makes each receiver
    // take over the new texts.
    shell->registry().broadcastSPRACHE(shell.w.get(), nullptr);
    EXPECT_EQ(menuTitle(*shell.w, 24501), "&Program");
    // SHAPEQUELL is registered between the two but is no receiver, so it does not appear.
    EXPECT_EQ(log, (Log{{"sprache KOORDSYS", "sprache GPS"}}));

    // Minimising the shell minimises the windows with it; restoring restores them.
    log.clear();
    shell->showMinimized();
    // The change of the window state arrives as an event, so the loop must run before the log is
    // read.
    kvtest::settle();
    EXPECT_EQ(log, (Log{{"show KOORDSYS 2", "show SHAPEQUELL 2", "show GPS 2"}}));
    log.clear();
    shell->showNormal();
    kvtest::settle();
    EXPECT_EQ(log, (Log{{"show KOORDSYS 0", "show SHAPEQUELL 0", "show GPS 0"}}));

    // Closing: the open dialog windows are noted first, then the last registered closes first.
    log.clear();
    EXPECT_TRUE(shell->requestClose());
    EXPECT_EQ(log, (Log{{"close GPS", "close SHAPEQUELL", "close KOORDSYS"}}));
    // Noted before the windows close, since each one leaves the registry as it does. The order is
    // that of registration, and SHAPEQUELL is missing because its kind is graphics, not dialog.
    EXPECT_EQ(kv::GETINISTRING("Config", "FensOffen", dirs.ini()), "KOORDSYS GPS");
    EXPECT_EQ(shell.seen.quits, 1);
    // The global pointer and the registry are given up by the close, although the window object
    // still exists in this test.
    EXPECT_EQ(kv::shell::shellObject(), nullptr);
    EXPECT_FALSE(shell->registry().exists());
}

TEST(ShellWindow, ClosingQuestion) {
    struct Row {
        const char* name;
        const char* config;
        bool batch;
        // Answers handed to the scripted dialogs in advance, one for each expected question.
        std::vector<int> answers;
        // The answer decides three things together: the result of requestClose(), whether the
        // window goes, and whether quit is called.
        bool closes;
        std::size_t questions;
    } rows[] = {
        {"answered No", "", false, {ui::IDNO}, false, 1},
        {"answered Yes", "", false, {ui::IDYES}, true, 1},
        {"question switched off", "EndeNachfrage=F\r\n", false, {}, true, 0},
        {"batch run active", "", true, {}, true, 0},
        {"not T means off", "EndeNachfrage=t\r\n", false, {}, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ShellDirs dirs;
        dirs.config(std::string("Sprache=eng\r\nBegruessung=F\r\n") + r.config);
        // Both stand before the shell and so outlive it; the scope puts the scripted dialogs in
        // place of real message boxes, which would wait for a user.
        ui::ScriptedUserDialogs dialogs;
        ui::ScopedUserDialogs scoped(dialogs);
        for (int a : r.answers) dialogs.answerMessageBox(a);
        kv::shell::programFlags().batchActive = r.batch;
        Shell shell(dirs);
        EXPECT_EQ(shell->requestClose(), r.closes);
        // The flag is process-wide. It is cleared right after the close, so that the next row
        // starts without a batch run.
        kv::shell::programFlags().batchActive = false;
        // Stops on a wrong number, because the first box is read by index below.
        ASSERT_EQ(dialogs.messageBoxes().size(), r.questions);
        if (r.questions == 1) {
            const auto& box = dialogs.messageBoxes()[0];
            EXPECT_EQ(box.caption, "KARTOVIA");
            EXPECT_EQ(box.text, "Do you want to quit KARTOVIA?");
            EXPECT_EQ(box.type, 36u);
            EXPECT_EQ(box.owner, shell.w.get());
        }
        EXPECT_EQ(shell->closed(), r.closes);
        EXPECT_EQ(shell->isVisible(), !r.closes);
        EXPECT_EQ(shell.seen.quits, r.closes ? 1 : 0);
        // Config is written by the close only.
        EXPECT_EQ(kv::GETINISTRING("Config", "Gradient", dirs.ini()), r.closes ? "015" : "");
        // A refused close leaves the shell open. It is closed here with Yes, so the next row
        // starts with no open shell left behind.
        if (!r.closes) {
            dialogs.answerMessageBox(ui::IDYES);
            EXPECT_TRUE(shell->requestClose());
        }
    }
}

TEST(ShellWindow, ConfigRoundTripsThroughInitAndClose) {
    ShellDirs dirs;
    const std::string source = dirs.tmp / "source/", target = dirs.tmp / "target/";
    // Only these two folders are created; "gone/" is named in the ini file but does not exist,
    // which leads to the fallback checked below.
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(target);
    // Read in groups of three digits, the text ends in a group of two: 14 x 3 + 2 = 44.
    const std::string colours44 = "22025023525522522524022525515320415322224022";  // too short: defaults
    dirs.config("Ansicht=00100000400050000400\r\nSprache=ger\r\nFarben=" + colours44 +
                "\r\nGradient=012\r\nGradDir=003\r\nTooltip=F\r\nBegruessung=F\r\nEndeNachfrage=F\r\n"
                "DateiNachfrage=T\r\nDateiPfadQ=" + source + "\r\nDateiPfadZ=" + target +
                "\r\nDateiPfadG=" + dirs.tmp / "gone/" + "\r\nFensOffen=GPS  NTV2\r\n");
    {
        // The inner scope destroys the first shell before the second one starts on the same ini
        // file.
        Shell shell(dirs);
        auto& c = shell->config();
        EXPECT_EQ(shell->languages().language(), "ger");
        // The text that is too short is rejected as a whole; no colour is taken from its complete
        // groups.
        EXPECT_EQ(c.programColours, kv::shell::Config::kDefaultColours);
        // Stored with three digits and leading zeros: "012" is read as 12 and written back as
        // "012".
        EXPECT_EQ(c.gradientStrength, 12);
        EXPECT_EQ(c.gradientDirection, 3);
        EXPECT_FALSE(c.tooltip);
        EXPECT_FALSE(c.greeting);
        EXPECT_FALSE(c.closingQuestion);
        EXPECT_TRUE(c.fileQuestion);
        EXPECT_EQ(c.sourceDirectory, source);
        EXPECT_EQ(c.targetDirectory, target);
        EXPECT_EQ(c.gpsDirectory, dirs.d.userDataDirectory);  // the folder is gone
        // Placed as stored: origin (100, 40) from the bottom left, 500 x 400.
        EXPECT_EQ(shell->windowSize(), (ui::Extent{500, 400}));
        // Ansicht holds four numbers of five digits: 00100, 00040, 00500 and 00400 are x, y, width
        // and height.
        EXPECT_EQ(shell->origin(), (ui::Point{100, 40}));
        EXPECT_TRUE(shell->requestClose());
    }
    // What the close must write. Farben keeps the text as it was read, although the defaults were
    // used for the colours. DateiPfadG now names the folder that replaced the missing one,
    // DateiPfadK was absent and gets the same folder, and FensOffen is empty because no tool
    // window was open.
    const std::map<std::string, std::string> expected = {
        {"Ansicht", "00100000400050000400"}, {"Sprache", "ger"}, {"Farben", colours44},
        {"Gradient", "012"}, {"GradDir", "003"}, {"Tooltip", "F"}, {"Begruessung", "F"},
        {"EndeNachfrage", "F"}, {"DateiNachfrage", "T"}, {"DateiPfadQ", source},
        {"DateiPfadZ", target}, {"DateiPfadG", dirs.d.userDataDirectory},
        {"DateiPfadK", dirs.d.userDataDirectory}, {"FensOffen", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(kv::GETINISTRING("Config", key, dirs.ini()), value) << key;

    // A second start reads back what the first wrote.
    Shell again(dirs);
    EXPECT_EQ(again->origin(), (ui::Point{100, 40}));
    EXPECT_EQ(again->config().gradientStrength, 12);
    // The raw text survives a second reading too, so a start and a close do not replace it by the
    // defaults.
    EXPECT_EQ(again->config().colourString, colours44);
    EXPECT_TRUE(again->requestClose());
}

TEST(ShellWindow, ALongDescriptionEndsInAnEllipsisAndStandsWholeInTheTooltip) {
    ShellDirs dirs;
    dirs.config("Sprache=ger\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    kvtest::settle();
    // The panel is found by name and must be the label that can shorten its text; with another
    // type the cast gives null and the next line ends the test.
    auto* area = dynamic_cast<kv::shell::MessageLabel*>(shell->statusBarView().panel(std::string(kv::shell::kMessageArea)));
    ASSERT_NE(area, nullptr);
    // Kept for the check that a long text is cut and does not push the window wider.
    const int windowWidth = shell->width();

    shell->statusBarView().showDescription("Ostwert");
    kvtest::settle();
    EXPECT_EQ(area->shownText(), "Ostwert");
    // A text that fits needs no tooltip, as nothing of it is hidden.
    EXPECT_TRUE(area->toolTip().isEmpty());

    // The bytes c3 a4 are the UTF-8 form of the umlaut. The escape ends there because h is no
    // hexadecimal digit.
    const std::string longText = "Den Punkt oder die Dateien umrechnen (w\xc3\xa4hrend eines Laufs: abbrechen), "
                                 "mit allen Einstellungen der Dateien und ihrer Filter";
    shell->statusBarView().showDescription(longText);
    kvtest::settle();
    const QString shown = area->shownText();
    // The shortened text ends in the single character U+2026, not in three points.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Measured with the label's own font against the room inside its margins, so the ellipsis
    // itself must fit too.
    EXPECT_LE(area->fontMetrics().horizontalAdvance(shown), area->contentsRect().width());
    EXPECT_EQ(area->toolTip().toStdString(), longText);
    EXPECT_EQ(shell->width(), windowWidth);

    // A short text after a long one must also clear the tooltip, or the old description would
    // remain in it.
    shell->statusBarView().showDescription("Nordwert");
    kvtest::settle();
    EXPECT_EQ(area->shownText(), "Nordwert");
    EXPECT_TRUE(area->toolTip().isEmpty());
}

using FakeMain = kv::shell::FakeShellMainWindow;

TEST(ShellWindow, MainWindowHooksAndTheModeText) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    // Without a main window the timer writes no mode and nothing is forwarded.
    shell->setTimer(1, 5);
    kvtest::settle(30);
    EXPECT_EQ(shell->statusBar().text("SB_STATUS"), "");

    // Declared after the shell and so destroyed before it; the test closes the shell while this
    // object still exists.
    FakeMain main;
    shell->setMainWindow(&main);
    ASSERT_TRUE(kvtest::settleUntil([&] { return shell->statusBar().text("SB_STATUS") == "Single points"; }));
    kv::shell::programFlags().fileMode = true;
    ASSERT_TRUE(kvtest::settleUntil([&] { return shell->statusBar().text("SB_STATUS") == "File processing"; }));
    // File mode stays set here: a running batch takes precedence over it in the status bar.
    kv::shell::programFlags().batchActive = true;
    ASSERT_TRUE(kvtest::settleUntil([&] { return shell->statusBar().text("SB_STATUS") == "Batch processing"; }));
    kv::shell::programFlags().batchActive = false;
    // The same mode after a language change is written again, in the new language.
    shell->languages().setLanguage("ger");
    // The text is expected to change although the mode has not, so a comparison of the mode alone
    // would leave the old language standing.
    shell->SPRACHE();
    ASSERT_TRUE(kvtest::settleUntil([&] { return shell->statusBar().text("SB_STATUS") == "Dateiverarbeitung"; }));
    shell->setTimer(1, 0);
    kv::shell::programFlags().fileMode = false;

    // Lets events still in the queue arrive before the log is cleared; the exact comparison below
    // would otherwise contain them.
    kvtest::settle();
    main.log.clear();
    shell->noteLiveResize();
    shell->finishSizeMoveLoop();
    shell->resize(shell->width() + 20, shell->height());
    kvtest::settle();
    // Sent directly, so the order is fixed and no window manager is needed. sendEvent returns
    // after the event has been handled, which is why events on the stack may be used.
    QEvent activate(QEvent::WindowActivate), deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(shell.w.get(), &activate);
    QCoreApplication::sendEvent(shell.w.get(), &deactivate);
    // The live resize gives "sizing", the end of the loop "exit size" and the real resize
    // GROESSENEU. Activation gives two entries, as the main window is marked active and then
    // receives the focus.
    EXPECT_EQ(main.log, (Log{{"sizing", "exit size", "GROESSENEU", "active", "SETFOCUS", "inactive"}}));

    main.log.clear();
    EXPECT_TRUE(shell->requestClose());
    // The main window is told to end with force and has no say in the close any more.
    EXPECT_EQ(main.log, (Log{{"ENDWINDOW forced"}}));
}

TEST(ShellWindow, TimerOneWorksThroughTheControlFileAndClosesWithoutAQuestion) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=T\r\n");
    // No answer is prepared: a question would be recorded in messageBoxes(), which must stay empty
    // although EndeNachfrage is T.
    ui::ScriptedUserDialogs dialogs;
    ui::ScopedUserDialogs scoped(dialogs);
    Shell shell(dirs);
    FakeMain main;
    shell->setMainWindow(&main);
    // Written under another name and then renamed within the folder, so the control file appears
    // in one step with its whole content.
    writeFile(dirs.d.userDirectory + "kartovia.tmp", "$MINIMIZE\r\n$APPCLOSE\r\n");
    std::filesystem::rename(dirs.d.userDirectory + "kartovia.tmp", dirs.d.userDirectory + "kartovia.$$$");
    shell->setTimer(1, 5);
    ASSERT_TRUE(kvtest::settleUntil([&] { return shell->closed(); }));
    EXPECT_TRUE(dialogs.messageBoxes().empty()) << "no closing question";
    EXPECT_EQ(shell.seen.quits, 1);
    // The file is removed once it has been taken, so its commands cannot run a second time.
    EXPECT_FALSE(std::filesystem::exists(dirs.d.userDirectory + "kartovia.$$$"));
    // Minimised meanwhile: the main window was resized and lost the activation.
    EXPECT_NE(std::find(main.log.begin(), main.log.end(), "GROESSENEU"), main.log.end());
    // Keeps only the entries on control access and the end, because resizing and activation add
    // others between them.
    Log frame;
    for (const std::string& l : main.log)
        if (l.rfind("CONTROLZUGRIFF", 0) == 0 || l.rfind("ENDWINDOW", 0) == 0) frame.push_back(l);
    // Access to the controls is switched off before the commands and on again after them; only
    // then does the main window end.
    EXPECT_EQ(frame, (Log{{"CONTROLZUGRIFF 0", "CONTROLZUGRIFF 1", "ENDWINDOW forced"}}));
    // The status bar still shows the mode written during the run, while the flag behind it has
    // been cleared.
    EXPECT_EQ(shell->statusBar().text("SB_STATUS"), "Batch processing");
    EXPECT_FALSE(kv::shell::programFlags().batchActive);
}

TEST(ShellWindow, AddressesAndHelp) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    // An empty address stands for the home page in the current language: homee.htm for English,
    // home.htm for German.
    shell->OPENURL("");
    shell->OPENURL("https://epsg.org/search/by-name?query=WGS&page=2");
    // The name becomes the fragment after "#"; the index call below opens the same file without
    // one.
    shell->showHelp("a_glossar");
    shell->HILHANDBUCHINDEX();
    shell->languages().setLanguage("ger");
    // Follows setLanguage at once, without a call of SPRACHE(): the page is chosen when the
    // address is opened.
    shell->OPENURL("");
    shell->showHelp("a_gpsinterface");
    const std::string pages = "file://" + shelltest::resources() + "help/";
    const std::vector<std::string> expected = {
        pages + "homee.htm",
        "https://epsg.org/search/by-name?query=WGS&page=2",
        "file://" + dirs.d.userDirectory + "kartovie.html#a_glossar",
        "file://" + dirs.d.userDirectory + "kartovie.html",
        pages + "home.htm",
        "file://" + dirs.d.userDirectory + "kartovid.html#a_gpsinterface",
    };
    // Stops on a wrong number, as both lists are then walked with the same index.
    ASSERT_EQ(shell.seen.opened.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shell.seen.opened[i].toString().toStdString(), expected[i]) << i;
    EXPECT_FALSE(shell->messages().error.visible());

    // A page that nothing opens is reported with its path; an address is not.
    shell.seen.handlerFound = false;
    shell->OPENURL("https://epsg.org/");
    EXPECT_FALSE(shell->messages().error.visible());
    // The language was set to German above; the shell takes it over here, before the German
    // wording of the message is checked.
    shell->SPRACHE();
    shell->showHelp("a_glossar");
    EXPECT_TRUE(shell->messages().error.visible());
    // The message names the file alone, without "#a_glossar".
    EXPECT_EQ(shell->messages().error.text(),
              "Die Hilfeseite lässt sich nicht öffnen:\r\n" + dirs.d.userDirectory + "kartovid.html");
    shell->languages().setLanguage("eng");
    shell->SPRACHE();
    shell->HILHANDBUCHINDEX();
    EXPECT_EQ(shell->messages().error.text(),
              "The help page cannot be opened:\r\n" + dirs.d.userDirectory + "kartovie.html");
    EXPECT_TRUE(shell->requestClose());
}

// The action of an item by its symbol.
QAction* actionOf(WINSHELL& shell, const char* symbol) { return shell.menuBinding().action(shell.menu().SUCHEITEM(symbol)); }

TEST(ShellMenuWindow, TableMarksAndAcceleratorsReachTheirHandlers) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\nDateiNachfrage=F\r\n");
    Shell shell(dirs);
    FakeMain main;
    shell->setMainWindow(&main);
    // Ids 24500 + row, separators -1; every item an action of the bar.
    const auto& ids = shell->menu().itemIds();
    // The loop below uses one index for the ids and the items.
    ASSERT_EQ(ids.size(), 65u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (shell->menu().items()[i].isSeparator()) {
            EXPECT_EQ(ids[i], -1) << i;
            continue;
        }
        // The index counts from 0 here, so index 0 gives 24501; index 2 is the first separator and
        // index 3 gives 24504.
        EXPECT_EQ(ids[i], 24501 + static_cast<int>(i)) << i;
        EXPECT_NE(shell->menuBinding().action(ids[i]), nullptr) << i;
    }
    // The marks of the options and the table.
    struct Mark {
        // Three of these marks are off because the ini file above turns off greeting, closing
        // question and file question. Tooltip is not in the file and is on by default.
        const char* symbol;
        bool checked;
    } marks[] = {{"MENUE1_1_5", true},  {"MENUE1_1_8", false}, {"MENUE1_1_9", false}, {"MENUE1_1_13", false},
                 {"MENUE1_2_10", true}, {"MENUE1_2_5", true},  {"MENUE1_2_6", true},  {"MENUE1_3_9", false}};
    for (const Mark& m : marks) EXPECT_EQ(actionOf(*shell.w, m.symbol)->isChecked(), m.checked) << m.symbol;
    EXPECT_EQ(actionOf(*shell.w, "MENUE1_4_6")->text().toStdString(), "&Index");

    shell->activateWindow();
    // A shortcut of a window works only while that window is active, so the test waits for it
    // before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.w.get()));
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* reaches;
    } keys[] = {{Qt::Key_X, Qt::ControlModifier, "TASTEAUSSCHNEIDEN"},
                {Qt::Key_C, Qt::ControlModifier, "TASTEKOPIEREN"},
                {Qt::Key_V, Qt::ControlModifier, "TASTEEINFUEGEN"},
                {Qt::Key_Delete, Qt::ControlModifier, "TASTELOESCHEN"}};
    for (const Key& k : keys) {
        // Cleared for each key, so the comparison shows that the key reaches this one function and
        // no other.
        main.log.clear();
        QTest::keyClick(shell.w.get(), k.key, k.modifiers);
        kvtest::settle();
        EXPECT_EQ(main.log, (Log{{k.reaches}})) << k.reaches;
    }
    QTest::keyClick(shell.w.get(), Qt::Key_F1);
    QTest::keyClick(shell.w.get(), Qt::Key_F1, Qt::ControlModifier);
    kvtest::settle();
    ASSERT_EQ(shell.seen.opened.size(), 2u);
    // F1 opens the help at its start, Ctrl+F1 the same way with a fragment.
    EXPECT_EQ(shell.seen.opened[0].fragment().toStdString(), "");
    EXPECT_EQ(shell.seen.opened[1].fragment().toStdString(), "HelpIndex");
    // Ctrl+B closes the shell (no closing question here).
    QTest::keyClick(shell.w.get(), Qt::Key_B, Qt::ControlModifier);
    kvtest::settle();
    EXPECT_TRUE(shell->closed());
    EXPECT_EQ(shell.seen.quits, 1);
}

TEST(ShellMenuWindow, TogglesAreStoredAtCloseAndALanguageSwitchKeepsTheMarks) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    // Takes the place of the shell's own dialogs; the answer given below acts as the user.
    kv::shell::ScriptedShellDialogs dialogs;
    kv::shell::ScopedShellDialogs scoped(dialogs);
    Shell shell(dirs);
    auto& commands = shell->commands();
    // Called twice: the first call turns the tooltips off, the second on again, and "T" is stored
    // at the close.
    commands.PROTOOLTIPEINSTELLEN();
    commands.PROTOOLTIPEINSTELLEN();
    commands.PROBEGRUESSUNG();
    commands.PRODATEINACHFRAGE();
    // Calls the handler by its name, the way a menu item is bound to it; the result tells that the
    // name was found.
    ASSERT_TRUE(shell->invokeCommand("PROAUTOBEZSYSTEM"));
    EXPECT_TRUE(actionOf(*shell.w, "MENUE1_1_8")->isChecked());
    EXPECT_FALSE(actionOf(*shell.w, "MENUE1_1_13")->isChecked());
    EXPECT_FALSE(actionOf(*shell.w, "MENUE1_2_5")->isChecked());
    // Set directly on the menu, with no option behind them: after the language switch these states
    // can only come from the menu itself.
    shell->menu().CHECKITEM("MENUE1_3_9");
    shell->menu().DISABLEITEM("MENUE1_3_1");

    dialogs.answer([](kv::shell::ShellDialog& d) {
        // The cast to a reference throws if another dialog than the language choice is run.
        auto& choice = dynamic_cast<kv::shell::DLGSPRACHE&>(d);
        // Searches by value, because the position of a language in the list is not fixed here.
        // select counts from 1, hence i + 1.
        for (std::size_t i = 0; i < choice.entries().size(); ++i)
            if (choice.entries()[i].value == "ger") choice.select(static_cast<int>(i) + 1);
        choice.CHOOSEWEITER();
    });
    shell->commands().PROSPRACHE();
    EXPECT_EQ(shell->languages().language(), "ger");
    EXPECT_EQ(menuTitle(*shell.w, 24501), "&Programm");
    struct Mark {
        const char* symbol;
        bool checked;
        bool enabled;
    } marks[] = {{"MENUE1_1_5", true, true},  {"MENUE1_1_8", true, true},   {"MENUE1_1_13", false, true},
                 {"MENUE1_2_5", false, true}, {"MENUE1_3_9", true, true},   {"MENUE1_3_1", false, false},
                 {"MENUE1_2_10", true, true}, {"MENUE1_2_6", true, true}};
    // The switch renews the texts; the mark and the enabled state of each item must come through
    // unchanged.
    for (const Mark& m : marks) {
        EXPECT_EQ(actionOf(*shell.w, m.symbol)->isChecked(), m.checked) << m.symbol;
        EXPECT_EQ(actionOf(*shell.w, m.symbol)->isEnabled(), m.enabled) << m.symbol;
    }
    shell->invokeCommand("PROAUTOBEZSYSTEM");
    EXPECT_TRUE(shell->requestClose());
    // The close writes the state reached by the toggles: the greeting went from F to T, the file
    // question from its default of true to F.
    EXPECT_EQ(kv::GETINISTRING("Config", "Tooltip", dirs.ini()), "T");
    EXPECT_EQ(kv::GETINISTRING("Config", "Begruessung", dirs.ini()), "T");
    EXPECT_EQ(kv::GETINISTRING("Config", "DateiNachfrage", dirs.ini()), "F");
    EXPECT_EQ(kv::GETINISTRING("Config", "Sprache", dirs.ini()), "ger");
}

// A main window with a focused coordinate field.
struct FocusMain : FakeMain {
    kv::shell::MenuFocusFields fields;
    kv::shell::MenuFocusFields menuFocusFields() const override { return fields; }
};

TEST(ShellMenuWindow, OpeningAPopupSetsTheEditItems) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    FocusMain main;
    main.fields.focus = "KOORDQX";
    main.fields.KOORDQX = "3500000";
    shell->setMainWindow(&main);
    // Process-wide, so it is set before the popup opens and put to true again at the end.
    kv::shell::programFlags().threeDMode = false;
    QGuiApplication::clipboard()->setText("U32");
    QMenu* edit = shell->menuBinding().popup(shell->menu().SUCHEITEM("MENUE1_2"));
    ASSERT_NE(edit, nullptr);
    // popup() shows the menu and returns, while exec() would wait for a choice. Opening it sets
    // off the refocus and the states checked below.
    edit->popup(QPoint(10, 10));
    kvtest::settle();
    EXPECT_EQ(main.log, (Log{{"refocus"}}));
    EXPECT_FALSE(actionOf(*shell.w, "MENUE1_2_3")->isEnabled()) << "a letter on the clipboard, numeric source";
    EXPECT_TRUE(actionOf(*shell.w, "MENUE1_2_1")->isEnabled());
    EXPECT_TRUE(actionOf(*shell.w, "MENUE1_2_4")->isEnabled());
    edit->hide();
    // Any popup decides, with the new clipboard and fields.
    main.fields.KOORDQX.clear();
    // The leading blank is skipped, so the 1 decides and paste comes on. With KOORDQX now empty,
    // copy and delete go off.
    QGuiApplication::clipboard()->setText(" 12.5");
    QMenu* help = shell->menuBinding().popup(shell->menu().SUCHEITEM("MENUE1_4"));
    help->popup(QPoint(10, 10));
    kvtest::settle();
    help->hide();
    EXPECT_TRUE(actionOf(*shell.w, "MENUE1_2_3")->isEnabled());
    EXPECT_FALSE(actionOf(*shell.w, "MENUE1_2_2")->isEnabled());
    EXPECT_FALSE(actionOf(*shell.w, "MENUE1_2_4")->isEnabled());
    kv::shell::programFlags().threeDMode = true;
    EXPECT_TRUE(shell->requestClose());
}

// A stand-in tool window on the screen.
class ScreenTool : public FakeTool, public kv::shell::TooltipneuReceiver {
public:
    // Enters itself in the registry of the running shell, so a shell must exist before a tool is
    // built. "open" is logged last, after the window is shown.
    ScreenTool(std::string key, Log& log) : FakeTool(std::move(key), log) {
        resize(200, 120);
        kv::shell::shellObject()->REGISTERCHILD(this, key_, kv::shell::kKindDialog);
        showWindow();
        log_.push_back("open " + key_);
    }
    void TOOLTIPNEU() override { log_.push_back("TOOLTIPNEU " + key_); }
    void TOTOP() override { log_.push_back("top " + key_); }
};

TEST(ShellMenuWindow, ToolWindowsReopenCascadeAndClose) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\nFensOffen=GPS NTV2 \r\n");
    Log log;
    // The test owns the tools and the factory hands out plain pointers. These stay valid when the
    // vector grows, because only the owning pointers move.
    std::vector<std::unique_ptr<ScreenTool>> tools;
    auto& factory = kv::shell::toolWindowFactory();
    for (const char* key : {"GPS", "NTV2", "KOORDSYS"})
        factory.registerCreator(key, [&, key](std::string_view) {
            tools.push_back(std::make_unique<ScreenTool>(key, log));
            // The index follows the order of opening: GPS is 0, NTV2 is 1 and KOORDSYS is 2.
            return tools.back().get();
        });
    Shell shell(dirs);
    FakeMain main;
    shell->setMainWindow(&main);
    // Opens the windows named in FensOffen, in the order of that entry; the blank at its end adds
    // none.
    shell->FENSTEROEFFNEN();
    EXPECT_EQ(log, (Log{{"open GPS", "open NTV2"}}));
    shell->commands().PROUSERKOORDSYSTEM();
    ASSERT_EQ(shell->registry().size(), 3u);
    // Hidden but still registered: the tooltip broadcast must reach it, while the arranging must
    // pass over it.
    tools[1]->hideWindow();
    kvtest::settle();

    log.clear();
    main.log.clear();
    shell->commands().PROTOOLTIPEINSTELLEN();
    EXPECT_EQ(main.log, (Log{{"TOOLTIPNEU main"}}));
    EXPECT_EQ(log, (Log{{"TOOLTIPNEU GPS", "TOOLTIPNEU NTV2", "TOOLTIPNEU KOORDSYS"}}));

    // Visible, hidden, visible: (10, 10) and (30, 30); the shell at (50, 50) in its default size.
    log.clear();
    shell->commands().FENFENSTERANORDNEN();
    kvtest::settle();
    // The hidden NTV2 takes no step in the cascade either, so KOORDSYS follows GPS directly at
    // (30, 30).
    EXPECT_EQ(log, (Log{{"top GPS", "top KOORDSYS"}}));
    // Origins count from the bottom left, the cascade from the top left. For the shell, 596 high
    // and 50 from the top, a screen of 1000 gives y = 1000 - 596 - 50 = 354.
    const int screenHeight = kv::GETMONITORHEIGHT();
    EXPECT_EQ(tools[0]->origin(), (ui::Point{10, screenHeight - tools[0]->windowSize().height - 10}));
    EXPECT_EQ(tools[2]->origin(), (ui::Point{30, screenHeight - tools[2]->windowSize().height - 30}));
    EXPECT_EQ(shell->windowSize(), (ui::Extent{621, 596}));
    EXPECT_EQ(shell->origin(), (ui::Point{50, screenHeight - 596 - 50}));

    // The window menu's toggle closes an open window; close all takes the rest, the last first.
    log.clear();
    shell->commands().PRONTV2();
    // The hidden window counts as open, so the toggle closes it. The last one still registered
    // then comes to the top.
    EXPECT_EQ(log, (Log{{"close NTV2", "top KOORDSYS"}}));
    log.clear();
    shell->invokeCommand("FENFENSTERSCHLIESSEN");
    // After each close the last remaining window is raised, then closed in its turn; after GPS
    // there is none left to raise.
    EXPECT_EQ(log, (Log{{"close KOORDSYS", "top GPS", "close GPS"}}));
    EXPECT_EQ(shell->registry().size(), 0u);
    // The factory is process-wide and its creators refer to local variables of this test, so they
    // are emptied before the test ends.
    for (const char* key : {"GPS", "NTV2", "KOORDSYS"}) factory.registerCreator(key, {});
    // Without creators the toggles open nothing.
    shell->commands().PROGPS();
    EXPECT_EQ(shell->registry().size(), 0u);
    EXPECT_TRUE(shell->requestClose());
}

TEST(ShellWindow, MenuDescriptionsInTheStatusBar) {
    ShellDirs dirs;
    dirs.config("Sprache=eng\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    QMenuBar* bar = shell->menuBar();
    QMenu* program = shell->menuBinding().popup(shell->menu().SUCHEITEM("MENUE1_1"));
    QAction* quit = actionOf(*shell.w, "MENUE1_1_10");
    // Stops if one of the three was not found; all of them are used as pointers below.
    ASSERT_TRUE(bar && program && quit);
    // The user opens the popup from the bar and rests on its item.
    bar->setActiveAction(program->menuAction());
    // The bar opens the popup through events, and only a visible popup can have its item
    // highlighted.
    ASSERT_TRUE(kvtest::settleUntil([&] { return program->isVisible(); }));
    program->setActiveAction(quit);
    kvtest::settle();
    // Checked at three places along the way: the message stored for the menu level, the text
    // chosen for the message area, and the label on the screen.
    EXPECT_EQ(shell->statusBar().levelMessage(kv::shell::kLevelMenu), "Close the program");
    EXPECT_EQ(shell->statusBar().messageArea(), "Close the program");
    EXPECT_EQ(shell->statusBarView().panel(std::string(kv::shell::kMessageArea))->text(), "Close the program");
    // Leaving the menu takes the description away again.
    program->hide();
    bar->setActiveAction(nullptr);
    kvtest::settle();
    // An empty status tip says that the pointer has left. The braces are needed: with round
    // brackets the line would declare a function.
    QStatusTipEvent left{QString()};
    QCoreApplication::sendEvent(bar, &left);
    // The level must hold no message at all, which differs from holding an empty one.
    EXPECT_EQ(shell->statusBar().levelMessage(kv::shell::kLevelMenu), std::nullopt);
    EXPECT_EQ(shell->statusBar().messageArea(), "");
    EXPECT_TRUE(shell->requestClose());
}

TEST(ShellWindow, QtDialogsSpeakTheInterfaceLanguage) {
    ShellDirs dirs;
    dirs.config("Sprache=ger\r\nBegruessung=F\r\nEndeNachfrage=F\r\n");
    Shell shell(dirs);
    // Builds a new box on each call, as the button texts are translated when the buttons are made.
    // The box is never shown.
    auto yes = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return box.button(QMessageBox::Yes)->text() + "|" + box.button(QMessageBox::Cancel)->text();
    };
    EXPECT_EQ(yes().toStdString(), "&Ja|Abbrechen");
    // Asks for a text of Qt's own file dialog, which shows that Qt's translations are loaded and
    // not just the program's language files.
    EXPECT_EQ(QFileDialog::tr("&Open").toStdString(), "&Öffnen");
    shell->languages().setLanguage("eng");
    // Changes Qt's texts along with the shell's own, so a box built afterwards is English.
    shell->SPRACHE();
    EXPECT_EQ(yes().toStdString(), "&Yes|Cancel");
    EXPECT_TRUE(shell->requestClose());
}

TEST(Pictures, EveryPictureAtItsSize) {
    struct Row {
        const char* resource;
        // Filled when the table is built; the resource name beside it serves the second lookup
        // through BITMAP.
        QImage picture;
        int width, height;
        bool opaque;
    } rows[] = {
        {"bmpGpsChart", kv::shell::BMPGPSCHART(), 32, 32, true},
        {"bmpFehler", kv::shell::BMPFEHLER(), 64, 64, false},
        {"bmpErfolg", kv::shell::BMPERFOLG(), 64, 64, false},
        {"bmpHinweis", kv::shell::BMPHINWEIS(), 64, 64, false},
        {"bmpPortrait", kv::shell::BMPPORTRAIT(), 316, 124, true},
        {"bmpSmiley", kv::shell::BMPSMILEY(), 31, 31, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.resource);
        ASSERT_FALSE(r.picture.isNull());
        EXPECT_EQ(r.picture.size(), QSize(r.width, r.height));
        if (r.opaque) {
            int seeThrough = 0;
            // Adds one for each pixel whose alpha is below 255; an opaque picture must give 0.
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) seeThrough += qAlpha(r.picture.pixel(x, y)) != 255;
            EXPECT_EQ(seeThrough, 0);
        }
        // The graphics library finds the same picture under the resource name.
        const kv::BITMAP bitmap(kv::RESOURCEID(r.resource));
        // Stops if the name is not found, since the handle is followed in the next two lines.
        ASSERT_TRUE(bitmap.HANDLE());
        EXPECT_EQ(bitmap.HANDLE()->width(), r.width);
        EXPECT_EQ(bitmap.HANDLE()->height(), r.height);
    }
    // The smiley's button shows its top-left colour through: the corners are background.
    const QImage smiley = kv::shell::BMPSMILEY();
    // The picture is 31 x 31, so 30 is the last index and 15 the middle. The top-left colour must
    // return in the opposite corner but not in the centre, or the face itself would be
    // see-through.
    EXPECT_EQ(smiley.pixel(0, 0), smiley.pixel(30, 30));
    EXPECT_NE(smiley.pixel(0, 0), smiley.pixel(15, 15));
}

TEST(Program, FailedStartShowsOneMessageAndEndsWithStatusOne) {
    TempDir dir;
    std::filesystem::create_directories(dir / "home");
    // A plain file where the data path needs a folder: nothing can be created below it, so the
    // start fails whatever rights the user has.
    writeFile(dir / "plainfile", "x");
    // A program of its own, because the failed start ends the process and would take the tests
    // with it.
    const std::string probe = std::string(KARTOVIA_BINARY_DIR) + "/bin/kv_program_probe";
    const std::string out = dir / "probe.out";
    // The child gets these three variables and nothing else, so the user's own settings have no
    // influence on the result.
    const std::vector<std::string> env = {"HOME=" + dir / "home", "XDG_DATA_HOME=" + dir / "plainfile/xdg",
                                          "QT_QPA_PLATFORM=offscreen"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to a file, which is read after the child has ended.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(probe.c_str()), nullptr};
    std::vector<char*> envp;
    // The pointers refer to the strings in env, which must stay unchanged until the child is
    // started. The list ends with a null pointer, as posix_spawn requires.
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and 0 when the child was started.
    ASSERT_EQ(posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waits for the end of the child; before that the output file may be incomplete.
    waitpid(pid, &status, 0);
    // True only for a normal exit. A child ended by a signal has no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kv::shell::kExitStartupFailed);
    EXPECT_EQ(readFile(out),
              "box type=64 caption=KARTOVIA text=Error on create the programs data directory\n"
              "run-time version=27\n");
    // The failed start leaves nothing behind in the home folder and does not fall back to it for
    // its data.
    EXPECT_EQ(shelltest::listing(dir / "home"), std::set<std::string>{});
}

}  // namespace
