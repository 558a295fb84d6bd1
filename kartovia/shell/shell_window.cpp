#include "kartovia/shell/shell_window.h"

#include <QApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "kartovia/shell/about_dialog.h"
#include "kartovia/shell/colours_dialog_window.h"
#include "kartovia/shell/pictures.h"
#include "kartovia/shell/shell_menu.h"
#include "kartovia/shell/program.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/startup.h"
#include "kartovia/shell/viewer_programs_dialog.h"
#include "kartovia/shell/window_output_dialog.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/localisation.h"
#include "kartovia/util/text.h"
#include "kartovia/util/windowplace.h"
#include "landmath32.h"
#include "platform/files/files.h"
#include "platform/launch/qtLauncher.h"
#include "platform/system/termination.h"
#include "platform/ui/eventPump.h"
#include "platform/ui/qtServices.h"
#include "platform/ui/screen.h"
#include "platform/ui/userDialogs.h"

namespace kv::shell {

namespace ui = platform::ui;

namespace {

WINSHELL*& globalShell() {
    static WINSHELL* shell = nullptr;
    return shell;
}

// The status bar's items.
constexpr const char* kStatusItem = "SB_STATUS";
constexpr const char* kDateItem = "SB_DATE";

// The shell as the batch control file uses it.
class ShellBatchHost : public BatchHost {
public:
    explicit ShellBatchHost(WINSHELL& shell) : shell_(shell) {}
    ShellMainWindow* mainWindow() const override { return shell_.closed() ? nullptr : shell_.mainWindow(); }
    std::string batchUserDirectory() const override { return shell_.directories().userDirectory; }
    std::string batchUserDataDirectory() const override { return shell_.directories().userDataDirectory; }
    MessageWindows& batchMessages() override { return shell_.messages(); }
    std::string shellText(int number) const override { return shell_._ATEXTE().text(number); }
    void batchAreaCheckToggle() override { shell_.commands().PROBEREICHSGRENZEN(); }
    void batchShow(int showState) override { shell_.SHOW(showState); }
    void batchExit(int exitStatus) override {
        shell_.setExitStatus(exitStatus);
        shell_.PROBEENDEN();
    }
    void SHOWMODUS() override { shell_.SHOWMODUS(); }
    void tellCaller(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }

private:
    WINSHELL& shell_;
};

}  // namespace

WINSHELL* shellObject() { return globalShell(); }

WINSHELL::WINSHELL(const Directories& directories, ShellOptions options)
    : GTOPAPPWINDOW(nullptr),
      directories_(directories),
      options_(std::move(options)),
      languages_(LanguageTable()) {
    if (!options_.wait) options_.wait = [](std::chrono::milliseconds d) { ui::eventPump().processEventsFor(d); };
    if (!options_.quit) options_.quit = [this] { QCoreApplication::exit(exitStatus_); };

    globalShell() = this;
    setWindowIcon(ICOAPP_FRM());

    // Status bar: the message area, the mode and the date, then the clock; no beep on errors,
    // messages go after 7 s.
    statusBar_.DISPLAYMESSAGE();
    statusBar_.ADDITEM(kStatusItem, 95);
    statusBar_.ADDITEM(kDateItem, 65);
    statusBar_.SETTEXT(todayText(), kDateItem);
    statusBar_.DISPLAYTIME();
    statusBar_.ERRORMESSAGEBEEP = false;
    statusBar_.messageTimeout = 7;
    statusBarView_ = new StatusBarWidget(statusBar_);
    setStatusBar(statusBarView_);

    // No maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    _OCLIPBOARD = QGuiApplication::clipboard();
    printer_ = std::make_shared<ui::PrintingDevice>();
    registry_.WININIT();

    // The language table, then the settings: place, language, options, colours, directories.
    languages_ = Localisation(LanguageTable::SPRACHENLADEN(directories_.programDataDirectory));
    previousServices_ = setLocalisationServices(&languages_);
    config_.PROFILLADEN(directories_.userIniFile(), directories_.userDataDirectory, languages_);
    FENAUFFENPOSITIONIEREN(*this, config_.placement.x, config_.placement.y, config_.placement.width,
                           config_.placement.height);

    messages_ = std::make_unique<MessageWindows>(languages_);
    messageDialogs_ = std::make_unique<MessageDialogs>(*messages_);

    setcoordarea(1);

    buildMenu();
    SPRACHE();
    batchHost_ = std::make_unique<ShellBatchHost>(*this);
    batch_ = std::make_unique<BatchWork>(*batchHost_);
}

WINSHELL::~WINSHELL() {
    if (!closed_) AUFRAEUMEN();
    messageDialogs_.reset();
    if (menu_) menu_->DESTROY();
    // The status bar's view goes before its model.
    setStatusBar(nullptr);
}

void WINSHELL::buildMenu() {
    _AMENUE = SETMENUEITEMS();
    auto* bar = new QMenuBar();
    menuBinding_ = std::make_unique<QtMenuBinding>(
        bar, [this](const std::string& handler, int) { invokeCommand(handler); });
    menuBinding_->setAttachHandler([this](QMenuBar* b) {
        // The window keeps its size and place: the menu takes its room from the canvas.
        const ui::Extent size = windowSize();
        const ui::Point at = origin();
        setMenuBar(b);
        setWindowSize(size);
        setOrigin(at);
    });
    menuBinding_->setMenuOpenHandler([this](int) { MENUINIT(); });
    menu_ = std::make_unique<MENUEXTRA>(*menuBinding_, _AMENUE, 0);
    MENUEGRUNDEINSTELLUNG(*menu_, config_);
    commands_ = std::make_unique<ShellCommands>(*this, *menu_, config_, languages_, registry_);
    for (std::string_view handler : ShellCommands::handlers())
        bindCommand(std::string(handler), [this, handler] { commands_->invoke(handler); });
    // The commands whose dialogs live on the window layer.
    bindCommand("PROFARBENEINSTELLEN", [this] { PROFARBENEINSTELLEN(); });
    bindCommand("PROEDITOREINSTELLEN", [this] { PROEDITOREINSTELLEN(); });
    bindCommand("PRODRUCKEREINSTELLEN", [this] { PRODRUCKEREINSTELLEN(); });
    bindCommand("PRODRUCKEN", [this] { PRODRUCKEN(); });
    bindCommand("PROSPEICHERN", [this] { PROSPEICHERN(); });
    bindCommand("HILURHEBERHINWEIS", [this] { HILURHEBERHINWEIS(); });
}

void WINSHELL::MENUINIT() {
    if (!menu_) return;
    // The clipboard's text; nothing when it holds no data at all.
    std::optional<std::string> clipboard;
    if (_OCLIPBOARD != nullptr) {
        const QMimeData* data = _OCLIPBOARD->mimeData();
        if (data != nullptr && !data->formats().isEmpty()) clipboard = _OCLIPBOARD->text().toStdString();
    }
    shell::MENUINIT(*menu_, mainWindow_, clipboard);
}

ui::Extent WINSHELL::defaultSize() const {
    ui::Extent size{kWidth, kHeight};
    if (mainWindow_ == nullptr) return size;
    const FormExtent form = mainWindow_->formExtent();
    // The menu and status bars take their room from the window, not from the form.
    const int bars = windowSize().height - canvasSize().height;
    size.width = std::max(size.width, form.width);
    size.height = std::max(size.height, form.height + bars);
    return size;
}

void WINSHELL::placeNewToolWindow(ui::Window& window) const {
    const ui::ScreenMetrics screen = ui::screenMetrics();
    const auto box = [&](const QRect& r) {
        return ScreenBox{r.x() - screen.primaryX, r.y() - screen.primaryY, r.width(), r.height()};
    };
    // The window manager's frame round the shell stands for the one the tool window will get.
    const QRect frame = frameGeometry(), inner = geometry();
    std::vector<ScreenBox> keep;
    // A menu bar not shown yet has no place of its own: it will take the top of the shell.
    if (const QMenuBar* bar = menuBar())
        keep.push_back(box(bar->isVisible() ? QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())
                                            : QRect(inner.topLeft(), QSize(inner.width(), bar->sizeHint().height()))));
    if (mainWindow_ != nullptr)
        for (const ScreenBox& b : mainWindow_->controlsKeptInSight()) keep.push_back(b);
    const ui::Extent size = window.windowSize();
    const ScreenBox at = firstToolWindowPlace({0, 0, GETMONITORWIDTH(), GETMONITORHEIGHT()}, box(frame), keep,
                                              size.width + frame.width() - inner.width(),
                                              size.height + frame.height() - inner.height());
    FENAUFFENPOSITIONIEREN(window, at.x + inner.x() - frame.x(), at.y + inner.y() - frame.y(), std::nullopt,
                           std::nullopt, true);
}

