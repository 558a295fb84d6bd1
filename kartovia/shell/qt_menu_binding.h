#pragma once
// The menu builder's binding to Qt Widgets: popups become QMenus of a QMenuBar, items QActions
// whose triggering calls the owner's command handler with the item's handler symbol, the
// accelerator table becomes the actions' shortcuts and the toolbar shares the actions.

#include <QKeyCombination>
#include <functional>
#include <map>
#include <string>

#include "kartovia/shell/menu_builder.h"

class QAction;
class QIcon;
class QMenu;
class QMenuBar;
class QToolBar;

namespace kv::shell {

// The Qt key of a Windows accelerator (virtual-key code and FSHIFT/FCONTROL/FALT flags); an empty
// combination for a key Qt has no name for.
QKeyCombination qtKeyOf(const Accelerator& accelerator);

class QtMenuBinding : public MenuBinding {
public:
    using CommandHandler = std::function<void(const std::string& handlerSymbol, int id)>;
    // The bar (and the toolbar, when given) must outlive the binding.
    QtMenuBinding(QMenuBar* bar, CommandHandler onCommand, QToolBar* toolbar = nullptr);
    ~QtMenuBinding() override;

    // What attaching does beyond showing the bar (for example QMainWindow::setMenuBar).
    void setAttachHandler(std::function<void(QMenuBar*)> attach) { attach_ = std::move(attach); }
    // The pictures of custom toolbar buttons by image number.
    void setToolbarIcons(std::function<QIcon(int image)> icons) { icons_ = std::move(icons); }
    // Called with a popup's id each time it is about to open (the owner's menu-init event).
    void setMenuOpenHandler(std::function<void(int popupId)> opening) { opening_ = std::move(opening); }

    QMenuBar* bar() const { return bar_; }
    QAction* action(int id) const;  // an item's action, or a popup's menu action
    QMenu* popup(int id) const;
    bool attached() const { return attached_; }

    void appendPopup(int id, const std::string& titleSymbol, int barPosition) override;
    void appendItem(int id, const std::string& handlerSymbol) override;
    void appendSeparator() override;
    void setLabel(int id, const std::string& caption, const std::string& description) override;
    void checkItem(int id, bool checked) override;
    void enableItem(int id, bool enabled) override;
    void setAccelerators(const std::vector<Accelerator>& accelerators) override;
    void attach() override;
    void setToolbar(const std::vector<ToolbarEntry>& entries, const std::string& bitmapName) override;
    void destroy() override;

private:
    QMenuBar* bar_;
    QToolBar* toolbar_;
    CommandHandler onCommand_;
    std::function<void(QMenuBar*)> attach_;
    std::function<QIcon(int)> icons_;
    std::function<void(int)> opening_;
    QMenu* current_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<int, QMenu*> popups_;
    std::map<int, bool> checked_;  // the marks as the model set them
    bool attached_ = false;
};

}  // namespace kv::shell
