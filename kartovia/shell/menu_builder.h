#pragma once
// The menu builder MENUEXTRA: one table of rows becomes a window's menu bar (popups, items,
// separators), a command id per row, an accelerator table and an optional toolbar. The builder
// keeps every row's check mark and disabled state itself, addresses items by their item symbol
// and relabels everything at once when the language changes.
//
// The platform side (menus, accelerators, toolbar) is a MenuBinding; the Qt one is
// QtMenuBinding (qt_menu_binding.h). The model calls the binding only when something changes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shell {

// One row of a menu table, already in its full eight-element form.
struct MenuRow {
    enum class Form { Popup, Separator, Item };
    Form form = Form::Item;
    std::string symbol;            // 1: popup or item symbol ("" for a separator)
    std::string handler = "DUMMY"; // 2: handler symbol of an item, title symbol of a popup
    int barPosition = 0;           // 3: a popup's position in the bar, from 0
    bool checked = false;          // 4: the check mark (the state store)
    bool disabled = false;         // 5: greyed (the state store)
    std::optional<int> key;        // 6: Windows virtual-key code
    std::optional<int> modifier;   // 7: FSHIFT 4 + FCONTROL 8 + FALT 16
    std::optional<int> toolbar;    // 8: >= 0 a predefined button, < 0 image |n| of the bitmap

    static MenuRow popup(std::string symbol, std::string title, int barPosition);
    static MenuRow separator();
    static MenuRow item(std::string symbol, std::string handler, bool checked = false,
                        bool disabled = false, std::optional<int> key = std::nullopt,
                        std::optional<int> modifier = std::nullopt,
                        std::optional<int> toolbar = std::nullopt);
    bool isSeparator() const { return form == Form::Separator; }
    bool isPopup() const { return form == Form::Popup; }
};
using MenuTable = std::vector<MenuRow>;

// A row's texts: {caption} or {caption, description}; {"-"} when the caption was not found.
using MenuText = std::vector<std::string>;
// One entry per row of the menu table (a separator's entry is never read).
using MenuLanguageTable = std::vector<MenuText>;

// Accelerator flags and one accelerator entry (a Windows ACCEL record).
inline constexpr int FVIRTKEY = 1;
inline constexpr int FSHIFT = 4;
inline constexpr int FCONTROL = 8;
inline constexpr int FALT = 16;
struct Accelerator {
    std::uint8_t flags = FVIRTKEY;
    std::uint16_t key = 0;
    int command = -1;
    friend bool operator==(const Accelerator&, const Accelerator&) = default;
};
inline constexpr int kMaxAccelerators = 20;
inline constexpr int kFirstCommandId = 24500;  // row n gets 24500 + n

// One toolbar entry in order: a separator, a predefined button or a custom bitmap button.
struct ToolbarEntry {
    enum class Kind { Separator, Predefined, Custom };
    Kind kind = Kind::Separator;
    int button = 0;     // predefined button number, or the custom button number (133, 134, ...)
    int command = -1;   // command id of the row
    int image = 0;      // custom buttons: image |element 8| of the bitmap
    friend bool operator==(const ToolbarEntry&, const ToolbarEntry&) = default;
};

// The platform's menu, accelerators and toolbar of the owner window.
class MenuBinding {
public:
    virtual ~MenuBinding() = default;
    // Structure, in table order: a popup opens the sub-menu that the following items and
    // separators go into.
    virtual void appendPopup(int id, const std::string& titleSymbol, int barPosition) = 0;
    virtual void appendItem(int id, const std::string& handlerSymbol) = 0;
    virtual void appendSeparator() = 0;
    // The hyperlabel of a popup or item: its caption and description.
    virtual void setLabel(int id, const std::string& caption, const std::string& description) = 0;
    // The base menu's marks by id.
    virtual void checkItem(int id, bool checked) = 0;
    virtual void enableItem(int id, bool enabled) = 0;
    virtual void setAccelerators(const std::vector<Accelerator>& accelerators) = 0;
    virtual void setAutoUpdate(int /*interval*/) {}
    // The owner's menu becomes this menu.
    virtual void attach() = 0;
    // The owner's toolbar with these buttons (bitmap: the custom button images' resource name).
    virtual void setToolbar(const std::vector<ToolbarEntry>& /*entries*/,
                            const std::string& /*bitmapName*/) {}
    // The toolbar's counterparts of the marks (CLICKITEM/UNCLICKITEM, ENABLEITEM/DISABLEITEM).
    virtual void toolbarClick(int /*id*/, bool /*pressed*/) {}
    virtual void toolbarEnable(int /*id*/, bool /*enabled*/) {}
    // Releases the menu and its accelerator table.
    virtual void destroy() {}
};

class MENUEXTRA {
public:
    // INIT(owner, table, language number, language tables, auto-update number, bitmap name).
    // Language number 0 builds the menu without texts and attaches it; a number below 0 or
    // above the count of language tables becomes 1. Empty language tables end the list. With a
    // language number but no table the menu is attached without texts. The owner must outlive
    // the menu or be released with DESTROY first.
    MENUEXTRA(MenuBinding& owner, MenuTable table, int languageNumber = 0,
              std::vector<MenuLanguageTable> languageTables = {},
              std::optional<int> autoUpdate = std::nullopt,
              std::optional<std::string> bitmapName = std::nullopt);
    MENUEXTRA(const MENUEXTRA&) = delete;
    MENUEXTRA& operator=(const MENUEXTRA&) = delete;

    MENUEXTRA& DESTROY();
    MENUEXTRA& CHECKITEM(std::string_view symbol);
    MENUEXTRA& UNCHECKITEM(std::string_view symbol);
    MENUEXTRA& DISABLEITEM(std::string_view symbol);
    MENUEXTRA& ENABLEITEM(std::string_view symbol);
    // Applies language table n (1-based) and attaches the menu; nothing for n out of range.
    MENUEXTRA& SPRACHE(int n);
    // Command id of the first row with this symbol (popup or item); -1 when there is none.
    int SUCHEITEM(std::string_view symbol) const;
    bool ISCHECKED(std::string_view symbol) const;
    bool ISDISABLED(std::string_view symbol) const;
    MENUEXTRA& DISABLEALLITEMS();
    MENUEXTRA& ENABLEALLITEMS();
    // The new texts as the only language table, applied at once.
    MENUEXTRA& SPRACHEARRAY(MenuLanguageTable texts);

    // The rows with their current states (_AITEMS), their ids (_AITEMIDS) and the tables.
    const MenuTable& items() const { return _AITEMS; }
    const std::vector<int>& itemIds() const { return _AITEMIDS; }
    const std::vector<MenuLanguageTable>& languageTables() const { return _ASPRACHEN; }
    const std::vector<Accelerator>& accelerators() const { return accelerators_; }
    const std::vector<ToolbarEntry>& toolbar() const { return toolbar_; }
    // The handler symbol of an item's command id; "" for other ids. How a chosen item or its
    // accelerator reaches the owner's method.
    std::string handlerFor(int id) const;

private:
    const MenuRow* rowById(int id, std::size_t* index = nullptr) const;
    void mark(std::string_view symbol, bool check, bool wanted);

    MenuTable _AITEMS;
    std::vector<int> _AITEMIDS;
    std::vector<MenuLanguageTable> _ASPRACHEN;
    MenuBinding* _OOWNER = nullptr;
    std::vector<Accelerator> accelerators_;  // the accelerator table (_PACCEL when not empty)
    std::vector<ToolbarEntry> toolbar_;
};

}  // namespace kv::shell
