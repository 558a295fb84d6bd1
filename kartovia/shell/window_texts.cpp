#include "kartovia/shell/window_texts.h"

#include "platform/ui/controls.h"

namespace kv::shell {

NumberedTexts applyLanguageTexts(platform::ui::Window& window, const Localisation& languages,
                                 std::string_view className) {
    NumberedTexts texts = languages.GETSPRACHFILETEXT(className);
    window.setCaption(texts.text(1));
    std::vector<std::optional<std::string>> names;
    for (const platform::ui::Control* c : window.controls())
        names.push_back(c->hasHyperLabel() ? std::optional<std::string>(c->name()) : std::nullopt);
    const std::vector<ControlText> rows = languages.GETSPRACHFILECONTROL(className, names);
    for (std::size_t i = 0; i < rows.size() && i < window.controls().size(); ++i) {
        const ControlText& row = rows[i];
        if (row.caption.empty() && row.description.empty()) continue;
        platform::ui::Control& control = *window.controls()[i];
        platform::ui::HyperLabel label = control.hyperLabel();
        if (!row.caption.empty()) label.caption = row.caption;
        if (!row.description.empty()) label.description = row.description;
        control.setHyperLabel(std::move(label));
    }
    return texts;
}

}  // namespace kv::shell