void WINSHELL::placeShell(int x, int y) {
    const ui::Extent size = defaultSize();
    FENAUFFENPOSITIONIEREN(*this, x, y, size.width, size.height, true);
    bringToTop();
}

void WINSHELL::SPRACHE() {
    texts_ = languages_.GETSPRACHFILETEXT("WINSHELL");
    setCaption(std::string(kProgramName) + " " + std::string(kProgramVersion));
    if (menu_) menu_->SPRACHEARRAY(languages_.GETSPRACHFILEMENUE("WINSHELL", menu_->items()));
    // Qt's own dialogs (message-box buttons, file dialogs) speak the interface language too.
    ui::translateQtTexts(languages_.language());
    // The help page of the language is chosen when it is opened (showHelp).
}

WINSHELL& WINSHELL::SHOW(int showState) {
    switch (showState) {
        case kShowMinimised: showMinimized(); break;
        case kShowCentred:
            FENZENTRIEREN(*this);
            showWindow();
            break;
        default: showWindow(); break;
    }
    setEnabled(false);
    const int limit = config_.greeting ? 4000 : 500;
    for (int counter = 1; counter <= limit; counter += 100) {
        ui::processPendingEvents();
        options_.wait(std::chrono::milliseconds(100));
        if (closed_) return *this;
    }
    setEnabled(true);
    return *this;
}

