// The edit events: decimal commas while typing, the decimals fields, the focus, and the
// constants and factors normalised and taken over when their fields are left.

#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

TEST(MainWindowEditEvents, DecimalCommasBecomePointsWhereTheCaretWas) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.ODCKOORDQX.setText("12");
  w.ODCKOORDQX.setSelection({2, 2});
  w.ODCKOORDQX.setText("12,5");  // the user typed ",5" (the view hands the text over)
  w.ODCKOORDQX.setSelection({3, 3});
  w.ODCKOORDQX.setText("12,5,1");
  EXPECT_EQ(w.ODCKOORDQX.text(), "12.5.1");
  EXPECT_EQ(w.ODCKOORDQX.selection(), (EditModel::Selection{3, 3})) << "the caret stays where it was";
  for (EditModel* e : {&w.ODCKOORDQY, &w.ODCELLHGTQ}) {
    e->setText("7,25");
    EXPECT_EQ(e->text(), "7.25");
  }
  w.ODCXKONSTQ.setText("7,25");
  EXPECT_EQ(w.ODCXKONSTQ.text(), "7,25") << "only the source coordinate fields";
}

TEST(MainWindowEditEvents, TheDecimalsFieldsSetTheCodes) {
  struct Row {
    const char* typed;
    std::uint16_t code;
    const char* shown;
  };
  const Row rows[] = {
      {"7", 7, "7"}, {"N", 1000, "N"}, {"A", 100, "A"}, {"0", 0, "0"},
      // Anything else is replaced by the code in force.
      {"x", 0, "0"}, {"n", 0, "0"}, {"", 0, "0"}, {"%", 0, "0"},
  };
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  for (const Row& r : rows) {
    w.ODCNKSSOLLZ.setText(r.typed);
    EXPECT_EQ(w._NNKSZ, r.code) << r.typed;
    EXPECT_EQ(w.ODCNKSSOLLZ.text(), r.shown) << r.typed;
  }
  // The target's notation follows its code: UTM's easting with 0 and then 3 decimals.
  EXPECT_EQ(w.ODCTEXT6.text().substr(0, w.ODCTEXT6.text().find('\n')), "eeeeeeee");
  w.ODCNKSSOLLZ.setText("3");
  EXPECT_EQ(w.ODCTEXT6.text().substr(0, w.ODCTEXT6.text().find('\n')), "eeeeeeee.eee");
  EXPECT_EQ(w._NNKSQ, 100) << "the source keeps its own";
}

TEST(MainWindowEditEvents, NothingWhileHiddenOrWhileAFileRunIsBusy) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  shell::programFlags().fileRunBusy = true;
  w.ODCKOORDQX.setText("1,5");
  w.ODCNKSSOLLQ.setText("5");
  EXPECT_EQ(w.ODCKOORDQX.text(), "1,5");
  EXPECT_EQ(w._NNKSQ, 100);
  shell::programFlags().fileRunBusy = false;
  w.setVisible(false);
  w.ODCKOORDQY.setText("2,5");
  EXPECT_EQ(w.ODCKOORDQY.text(), "2,5");
  w.ODCXMULTIQ.setText("2,5");
  w.EDITFOCUSCHANGE({&w.ODCXMULTIQ, false});
  EXPECT_EQ(w.ODCXMULTIQ.text(), "2,5");
}

TEST(MainWindowEditEvents, LeavingConstantsAndFactors) {
  struct Row {
    EditModel DTAKOORDTRANS::*field;
    const char* typed;
    const char* shown;
  };
  const Row rows[] = {
      {&DTAKOORDTRANS::ODCXKONSTQ, "12,5", "12.5"},
      {&DTAKOORDTRANS::ODCYKONSTQ, "0", "0.0"},  // always normalised
      {&DTAKOORDTRANS::ODCXKONSTZ, "", "0.0"},
      {&DTAKOORDTRANS::ODCXMULTIQ, "0", "1.0"},
      {&DTAKOORDTRANS::ODCYMULTIQ, "0,000", "1.0"},
      {&DTAKOORDTRANS::ODCXMULTIZ, "", "1.0"},
      {&DTAKOORDTRANS::ODCYMULTIZ, "abc", "1.0"},
      {&DTAKOORDTRANS::ODCXMULTIQ, "1,5", "1.5"},
      // A factor below one with a decimal comma is a factor, not nothing.
      {&DTAKOORDTRANS::ODCYMULTIQ, "0,5", "0.5"},
      {&DTAKOORDTRANS::ODCYMULTIZ, "0.3048", "0.3048"},
  };
  for (const Row& r : rows) {
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    EditModel& e = w.*r.field;
    w.EDITFOCUSCHANGE({&e, true});
    EXPECT_EQ(w._OFOCUS, &e);
    e.setText(r.typed);
    w.EDITFOCUSCHANGE({&e, false});
    EXPECT_EQ(e.text(), r.shown) << e.name() << " " << r.typed;
    // Taken into the settings at once.
    const std::string stored[] = {w._CXKONSTQ, w._CYKONSTQ, w._CXKONSTZ, w._CXMULTIQ,
                                  w._CYMULTIQ, w._CXMULTIZ, w._CYMULTIZ};
    EXPECT_NE(std::find(std::begin(stored), std::end(stored), r.shown), std::end(stored)) << e.name();
  }
}

TEST(MainWindowEditEvents, SpeichernTakesTheBoxesAndTrimmedTexts) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.ODCKONSTQUELL.setChecked(true);
  w.ODCXKONSTQ.setText("  -32000000.0 ");
  w.ODCMULTIZIEL.setChecked(true);
  w.ODCYMULTIZ.setText(" 0.3048");
  w.SPEICHERN();
  EXPECT_TRUE(w._LKONSTQUELL);
  EXPECT_EQ(w._CXKONSTQ, "-32000000.0");
  EXPECT_FALSE(w._LMULTIQUELL);
  EXPECT_TRUE(w._LMULTIZIEL);
  EXPECT_EQ(w._CYMULTIZ, "0.3048");
}

}  // namespace
}  // namespace kv::mainwin
