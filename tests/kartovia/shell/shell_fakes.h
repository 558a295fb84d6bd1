#pragma once
// Stand-ins of the shell's tests without windows: a menu binding that records the marks, a main
// window that logs every message of its seam, and tool windows that register themselves and
// mark their menu item as the real ones do.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/menu_builder.h"
#include "kartovia/shell/shell_main_window.h"

namespace kv::shell {

using Log = std::vector<std::string>;

// Records the marks the menu sends (structure, labels and attaching are left out).
struct MenuRecorder : MenuBinding {
    Log log;
    void appendPopup(int, const std::string&, int) override {}
    void appendItem(int, const std::string&) override {}
    void appendSeparator() override {}
    void setLabel(int, const std::string&, const std::string&) override {}
    void checkItem(int id, bool checked) override { log.push_back("check " + std::to_string(id) + " " + (checked ? "1" : "0")); }
    void enableItem(int id, bool enabled) override {
        log.push_back("enable " + std::to_string(id) + " " + (enabled ? "1" : "0"));
    }
    void setAccelerators(const std::vector<Accelerator>&) override {}
    void attach() override {}
};

// The main window: every message is logged by its name (with its arguments).
struct FakeShellMainWindow : ShellMainWindow {
    mutable Log log;
    std::string source, target;
    void SPRACHE() override { log.push_back("SPRACHE main"); }
    void TOOLTIPNEU() override { log.push_back("TOOLTIPNEU main"); }
    void FARBENNEU() override { log.push_back("FARBENNEU main"); }
    void GROESSENEU() override { log.push_back("GROESSENEU"); }
    void SETFOCUS() override { log.push_back("SETFOCUS"); }
    void shellSizing() override { log.push_back("sizing"); }
    void shellExitSizeMove() override { log.push_back("exit size"); }
    void shellActivation(bool active) override { log.push_back(active ? "active" : "inactive"); }
    void ENDWINDOW(bool force) override { log.push_back(force ? "ENDWINDOW forced" : "ENDWINDOW"); }
    MenuFocusFields menuFocusFields() const override { return {}; }
    void refocusForMenu() override { log.push_back("refocus"); }
    void TASTEAUSSCHNEIDEN() override { log.push_back("TASTEAUSSCHNEIDEN"); }
    void TASTEKOPIEREN() override { log.push_back("TASTEKOPIEREN"); }
    void TASTEEINFUEGEN() override { log.push_back("TASTEEINFUEGEN"); }
    void TASTELOESCHEN() override { log.push_back("TASTELOESCHEN"); }
    void PROSET3DMODUS(bool threeD, bool radio) override {
        log.push_back(std::string("PROSET3DMODUS ") + (threeD ? "3D" : "2D") + (radio ? " radio" : ""));
    }
    void PROAUTOBEZSYSTEM() override { log.push_back("PROAUTOBEZSYSTEM"); }
    void PROBEREICHSGRENZEN() override { log.push_back("PROBEREICHSGRENZEN"); }
    void PROGOOGLEMAPS() override { log.push_back("PROGOOGLEMAPS"); }
    void PROGOOGLEEARTH(const std::optional<std::string>& file) override {
        log.push_back("PROGOOGLEEARTH " + file.value_or("-"));
    }
    void BUTGOOGLEINFO() override { log.push_back("BUTGOOGLEINFO"); }
    void PRODATEIBEARBQUELL() override { log.push_back("PRODATEIBEARBQUELL"); }
    void PRODATEIBEARBZIEL() override { log.push_back("PRODATEIBEARBZIEL"); }
    void PRODATEIBEARBPROTO() override { log.push_back("PRODATEIBEARBPROTO"); }
    std::string PROKONFLADEN(const std::string& file) override {
        log.push_back("PROKONFLADEN " + file);
        return {};
    }
    void BUTBERECHNEN() override { log.push_back("BUTBERECHNEN"); }
    void CONTROLZUGRIFF(bool enable) override { log.push_back(std::string("CONTROLZUGRIFF ") + (enable ? "1" : "0")); }
    void ACTIVATEDATEIQ(const std::string& f) override { source = f; }
    void ACTIVATEDATEIZ(const std::string& f) override { target = f; }
    void DEACTIVATEDATEIEN() override { source.clear(), target.clear(); }
    std::string sourceFileName() const override { return source; }
    std::string targetFileName() const override { return target; }
    void writeProtocolNote(const std::string& note) override { protocol.push_back(note); }
    Log protocol;  // the notes written into the protocol
};

// A tool window as the factory's creators make them: it registers itself under its key and
// checks its item when it opens, and when it closes removes itself and unchecks the item.
struct StandInTool : ToolWindow, SpracheReceiver, TooltipneuReceiver {
    StandInTool(std::string key, std::string item, ChildWindowRegistry& registry, MENUEXTRA* menu, Log& log)
        : key(std::move(key)), item(std::move(item)), registry(registry), menu(menu), log(log) {
        registry.REGISTERCHILD(this, this->key, kKindDialog);
        if (menu != nullptr && !this->item.empty()) menu->CHECKITEM(this->item);
        log.push_back("open " + this->key);
    }
    void BUTBEENDEN() override {
        log.push_back("close " + key);
        registry.REMOVECHILD(this);
        if (menu != nullptr && !item.empty()) menu->UNCHECKITEM(item);
        closed = true;
    }
    bool isMinimised() const override { return false; }
    bool isVisibleWindow() const override { return visible; }
    void SHOW(int) override {}
    void TOTOP() override { log.push_back("top " + key); }
    void placeTopLeft(int x, int y) override {
        log.push_back("place " + key + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void SPRACHE() override { log.push_back("SPRACHE " + key); }
    void TOOLTIPNEU() override { log.push_back("TOOLTIPNEU " + key); }

    std::string key, item;
    ChildWindowRegistry& registry;
    MENUEXTRA* menu;
    Log& log;
    bool visible = true;
    bool closed = false;
};

}  // namespace kv::shell