GraphicsWindowBase& WINSHELL::PAINT(GRAPHICS*) {
    if (!_OGRAPHICS || ISICONIC() || !ISVISIBLE()) return *this;
    // Once per run: later repaints come from the back buffer, and the main window covers the
    // canvas. Without a main window a new canvas size is painted anew, so the shell never shows
    // an empty canvas.
    if (backgroundPainted_ && mainWindow_ != nullptr) return *this;
    backgroundPainted_ = true;
    GRAPHICS& g = *_OGRAPHICS;
    const Colour c4 = Config::kDefaultColours[3];
    g.SETBACKGROUNDCOLOR(COLOR(c4.red, c4.green, c4.blue));
    g.SETGRADIENTCOLOR(16);
    g.PAINTSPOTCANVAS(10, 7);
    const double w = static_cast<double>(g.GETDEVICEWIDTH()), h = static_cast<double>(g.GETDEVICEHEIGHT());
    g.SETWORLDORIGIN(static_cast<LONG>(w) / 2, static_cast<LONG>(h) / 2);
    g.SETSTRINGFONT("Arial", 30, 60, 2, 0, 0);
    g.SETSTRINGCOLOR(15);
    g.SETSTRINGSHADOW(6, 16, 7);
    g.PAINTSTRINGSHADOW(0, 0.2 * h, std::string(kProgramName), 10);
    g.SETSTRINGFONT("Arial", 15, 30, 0, 0, 0);
    g.SETSTRINGSHADOW(4, 16, 7);
    g.PAINTSTRINGSHADOW(0, 0.05 * h, texts_.text(6), 10);
    g.PAINTSTRINGSHADOW(0, -0.05 * h, texts_.text(7), 10);
    g.SETWORLDORIGIN(0.95 * w, 0.1 * h);
    g.SETSTRINGCOLOR(15);
    g.SETSTRINGSHADOW(3, 16, 7);
    g.SETSTRINGFONT("Arial", 10, 20, 0, 0, 0);
    g.PAINTSTRINGSHADOW(0, 0, std::string(kCopyrightHolder), 6);
    return *this;
}

void WINSHELL::RESIZE() {
    if (mainWindow_ != nullptr) mainWindow_->GROESSENEU();
    registry_.followShell(isMinimizedWindow());
}

void WINSHELL::resizeEvent(QResizeEvent* event) {
    GTOPAPPWINDOW::resizeEvent(event);
    RESIZE();
}

