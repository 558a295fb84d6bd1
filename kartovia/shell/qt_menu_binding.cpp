#include "kartovia/shell/qt_menu_binding.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace kv::shell {

QKeyCombination qtKeyOf(const Accelerator& a) {
    const int vk = a.key;
    int key = 0;
    if (vk >= 'A' && vk <= 'Z') key = Qt::Key_A + (vk - 'A');
    else if (vk >= '0' && vk <= '9') key = Qt::Key_0 + (vk - '0');
    else if (vk >= 0x70 && vk <= 0x87) key = Qt::Key_F1 + (vk - 0x70);  // F1 to F24
    else if (vk >= 0x60 && vk <= 0x69) key = Qt::Key_0 + (vk - 0x60);  // number pad
    else {
        struct Row {
            int vk;
            int key;
        };
        static constexpr Row kKeys[] = {
            {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},    {0x0D, Qt::Key_Return},
            {0x1B, Qt::Key_Escape},    {0x20, Qt::Key_Space},  {0x21, Qt::Key_PageUp},
            {0x22, Qt::Key_PageDown},  {0x23, Qt::Key_End},    {0x24, Qt::Key_Home},
            {0x25, Qt::Key_Left},      {0x26, Qt::Key_Up},     {0x27, Qt::Key_Right},
            {0x28, Qt::Key_Down},      {0x2D, Qt::Key_Insert}, {0x2E, Qt::Key_Delete},
            {0x6A, Qt::Key_Asterisk},  {0x6B, Qt::Key_Plus},   {0x6D, Qt::Key_Minus},
            {0x6E, Qt::Key_Period},    {0x6F, Qt::Key_Slash},
        };
        for (const auto& r : kKeys)
            if (r.vk == vk) key = r.key;
    }
    if (key == 0) return QKeyCombination();
    Qt::KeyboardModifiers mods;
    if (a.flags & FSHIFT) mods |= Qt::ShiftModifier;
    if (a.flags & FCONTROL) mods |= Qt::ControlModifier;
    if (a.flags & FALT) mods |= Qt::AltModifier;
    return QKeyCombination(mods, static_cast<Qt::Key>(key));
}

QtMenuBinding::QtMenuBinding(QMenuBar* bar, CommandHandler onCommand, QToolBar* toolbar)
    : bar_(bar), toolbar_(toolbar), onCommand_(std::move(onCommand)) {}

QtMenuBinding::~QtMenuBinding() = default;

QAction* QtMenuBinding::action(int id) const {
    if (auto it = actions_.find(id); it != actions_.end()) return it->second;
    if (auto it = popups_.find(id); it != popups_.end()) return it->second->menuAction();
    return nullptr;
}

QMenu* QtMenuBinding::popup(int id) const {
    auto it = popups_.find(id);
    return it == popups_.end() ? nullptr : it->second;
}

void QtMenuBinding::appendPopup(int id, const std::string& /*titleSymbol*/, int /*barPosition*/) {
    // The table lists the popups in bar order, so appending keeps their positions.
    current_ = bar_->addMenu(QString());
    popups_[id] = current_;
    QObject::connect(current_, &QMenu::aboutToShow, current_, [this, id] {
        if (opening_) opening_(id);
    });
}

void QtMenuBinding::appendItem(int id, const std::string& handlerSymbol) {
    // Items before the first popup stand in the bar itself.
    QAction* a = current_ ? current_->addAction(QString()) : bar_->addAction(QString());
    actions_[id] = a;
    QObject::connect(a, &QAction::triggered, a, [this, a, id, handlerSymbol] {
        // Qt toggles a checkable action by itself; the mark is the model's to set.
        a->setChecked(checked_[id]);
        if (onCommand_) onCommand_(handlerSymbol, id);
    });
}

void QtMenuBinding::appendSeparator() {
    if (current_) current_->addSeparator();
    else bar_->addSeparator();
}

void QtMenuBinding::setLabel(int id, const std::string& caption, const std::string& description) {
    if (QMenu* m = popup(id)) {
        m->setTitle(QString::fromStdString(caption));
        m->menuAction()->setStatusTip(QString::fromStdString(description));
    } else if (QAction* a = action(id)) {
        a->setText(QString::fromStdString(caption));
        a->setStatusTip(QString::fromStdString(description));
    }
}

void QtMenuBinding::checkItem(int id, bool checked) {
    QAction* a = action(id);
    if (!a) return;
    checked_[id] = checked;
    // Only a checked item shows the check column's mark.
    if (checked) a->setCheckable(true);
    a->setChecked(checked);
    if (!checked) a->setCheckable(false);
}

void QtMenuBinding::enableItem(int id, bool enabled) {
    if (QAction* a = action(id)) a->setEnabled(enabled);
}

void QtMenuBinding::setAccelerators(const std::vector<Accelerator>& accelerators) {
    for (const auto& acc : accelerators) {
        auto it = actions_.find(acc.command);
        if (it == actions_.end()) continue;
        QKeyCombination key = qtKeyOf(acc);
        if (key.key() == Qt::Key_unknown || key.toCombined() == 0) continue;
        it->second->setShortcut(QKeySequence(key));
    }
}

void QtMenuBinding::attach() {
    attached_ = true;
    if (attach_) attach_(bar_);
}

void QtMenuBinding::setToolbar(const std::vector<ToolbarEntry>& entries, const std::string& /*bitmapName*/) {
    if (!toolbar_) return;
    toolbar_->clear();
    for (const auto& e : entries) {
        if (e.kind == ToolbarEntry::Kind::Separator) {
            toolbar_->addSeparator();
            continue;
        }
        auto it = actions_.find(e.command);
        if (it == actions_.end()) continue;
        if (e.kind == ToolbarEntry::Kind::Custom && icons_) it->second->setIcon(icons_(e.image));
        toolbar_->addAction(it->second);
    }
}

void QtMenuBinding::destroy() {
    if (toolbar_) toolbar_->clear();
    bar_->clear();
    // The menus own their items; items of the bar itself belong to the bar.
    for (auto& [id, a] : actions_)
        if (a->parent() == bar_) delete a;
    for (auto& [id, menu] : popups_) delete menu;
    actions_.clear();
    popups_.clear();
    checked_.clear();
    current_ = nullptr;
    attached_ = false;
}

}  // namespace kv::shell
