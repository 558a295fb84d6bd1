#include "kartovia/shell/colours_dialog.h"

namespace kv::shell {

namespace {

constexpr std::array<const char*, 5> kFields = {"FARBFELD1", "FARBFELD2", "FARBFELD3", "FARBFELD4",
                                                "FARBFELD5"};

// 1 to 5 for a colour field's name, 0 for any other control.
int fieldOf(std::string_view name) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (name == kFields[i]) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

DLGFARBEN::DLGFARBEN(Config& config, ChildWindowRegistry& registry, ProtocolWindow* mainWindow,
                     const Localisation& languages)
    : config_(config), registry_(registry), mainWindow_(mainWindow), languages_(languages) {}

void DLGFARBEN::INIT() {
    _AFARBEN = config_.programColours;
    _NGRADIENT = config_.gradientStrength;
    _NGRADDIR = config_.gradientDirection;
    _ATEXTE = languages_.GETSPRACHFILETEXT("DLGFARBEN");
    if (view_ != nullptr) {
        for (int i = 1; i <= 5; ++i) view_->setField(i, _AFARBEN[i - 1], _ATEXTE.text(i + 1));
        view_->setUpSlider(_NGRADIENT, kDefaultStrength);
        view_->focusApplyButton();
    }
    _LGEAENDERT = false;
}

void DLGFARBEN::EDITFOCUSCHANGE(std::string_view controlName, bool gained) {
    if (view_ == nullptr || !gained || !view_->dialogVisible()) return;
    // The focus leaves the field, so that the next click into it opens the choice again.
    view_->focusApplyButton();
    const int field = fieldOf(controlName);
    if (field == 0) return;
    const std::optional<Colour> chosen = view_->chooseColour(_AFARBEN[field - 1]);
    if (chosen && *chosen != _AFARBEN[field - 1]) {
        takeColour(field, *chosen);
        if (field >= 4) view_->repaintDialog();
    }
}

void DLGFARBEN::takeColour(int field, const Colour& colour) {
    _LGEAENDERT = true;
    _AFARBEN[field - 1] = colour;
    if (view_ != nullptr) view_->setFieldColour(field, colour);
}

void DLGFARBEN::HORIZONTALSLIDE(std::string_view controlName, int position) {
    if (controlName != "GRADIENTSLIDER" || position == _NGRADIENT) return;
    _NGRADIENT = position;
    _LGEAENDERT = true;
    if (view_ != nullptr) view_->repaintDialog();
}

int DLGFARBEN::nextDirection(int direction) {
    switch (direction) {
        case 0: return 4;
        case 4: return 2;
        case 2: return 5;
        case 5: return 1;
        case 1: return 6;
        case 6: return 3;
        case 3: return 7;
        case 7: return 0;
        default: return direction;
    }
}

void DLGFARBEN::FARBRICHTUNG() {
    _NGRADDIR = nextDirection(_NGRADDIR);
    _LGEAENDERT = true;
    if (view_ != nullptr) view_->repaintDialog();
}

void DLGFARBEN::FARBSTANDARD() {
    // Compared by value: colours read from the INI file that equal the defaults are no change.
    for (int i = 1; i <= 5; ++i)
        if (_AFARBEN[i - 1] != config_.defaultColours[i - 1]) takeColour(i, config_.defaultColours[i - 1]);
    const int thumb = view_ != nullptr ? view_->sliderPosition() : _NGRADIENT;
    if (thumb != kDefaultStrength) {
        _NGRADIENT = kDefaultStrength;
        if (view_ != nullptr) view_->setSlider(kDefaultStrength);
        _LGEAENDERT = true;
    }
    if (_NGRADDIR != kDefaultDirection) {
        _NGRADDIR = kDefaultDirection;
        _LGEAENDERT = true;
    }
    if (_LGEAENDERT && view_ != nullptr) view_->repaintDialog();
}

void DLGFARBEN::FARBWEITER() {
    if (_LGEAENDERT) {
        config_.colourString = Config::colourText(_AFARBEN);
        config_.programColours = _AFARBEN;
        config_.gradientStrength = _NGRADIENT;
        config_.gradientDirection = _NGRADDIR;
        registry_.broadcastFARBENNEU(mainWindow_);
    }
    if (view_ != nullptr) view_->endDialog();
}

void DLGFARBEN::FARBABBRECHEN() {
    if (view_ != nullptr) view_->endDialog();
}

void DLGFARBEN::FARBHILFE() {
    if (view_ != nullptr) view_->showHelp("a_farbeinstellung");
}

}  // namespace kv::shell