void WINSHELL::changeEvent(QEvent* event) {
    GTOPAPPWINDOW::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) RESIZE();
}

bool WINSHELL::event(QEvent* event) {
    // The description of the menu item under the cursor arrives as Qt's status tip (an empty one
    // when the cursor leaves the item): it is the status bar's menu text.
    if (event->type() == QEvent::StatusTip) {
        statusBar_.MENUTEXT(static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    return GTOPAPPWINDOW::event(event);
}

void WINSHELL::onSizing() {
    GTOPAPPWINDOW::onSizing();
    if (mainWindow_ != nullptr) mainWindow_->shellSizing();
}

void WINSHELL::onExitSizeMove() {
    GTOPAPPWINDOW::onExitSizeMove();
    if (mainWindow_ != nullptr) mainWindow_->shellExitSizeMove();
}

void WINSHELL::onActivate() {
    GTOPAPPWINDOW::onActivate();
    if (mainWindow_ != nullptr) {
        mainWindow_->shellActivation(true);
        mainWindow_->SETFOCUS();
    }
}

void WINSHELL::onDeactivate() {
    GTOPAPPWINDOW::onDeactivate();
    if (mainWindow_ != nullptr) mainWindow_->shellActivation(false);
}

void WINSHELL::onTimer(int id) {
    GTOPAPPWINDOW::onTimer(id);
    // Timer 1 is started by the main window. The batch may close the program: then the shell
    // is gone for everything but its object.
    if (id != 1 || mainWindow_ == nullptr) return;
    BATCHWORK();
    if (closed_) return;
    SHOWMODUS();
}

void WINSHELL::BATCHWORK() {
    if (batch_ && !closed_) batch_->BATCHWORK();
}

void WINSHELL::SHOWMODUS() {
    if (mainWindow_ == nullptr) return;
    const int mode = programFlags().batchActive ? 3 : programFlags().fileMode ? 2 : 1;
    if (mode == shownMode_ && languages_.language() == shownLanguage_) return;
    statusBar_.SETTEXT(texts_.text(16 + mode), kStatusItem);
    shownMode_ = mode;
    shownLanguage_ = languages_.language();
}

bool WINSHELL::queryClose() {
    // Asked from outside to end (a logout, a kill): nobody is there to answer.
    if (!config_.closingQuestion || programFlags().batchActive || platform::terminationRequested()) return true;
    const int reply = ui::userDialogs().messageBox(
        ui::MessageBoxRequest(this, std::string(kProgramName), texts_.text(9), ui::MB_YESNO | ui::MB_ICONQUESTION));
    return reply == ui::IDYES;
}

ShellPlacement WINSHELL::placement() const {
    const ui::Point o = origin();
    const ui::Extent s = windowSize();
    return {o.x, o.y, s.width, s.height};
}

void WINSHELL::onClose() {
    config_.PROFILSICHERN(directories_.userIniFile(), placement(), isMinimizedWindow(), languages_, registry_);
    setTimer(1, 0);
    registry_.closeAll();
    if (messages_) messages_->close();
    messageDialogs_.reset();
    if (mainWindow_ != nullptr) {
        mainWindow_->ENDWINDOW(true);
        mainWindow_ = nullptr;
    }
    GTOPAPPWINDOW::onClose();
    AUFRAEUMEN();
    options_.quit();
}

void WINSHELL::AUFRAEUMEN() {
    closed_ = true;
    _OCLIPBOARD = nullptr;
    _AMENUE.clear();
    texts_ = NumberedTexts();
    registry_.WINEXIT();
    printer_.reset();
    if (localisationServices() == &languages_) setLocalisationServices(previousServices_);
    if (globalShell() == this) globalShell() = nullptr;
}

void WINSHELL::FENSTEROEFFNEN() {
    const std::string value = GETINISTRING("Config", "FensOffen", directories_.userIniFile());
    for (const std::string& command : reopenCommands(value)) {
        ui::processPendingEvents();
        invokeCommand(command);
    }
    bringToTop();
}

bool WINSHELL::openWithDesktop(const QUrl& url, std::function<void()> onFailure) {
    if (options_.openUrl) return options_.openUrl(url);
    return platform::openWithDesktopOpener(url, directories_.userDirectory + std::string(kHelpTopicPage),
                                           std::move(onFailure));
}

WINSHELL& WINSHELL::OPENURL(std::string_view address) {
    std::string a(address);
    if (a.empty()) a = productPage(pagesFolder(), languages_.language());
    openWithDesktop(QUrl::fromUserInput(QString::fromStdString(a)), {});
    return *this;
}

void WINSHELL::showHelp(std::string_view keyword) {
    const std::string page = languages_.helpFile(directories_.userDirectory);
    // The report may come after the opener has ended, when the shell may be gone.
    const QPointer<WINSHELL> self(this);
    auto report = [self, page] {
        if (self && !self->closed_ && self->messages_)
            self->messages_->error.FEHLERMELDUNG(self->texts_.text(20) + "\r\n" + page);
    };
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page));
    if (!keyword.empty()) url.setFragment(QString::fromUtf8(keyword.data(), static_cast<qsizetype>(keyword.size())));
    // A page that is gone would open as the forwarding page's dead link.
    const bool missing = !options_.openUrl && !platform::fileExists(page);
    if (missing || !openWithDesktop(url, report)) report();
}

