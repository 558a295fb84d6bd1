#include "kartovia/shell/colours_dialog_window.h"

#include <QSlider>

#include "kartovia/shell/pictures.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/shell/window_texts.h"
#include "kartovia/util/windowplace.h"
#include "platform/ui/userDialogs.h"

namespace kv::shell {

namespace ui = platform::ui;

const ui::FormLayout& DLGFARBEN_FRM() {
    static const ui::FormLayout layout = [] {
        using ui::ControlKind;
        using ui::ControlRow;
        constexpr std::uint32_t child = ui::WS_VISIBLE | ui::WS_CHILD;
        constexpr std::uint32_t field = child | ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_READONLY | ui::ES_AUTOHSCROLL;
        constexpr std::uint32_t button = child | ui::WS_TABSTOP;
        constexpr std::uint32_t group = child | ui::BS_GROUPBOX;
        ui::FormLayout l;
        l.name = "DLGFARBEN_FRM";
        l.rect = {0, 0, 236, 210};
        l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
        l.caption = "Farben";
        l.style = ui::WS_POPUP | ui::WS_SYSMENU;
        l.fonts = {ui::FontDef("Arial", 10, true), ui::FontDef("Arial", 8, true)};
        l.controls = {
            ControlRow(100, ControlKind::Edit, "FARBFELD1", "", {18, 41, 200, 15}, field, 0, 1),
            ControlRow(101, ControlKind::Edit, "FARBFELD2", "", {18, 61, 200, 15}, field, 0, 1),
            ControlRow(102, ControlKind::Edit, "FARBFELD3", "", {18, 81, 200, 15}, field, 0, 1),
            ControlRow(103, ControlKind::Edit, "FARBFELD4", "", {24, 115, 189, 15}, field, 0, 1),
            ControlRow(104, ControlKind::Edit, "FARBFELD5", "", {24, 135, 189, 15}, field, 0, 1),
            ControlRow(105, ControlKind::Slider, "GRADIENTSLIDER", "", {24, 155, 128, 14}, button),
            ControlRow(106, ControlKind::PushButton, "FARBRICHTUNG", "Richtung", {154, 155, 59, 14}, button, 0, 2),
            ControlRow(107, ControlKind::PushButton, "FARBSTANDARD", "Standard", {18, 179, 48, 15}, button, 0, 2),
            ControlRow(108, ControlKind::PushButton, "FARBHILFE", "Hilfe", {69, 179, 37, 15}, button, 0, 2),
            ControlRow(109, ControlKind::PushButton, "FARBABBRECHEN", "Abbrechen", {109, 179, 48, 15}, button, 0, 2),
            ControlRow(110, ControlKind::PushButton, "FARBWEITER", "Übernehmen", {160, 179, 58, 15}, button, 0, 2),
            ControlRow(111, ControlKind::Label, "FESTERTEXT1", "Bitte in den gewünschten Bereich klicken",
                       {24, 22, 192, 11}, child | ui::SS_CENTER, 0, 1),
            ControlRow(112, ControlKind::Label, "FESTERTEXT2", "Hintergrundfarbe und Farbverlauf", {18, 100, 200, 10},
                       child | ui::SS_LEFT, 0, 1),
            ControlRow(113, ControlKind::GroupBox, "GRUPPENFELD1", "", {18, 14, 200, 22}, group, 0, 1),
            ControlRow(114, ControlKind::GroupBox, "GRUPPENFELD2", "", {18, 105, 200, 69}, group, 0, 1),
            ControlRow(115, ControlKind::GroupBox, "GRUPPENFELD3", "", {10, 7, 216, 194}, group, 0, 1),
            ControlRow(116, ControlKind::GroupBox, "GRUPPENFELD4", "", {2, 0, 232, 208}, group, 0, 1),
        };
        return l;
    }();
    return layout;
}

namespace {

QColor qcolour(const Colour& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

ColoursDialog::ColoursDialog(WINSHELL& shell)
    : GDIALOGWINDOW(&shell, &DLGFARBEN_FRM(), true),
      shell_(shell),
      model_(shell.config(), shell.registry(), dynamic_cast<ProtocolWindow*>(shell.mainWindow()), shell.languages()) {
    setWindowIcon(ICOAPP_FRM());
    setCaption(DLGFARBEN_FRM().caption);
    for (int i = 0; i < 5; ++i) fields_[static_cast<std::size_t>(i)] = static_cast<ui::Edit*>(form().byId(100 + i));
    slider_ = static_cast<ui::Slider*>(form().byId(105));
    slider_->setOrientation(Qt::Horizontal);
    slider_->setRange(0, 20);
    // The strength is taken when a move ends: the mouse lets the thumb go (keys and clicks on the
    // groove end their move at once, onControlScrolled).
    connect(slider_, &QSlider::sliderReleased, this,
            [this] { model_.HORIZONTALSLIDE(slider_->name(), slider_->thumbPosition()); });
    bindCommand("FARBRICHTUNG", [this] { model_.FARBRICHTUNG(); });
    bindCommand("FARBSTANDARD", [this] { model_.FARBSTANDARD(); });
    bindCommand("FARBHILFE", [this] { model_.FARBHILFE(); });
    bindCommand("FARBABBRECHEN", [this] { model_.FARBABBRECHEN(); });
    bindCommand("FARBWEITER", [this] { model_.FARBWEITER(); });
    POSTINIT();
    setFixedSize(size());
    FENAUFFENZENTRIEREN(*this);
    applyLanguageTexts(*this, shell.languages(), "DLGFARBEN");
    model_.setView(this);
    model_.INIT();
}

ColoursDialog::~ColoursDialog() { model_.setView(nullptr); }

GraphicsWindowBase& ColoursDialog::PAINT(GRAPHICS*) {
    if (!_OGRAPHICS || !isShown()) return *this;
    const Colour& c4 = model_._AFARBEN[3];
    const Colour& c5 = model_._AFARBEN[4];
    _OGRAPHICS->SETBACKGROUNDCOLOR(COLOR(c4.red, c4.green, c4.blue));
    _OGRAPHICS->SETGRADIENTCOLOR(COLOR(c5.red, c5.green, c5.blue));
    _OGRAPHICS->PAINTSPOTCANVAS(model_._NGRADIENT, model_._NGRADDIR);
    return *this;
}

void ColoursDialog::onControlFocus(ui::Control& control, bool gained) {
    GDIALOGWINDOW::onControlFocus(control, gained);
    model_.EDITFOCUSCHANGE(control.name(), gained);
}

void ColoursDialog::onControlScrolled(ui::Control& control) {
    GDIALOGWINDOW::onControlScrolled(control);
    // A drag reports every step; its end comes with the release.
    if (&control == slider_ && !slider_->isSliderDown()) model_.HORIZONTALSLIDE(control.name(), slider_->thumbPosition());
}

void ColoursDialog::setField(int field, const Colour& colour, const std::string& name) {
    setFieldColour(field, colour);
    this->field(field).setText(name);
}

void ColoursDialog::setFieldColour(int field, const Colour& colour) {
    ui::Edit& edit = this->field(field);
    QPalette p = edit.palette();
    p.setColor(QPalette::Base, qcolour(colour));
    p.setColor(QPalette::Text, Qt::black);
    edit.setPalette(p);
}

void ColoursDialog::setUpSlider(int position, int tick) {
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(tick);
    slider_->setThumbPosition(position);
}

void ColoursDialog::setSlider(int position) { slider_->setThumbPosition(position); }

int ColoursDialog::sliderPosition() const { return slider_->thumbPosition(); }

void ColoursDialog::focusApplyButton() { form().byName("FARBWEITER")->takeFocus(); }

std::optional<Colour> ColoursDialog::chooseColour(const Colour& initial) {
    ui::ColourDialogRequest request;
    request.owner = this;
    request.initial = {initial.red, initial.green, initial.blue};
    const std::optional<ui::RgbColour> chosen = ui::userDialogs().colourDialog(request);
    if (!chosen) return std::nullopt;
    return Colour{chosen->red, chosen->green, chosen->blue};
}

void ColoursDialog::showHelp(std::string_view keyword) { shell_.showHelp(keyword); }

void ColoursDialog::endDialog() {
    if (isModalRunning())
        endModal(1);
    else
        hideWindow();
}

}  // namespace kv::shell
