#include "kartovia/shell/menu_builder.h"

#include <utility>

namespace kv::shell {

MenuRow MenuRow::popup(std::string symbol, std::string title, int barPosition) {
    MenuRow r;
    r.form = Form::Popup;
    r.symbol = std::move(symbol);
    r.handler = std::move(title);
    r.barPosition = barPosition;
    return r;
}

MenuRow MenuRow::separator() {
    MenuRow r;
    r.form = Form::Separator;
    return r;
}

MenuRow MenuRow::item(std::string symbol, std::string handler, bool checked, bool disabled,
                      std::optional<int> key, std::optional<int> modifier,
                      std::optional<int> toolbar) {
    MenuRow r;
    r.form = Form::Item;
    r.symbol = std::move(symbol);
    r.handler = std::move(handler);
    r.checked = checked;
    r.disabled = disabled;
    r.key = key;
    r.modifier = modifier;
    r.toolbar = toolbar;
    return r;
}

MENUEXTRA::MENUEXTRA(MenuBinding& owner, MenuTable table, int languageNumber,
                     std::vector<MenuLanguageTable> languageTables, std::optional<int> autoUpdate,
                     std::optional<std::string> bitmapName)
    : _AITEMS(std::move(table)), _OOWNER(&owner) {
    for (auto& t : languageTables) {
        if (t.empty()) break;
        _ASPRACHEN.push_back(std::move(t));
    }
    if (languageNumber < 0 || languageNumber > static_cast<int>(_ASPRACHEN.size())) languageNumber = 1;

    for (std::size_t i = 0; i < _AITEMS.size(); ++i)
        _AITEMIDS.push_back(_AITEMS[i].isSeparator() ? -1 : kFirstCommandId + static_cast<int>(i) + 1);

    // Normalise: separators carry DUMMY and no marks; a custom toolbar image needs a bitmap.
    const bool customBitmap = bitmapName.has_value();
    bool hasToolbar = false;
    for (auto& row : _AITEMS) {
        if (row.isSeparator()) {
            row.symbol.clear();
            row.handler = "DUMMY";
        }
        if (row.toolbar && *row.toolbar < 0 && !customBitmap) row.toolbar.reset();
        if (row.toolbar) hasToolbar = true;
    }

    for (std::size_t i = 0; i < _AITEMS.size(); ++i) {
        const auto& row = _AITEMS[i];
        switch (row.form) {
            case MenuRow::Form::Popup: _OOWNER->appendPopup(_AITEMIDS[i], row.handler, row.barPosition); break;
            case MenuRow::Form::Separator: _OOWNER->appendSeparator(); break;
            case MenuRow::Form::Item: _OOWNER->appendItem(_AITEMIDS[i], row.handler); break;
        }
    }

    for (const auto& row : _AITEMS) {
        if (!row.key) continue;
        if (static_cast<int>(accelerators_.size()) == kMaxAccelerators) break;
        Accelerator a;
        a.flags = static_cast<std::uint8_t>(FVIRTKEY + row.modifier.value_or(0));
        a.key = static_cast<std::uint16_t>(*row.key);
        a.command = SUCHEITEM(row.symbol);
        accelerators_.push_back(a);
    }
    if (!accelerators_.empty()) _OOWNER->setAccelerators(accelerators_);

    if (autoUpdate) _OOWNER->setAutoUpdate(*autoUpdate);

    if (languageNumber > 0 && !_ASPRACHEN.empty())
        SPRACHE(languageNumber);
    else
        _OOWNER->attach();

    if (hasToolbar) {
        bool separatorPending = false;
        int customButton = 132;
        for (std::size_t i = 0; i < _AITEMS.size(); ++i) {
            const auto& row = _AITEMS[i];
            if (row.isPopup() && row.barPosition > 0) separatorPending = true;
            if (!row.toolbar) continue;
            if (separatorPending) {
                toolbar_.push_back({ToolbarEntry::Kind::Separator, 0, -1, 0});
                separatorPending = false;
            }
            if (*row.toolbar >= 0)
                toolbar_.push_back({ToolbarEntry::Kind::Predefined, *row.toolbar, _AITEMIDS[i], 0});
            else
                toolbar_.push_back({ToolbarEntry::Kind::Custom, ++customButton, _AITEMIDS[i], -*row.toolbar});
        }
        _OOWNER->setToolbar(toolbar_, bitmapName.value_or(""));
    }
}

MENUEXTRA& MENUEXTRA::DESTROY() {
    if (_OOWNER) _OOWNER->destroy();
    _AITEMS.clear();
    _AITEMIDS.clear();
    _ASPRACHEN.clear();
    _OOWNER = nullptr;
    accelerators_.clear();
    toolbar_.clear();
    return *this;
}

int MENUEXTRA::SUCHEITEM(std::string_view symbol) const {
    for (std::size_t i = 0; i < _AITEMS.size(); ++i)
        if (_AITEMS[i].symbol == symbol) return _AITEMIDS[i];
    return -1;
}

const MenuRow* MENUEXTRA::rowById(int id, std::size_t* index) const {
    for (std::size_t i = 0; i < _AITEMIDS.size(); ++i)
        if (_AITEMIDS[i] == id) {
            if (index) *index = i;
            return &_AITEMS[i];
        }
    return nullptr;
}

void MENUEXTRA::mark(std::string_view symbol, bool check, bool wanted) {
    const int id = SUCHEITEM(symbol);
    std::size_t i = 0;
    if (id == -1 || !_OOWNER || !rowById(id, &i)) return;
    MenuRow& row = _AITEMS[i];
    bool& state = check ? row.checked : row.disabled;
    if (state == wanted) return;
    state = wanted;
    if (check) {
        _OOWNER->checkItem(id, wanted);
        if (row.toolbar) _OOWNER->toolbarClick(id, wanted);
    } else {
        _OOWNER->enableItem(id, !wanted);
        if (row.toolbar) _OOWNER->toolbarEnable(id, !wanted);
    }
}

MENUEXTRA& MENUEXTRA::CHECKITEM(std::string_view symbol) { mark(symbol, true, true); return *this; }
MENUEXTRA& MENUEXTRA::UNCHECKITEM(std::string_view symbol) { mark(symbol, true, false); return *this; }
MENUEXTRA& MENUEXTRA::DISABLEITEM(std::string_view symbol) { mark(symbol, false, true); return *this; }
MENUEXTRA& MENUEXTRA::ENABLEITEM(std::string_view symbol) { mark(symbol, false, false); return *this; }

bool MENUEXTRA::ISCHECKED(std::string_view symbol) const {
    const int id = SUCHEITEM(symbol);
    const MenuRow* row = id == -1 ? nullptr : rowById(id);
    return row && row->checked;
}

bool MENUEXTRA::ISDISABLED(std::string_view symbol) const {
    const int id = SUCHEITEM(symbol);
    const MenuRow* row = id == -1 ? nullptr : rowById(id);
    return row && row->disabled;
}

MENUEXTRA& MENUEXTRA::DISABLEALLITEMS() {
    for (std::size_t i = 0; i < _AITEMS.size(); ++i)
        if (!_AITEMS[i].isSeparator() && !_AITEMS[i].disabled) DISABLEITEM(std::string(_AITEMS[i].symbol));
    return *this;
}

MENUEXTRA& MENUEXTRA::ENABLEALLITEMS() {
    for (std::size_t i = 0; i < _AITEMS.size(); ++i)
        if (!_AITEMS[i].isSeparator() && _AITEMS[i].disabled) ENABLEITEM(std::string(_AITEMS[i].symbol));
    return *this;
}

MENUEXTRA& MENUEXTRA::SPRACHE(int n) {
    if (!_OOWNER || n < 1 || n > static_cast<int>(_ASPRACHEN.size())) return *this;
    const MenuLanguageTable& texts = _ASPRACHEN[static_cast<std::size_t>(n - 1)];
    static const MenuText kNone;
    for (std::size_t i = 0; i < _AITEMS.size(); ++i) {
        const auto& row = _AITEMS[i];
        if (row.isSeparator()) continue;
        const MenuText& entry = i < texts.size() ? texts[i] : kNone;
        const int id = _AITEMIDS[i];
        _OOWNER->setLabel(id, entry.empty() ? std::string() : entry[0],
                          entry.size() < 2 ? std::string() : entry[1]);
        if (row.isPopup()) continue;
        if (row.checked) _OOWNER->checkItem(id, true);
        if (row.disabled) _OOWNER->enableItem(id, false);
    }
    _OOWNER->attach();
    return *this;
}

MENUEXTRA& MENUEXTRA::SPRACHEARRAY(MenuLanguageTable texts) {
    _ASPRACHEN.clear();
    _ASPRACHEN.push_back(std::move(texts));
    return SPRACHE(1);
}

std::string MENUEXTRA::handlerFor(int id) const {
    const MenuRow* row = rowById(id);
    return row && row->form == MenuRow::Form::Item ? row->handler : std::string();
}

}  // namespace kv::shell
