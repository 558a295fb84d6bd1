#pragma once
// DLGFARBEN, the program colours dialog, without its window: working copies of the five program
// colours and of the gradient's strength and direction, the change mark, and "Übernehmen", which
// writes them into Config (the colour string Farben included, so the shell's close stores them)
// and announces them with FARBENNEU. Colours are values: whoever paints makes its brushes from
// them, so the dialog shares and releases nothing of the program's.
//
// The Qt dialog (colours_dialog_window.h) is the view: it shows the fields, the slider and the
// preview, which it paints from the working values (_AFARBEN 4 and 5, _NGRADIENT, _NGRADDIR).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/config.h"
#include "kartovia/shell/languages.h"

namespace kv::shell {

class ColoursDialogView {
public:
    virtual ~ColoursDialogView() = default;
    virtual bool dialogVisible() const = 0;
    // Field i (1 to 5) shows its colour as background and its name as text.
    virtual void setField(int field, const Colour& colour, const std::string& name) = 0;
    virtual void setFieldColour(int field, const Colour& colour) = 0;
    // The slider: thumb position, page size 1, one tick mark at `tick`.
    virtual void setUpSlider(int position, int tick) = 0;
    virtual void setSlider(int position) = 0;
    virtual int sliderPosition() const = 0;
    virtual void focusApplyButton() = 0;
    // Repaints the whole dialog, preview and controls (PAINTNEW).
    virtual void repaintDialog() = 0;
    // The colour-choice dialog over the dialog, starting at the colour; nothing when cancelled.
    virtual std::optional<Colour> chooseColour(const Colour& initial) = 0;
    virtual void showHelp(std::string_view keyword) = 0;
    virtual void endDialog() = 0;
};

class DLGFARBEN {
public:
    // The strength the slider marks and "Standard" restores; the default direction.
    static constexpr int kDefaultStrength = 15;
    static constexpr int kDefaultDirection = 7;

    // The program's colours live in `config`; FARBENNEU goes to `mainWindow` (may be null) and to
    // the registered windows of kinds 1 and 2.
    DLGFARBEN(Config& config, ChildWindowRegistry& registry, ProtocolWindow* mainWindow,
              const Localisation& languages);

    void setView(ColoursDialogView* view) { view_ = view; }

    // The working copies, the texts (SPRACHE), the fields and the slider; the focus goes to
    // "Übernehmen"; no change yet. The view has built its controls and applied their texts.
    void INIT();
    // A control gained (or lost) the focus: a colour field gained it opens the colour choice.
    void EDITFOCUSCHANGE(std::string_view controlName, bool gained);
    // The slider's move ended at `position`.
    void HORIZONTALSLIDE(std::string_view controlName, int position);
    void FARBRICHTUNG();
    void FARBSTANDARD();
    void FARBWEITER();
    void FARBABBRECHEN();
    void FARBHILFE();

    // The direction after `direction` in the cycle 0, 4, 2, 5, 1, 6, 3, 7; others stay.
    static int nextDirection(int direction);

    bool _LGEAENDERT = false;
    std::array<Colour, 5> _AFARBEN{};
    NumberedTexts _ATEXTE;
    int _NGRADIENT = kDefaultStrength;
    int _NGRADDIR = kDefaultDirection;

private:
    void takeColour(int field, const Colour& colour);

    Config& config_;
    ChildWindowRegistry& registry_;
    ProtocolWindow* mainWindow_;
    const Localisation& languages_;
    ColoursDialogView* view_ = nullptr;
};

}  // namespace kv::shell
