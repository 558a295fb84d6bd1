// The Qt views of the choice dialogs and of DLGKONFIG, run modally by the Qt service and driven by
// the test from inside their modal loop; TEXTBOX2 on a real message box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "kartovia/shell/shell_dialog_views.h"
#include "kartovia/shell/textbox2.h"
#include "platform/ui/qtServices.h"
#include "shell_test_support.h"
#include "windowTesting.h"

namespace {

using namespace kv::shell;
namespace ui = platform::ui;

const Localisation& german() {
    static Localisation l = [] {
        Localisation x(LanguageTable::SPRACHENLADEN(shelltest::resources()));
        x.setLanguage("ger");
        return x;
    }();
    return l;
}

// Runs `act` on the dialog view once its modal loop runs.
template <class View>
void whileShown(std::function<void(View&)> act) {
    QTimer::singleShot(0, [act] {
        View* view = nullptr;
        kvtest::settleUntil([&] {
            view = dynamic_cast<View*>(QApplication::activeModalWidget());
            return view != nullptr;
        });
        if (view == nullptr) return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        act(*view);
        // A step that did not end the dialog must not leave the test waiting for ever.
        QPointer<View> shown(view);
        QTimer::singleShot(3000, [shown] {
            if (shown && shown->isModalRunning()) {
                ADD_FAILURE() << "the dialog did not end";
                shown->endModal(-1);
            }
        });
    });
}

std::string captionOf(const ui::Form& form, const char* name) { return form.byName(name)->text(); }

TEST(ChoiceDialogView, ShowsTheModelAndTakesTheChoice) {
    QtShellDialogs service;
    DLGSPRACHE languages(nullptr, german());
    bool checked = false;
    whileShown<ChoiceDialogView>([&](ChoiceDialogView& v) {
        EXPECT_EQ(v.caption(), "Sprache wählen");
        EXPECT_EQ(captionOf(v.form(), "CHOOSEWEITER"), "Übernehmen");
        EXPECT_EQ(captionOf(v.form(), "CHOOSEHILFE"), "Hilfe");
        EXPECT_EQ(v.list().entryCount(), 2);
        EXPECT_EQ(v.list().entry(0).text, "English");
        EXPECT_EQ(v.list().currentEntry(), 1) << "the current language";
        // The scroll bar stays, disabled while everything fits.
        EXPECT_NE(v.list().styleBits() & ui::LBS_DISABLENOSCROLL, 0u) << std::hex << v.list().styleBits();
        EXPECT_EQ(v.list().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_TRUE(v.list().verticalScrollBar()->isVisible());
        EXPECT_FALSE(v.list().verticalScrollBar()->isEnabled());
        EXPECT_TRUE(v.list().hasFocus() || !QApplication::focusWidget());
        // The user picks English and takes it.
        v.list().setCurrentRow(0);
        static_cast<QPushButton&>(v.form().byName("CHOOSEWEITER")->widget()).click();
        checked = true;
    });
    service.runModal(languages);
    EXPECT_TRUE(checked);
    EXPECT_EQ(languages.RESULT(), 1);
    EXPECT_EQ(languages.CSPRACHE(), "eng");
    EXPECT_EQ(languages.window(), nullptr) << "the view is gone";
}

TEST(ChoiceDialogView, DoubleClickCloseBoxAndEsc) {
    QtShellDialogs service;
    {
        DLGEINHEIT units(nullptr, "Quell", german());
        whileShown<ChoiceDialogView>([](ChoiceDialogView& v) {
            EXPECT_EQ(v.caption(), "Einheit wählen");
            EXPECT_EQ(v.list().entryCount(), 12);
            QListWidget& list = v.list();
            const QRect row = list.visualItemRect(list.item(8));
            // A double click as the window system reports it: press and release, then the second
            // press as a double click.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
        });
        service.runModal(units);
        EXPECT_EQ(units.RESULT(), 1);
        EXPECT_EQ(units.selected(), 9);
        EXPECT_EQ(units.CEINHEIT(), "1852.0");
    }
    {
        DLGEINHEIT units(nullptr, "Ziel", german());
        whileShown<ChoiceDialogView>([](ChoiceDialogView& v) { v.close(); });
        service.runModal(units);
        EXPECT_TRUE(units.ended());
        EXPECT_EQ(units.RESULT(), 0) << "the close box";
    }
    {
        DLGSPRACHE languages(nullptr, german());
        whileShown<ChoiceDialogView>([](ChoiceDialogView& v) {
            v.list().setCurrentRow(0);
            QTest::keyClick(&v.list(), Qt::Key_Escape);
        });
        service.runModal(languages);
        EXPECT_EQ(languages.RESULT(), 0) << "Esc";
    }
}

struct Owner : SettingsFileOwner {
    std::vector<std::string> log;
    void PROKONFSICHERN(const std::string& d) override { log.push_back("save " + d); }
    std::string PROKONFLADEN() override {
        log.push_back("load");
        return "geladen";
    }
};

TEST(SettingsDialogView, EditAndButtons) {
    QtShellDialogs service;
    Owner owner;
    ui::Window ownerWindow(nullptr, ui::WindowKind::TopLevel);
    ownerWindow.setWindowSize({600, 400});
    ownerWindow.showWindow();
    kvtest::settle();
    {
        DLGKONFIG dialog(&ownerWindow, owner, "", german());
        whileShown<SettingsDialogView>([&](SettingsDialogView& v) {
            EXPECT_EQ(v.caption(), "Einstellungen");
            EXPECT_EQ(captionOf(v.form(), "TEXT1"), "Bezeichnung der Einstellung");
            EXPECT_EQ(captionOf(v.form(), "BUTKONFLADEN"), "Einstellung laden");
            EXPECT_EQ(v.edit().text(), "Neue Einstellung");
            EXPECT_EQ(v.owner(), &ownerWindow);
            v.edit().clear();
            QTest::keyClicks(&v.edit(), "Vermessung 2024");
            static_cast<QPushButton&>(v.form().byName("BUTKONFSICHERN")->widget()).click();
        });
        service.runModal(dialog);
        EXPECT_EQ(owner.log, (std::vector<std::string>{"save Vermessung 2024"}));
        EXPECT_EQ(dialog.RESULT(), 1);
    }
    {
        DLGKONFIG dialog(&ownerWindow, owner, "alt", german());
        whileShown<SettingsDialogView>([](SettingsDialogView& v) {
            static_cast<QPushButton&>(v.form().byName("BUTKONFLADEN")->widget()).click();
        });
        service.runModal(dialog);
        EXPECT_EQ(owner.log.back(), "load");
        EXPECT_EQ(dialog.KOM(), "geladen");
    }
    {
        DLGKONFIG dialog(&ownerWindow, owner, "alt", german());
        whileShown<SettingsDialogView>([](SettingsDialogView& v) {
            static_cast<QPushButton&>(v.form().byName("BUTABBRECHEN")->widget()).click();
        });
        service.runModal(dialog);
        EXPECT_TRUE(dialog.ended());
        EXPECT_EQ(dialog.RESULT(), 0);
        EXPECT_EQ(owner.log.size(), 2u);
    }
}

TEST(TextBox2, TheThirdButtonEscAndTheCloseBoxAnswerCancel) {
    ui::QtUserDialogs qt;
    ui::ScopedUserDialogs scope(qt);
    struct Way {
        const char* name;
        std::function<void(QMessageBox&)> act;
        int reply;
    } ways[] = {
        {"third button", [](QMessageBox& b) { b.button(QMessageBox::Cancel)->click(); }, ui::IDCANCEL},
        {"Esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, ui::IDCANCEL},
        {"close box", [](QMessageBox& b) { b.close(); }, ui::IDCANCEL},
        {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, ui::IDYES},
        {"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, ui::IDNO},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        std::string third;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            kvtest::settleUntil([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); });
            if (box == nullptr) return;
            third = box->button(QMessageBox::Cancel)->text().toStdString();
            w.act(*box);
        });
        EXPECT_EQ(TEXTBOX2(nullptr, "Hinweis", "Akzeptieren?", ui::MB_ICONEXCLAMATION, "Später").SHOW(), w.reply);
        EXPECT_EQ(third, "Später");
    }
}

}  // namespace
