#pragma once
// The program colours dialog on the graphics dialog window (layout DLGFARBEN_FRM): five colour
// fields that open the colour choice when clicked, the gradient's strength slider and direction
// button, and the preview: the dialog's own background, painted with PAINTSPOTCANVAS from the
// working colours 4 and 5, strength and direction, as the program's windows paint theirs. The
// logic is the model's (colours_dialog.h). Modal over the shell.

#include <array>
#include <memory>

#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/shell/colours_dialog.h"
#include "platform/ui/controls.h"

namespace kv::shell {

class WINSHELL;

const platform::ui::FormLayout& DLGFARBEN_FRM();

class ColoursDialog : public GDIALOGWINDOW, private ColoursDialogView {
public:
    // INIT with the shell as owner: the form, centred over the shell, the model's INIT.
    explicit ColoursDialog(WINSHELL& shell);
    ~ColoursDialog() override;

    DLGFARBEN& model() { return model_; }
    platform::ui::Edit& field(int i) const { return *fields_.at(static_cast<std::size_t>(i - 1)); }
    platform::ui::Slider& slider() const { return *slider_; }

protected:
    using GDIALOGWINDOW::PAINT;
    GraphicsWindowBase& PAINT(GRAPHICS* context) override;
    void onControlFocus(platform::ui::Control& control, bool gained) override;
    void onControlScrolled(platform::ui::Control& control) override;

private:
    // ColoursDialogView
    bool dialogVisible() const override { return isShown(); }
    void setField(int field, const Colour& colour, const std::string& name) override;
    void setFieldColour(int field, const Colour& colour) override;
    void setUpSlider(int position, int tick) override;
    void setSlider(int position) override;
    int sliderPosition() const override;
    void focusApplyButton() override;
    void repaintDialog() override { PAINTNEW(); }
    std::optional<Colour> chooseColour(const Colour& initial) override;
    void showHelp(std::string_view keyword) override;
    void endDialog() override;

    WINSHELL& shell_;
    DLGFARBEN model_;
    std::array<platform::ui::Edit*, 5> fields_{};
    platform::ui::Slider* slider_ = nullptr;
};

}  // namespace kv::shell