WINSHELL& WINSHELL::REGISTERCHILD(ToolWindow* window, std::string key, int kind) {
    registry_.REGISTERCHILD(window, std::move(key), kind);
    return *this;
}

WINSHELL& WINSHELL::REMOVECHILD(ToolWindow* window) {
    registry_.REMOVECHILD(window);
    return *this;
}

bool WINSHELL::WINGET(std::string_view key, ToolWindow*& window) const { return registry_.WINGET(key, window); }

void WINSHELL::PROFARBENEINSTELLEN() {
    ColoursDialog dialog(*this);
    dialog.SHOW();
}

void WINSHELL::PROEDITOREINSTELLEN() {
    ViewerProgramsDialog dialog(*this);
    dialog.SHOW();
}

bool WINSHELL::PRODRUCKEREINSTELLEN() {
    if (!printer_) printer_ = std::make_shared<ui::PrintingDevice>();
    if (!ui::systemPrinterInstalled()) return choosePdfFile();
    if (!ui::printingDeviceValid(*printer_)) {
        messages_->error.FEHLERMELDUNG(texts_.text(1));
        return false;
    }
    const ui::PrintingDevice remembered = *printer_;
    if (ui::userDialogs().printerSetup(this, *printer_)) return true;
    // Whatever the dialog left behind, the program keeps the device it had.
    printer_ = std::make_shared<ui::PrintingDevice>(remembered);
    return false;
}

bool WINSHELL::choosePdfFile() {
    ui::FileDialogRequest request;
    request.owner = this;
    request.open = false;
    request.caption = std::string(kProgramName) + " -- " + texts_.text(2);
    const std::string& before = printer_->pdfFile;
    const std::size_t slash = before.rfind('/');
    request.initialDirectory = slash == std::string::npos ? config_.pictureDirectory : before.substr(0, slash + 1);
    request.initialName = slash == std::string::npos ? std::string(kPdfFileName) : before.substr(slash + 1);
    request.filters = {{texts_.text(3), {"*.pdf"}}};
    request.confirmOverwrite = true;
    request.defaultSuffix = "pdf";
    const std::optional<ui::FileChoice> choice = ui::userDialogs().fileDialog(request);
    if (!choice || choice->path.empty()) return false;
    std::string file = choice->path;
    if (file.size() < 4 || lowerAscii(std::string_view(file).substr(file.size() - 4)) != ".pdf") file += ".pdf";
    ui::PrintingDevice device = *printer_;
    device.printerName.clear();
    device.pdfFile = file;
    printer_ = std::make_shared<ui::PrintingDevice>(device);
    return true;
}

void WINSHELL::PRODRUCKEN() {
    WindowOutputDialog dialog(*this, kOutputPrint);
    dialog.SHOW();
}

void WINSHELL::PROSPEICHERN() {
    WindowOutputDialog dialog(*this, kOutputPictures);
    dialog.SHOW();
}

void WINSHELL::HILURHEBERHINWEIS(ui::Window* owner) {
    AboutDialog dialog(*this, owner);
    dialog.SHOW();
}

}  // namespace kv::shell
