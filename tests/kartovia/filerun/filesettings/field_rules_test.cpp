// The field check when an edit loses the focus: the rules, the compaction of the words, the
// limits normalised and put in order, and what counts as a change.

#include <gtest/gtest.h>

#include "filesettings_fixture.h"

namespace kv::filesettings {
namespace {

using testing::FileSettingsFixture;

struct FieldCase {
  const char* field;
  const char* before;  // the text when the field got the focus
  const char* typed;
  const char* after;
  bool changed;
};

const FieldCase kRules[] = {
    {"LESEPOSITION", "1", "", "1", false},
    {"LESEPOSITION", "5", "", "1", true},
    {"LESEPOSITION", "5", "0", "1", true},
    {"LESEPOSITION", "5", "998", "998", true},
    {"LESEPOSITION", "5", "999", "990", true},
    {"LESEPOSITION", "990", "999", "990", false},
    {"PUNKTBEZPOS", "3", "0", "", true},
    {"PUNKTBEZPOS", "3", "999", "990", true},
    {"PUNKTBESPOS", "", "", "", false},
    {"ZEICHENXANZAHL", "5", "1", "", true},
    {"ZEICHENXANZAHL", "5", "2", "2", true},
    {"ZEICHENYANZAHL", "5", "21", "20", true},
    {"ZEICHENZANZAHL", "5", "99", "20", true},
    {"NACHKOMMAANZAHL", "2", "", "0", true},
    {"ZEILENUEBERLESEN", "0", "", "0", false},
    {"XMIN", "", "600000,5", "600000.5", true},
    {"XMIN", "", "abc", "0.0", true},
    {"XMIN", "", "5", "5.0", true},
    {"YMAX", "", "1,50", "1.5", true},
    {"XMAX", "", "", "", false},
    {"SEPARATORQUELLWERT", ";", " ", " ", true},
};

TEST(FileSettingsFieldRules, EachFieldIsCheckedWhenItLosesTheFocus) {
  for (const FieldCase& c : kRules) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.before + "' typed '" + c.typed + "'");
    FileSettingsFixture f;
    auto& edit = static_cast<EditModel&>(*f.d().control(c.field));
    edit.setText(c.before);
    f.type(edit, c.typed);
    EXPECT_EQ(edit.text(), c.after);
    EXPECT_EQ(f.d()._LGESPEICHERT, !c.changed);
  }
}

TEST(FileSettingsFieldRules, WordsAreTrimmedCapitalisedAndCompacted) {
  struct WordCase {
    std::array<const char*, 3> before;
    int field;  // 1 to 3: the field typed into
    const char* typed;
    std::array<const char*, 3> after;
  };
  const WordCase cases[] = {
      {{"", "", ""}, 3, "  abc ", {"ABC", "", ""}},
      {{"ONE", "", ""}, 3, "two", {"ONE", "TWO", ""}},
      {{"", "B", ""}, 1, "", {"B", "", ""}},
      {{"A", "", "C"}, 1, "a", {"A", "C", ""}},
      {{"", "", "C"}, 2, "b", {"B", "C", ""}},
      {{"Ä", "B", "C"}, 2, " b ", {"Ä", "B", "C"}},
  };
  for (const WordCase& c : cases)
    for (bool selection : {false, true}) {
      FileSettingsFixture f;
      DLGDATEI& d = f.d();
      std::array<EditModel*, 3> fields = selection ? std::array{&d.WORTSELEKT1, &d.WORTSELEKT2, &d.WORTSELEKT3}
                                                   : std::array{&d.WORTFILTER1, &d.WORTFILTER2, &d.WORTFILTER3};
      for (int i = 0; i < 3; ++i) fields[i]->setText(c.before[i]);
      f.type(*fields[c.field - 1], c.typed);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(fields[i]->text(), c.after[i]) << selection << " field " << i + 1;
      // The other group is left alone.
      const auto& other = selection ? d.WORTFILTER1 : d.WORTSELEKT1;
      EXPECT_EQ(other.text(), "");
    }
}

TEST(FileSettingsFieldRules, ALimitPairIsPutInOrder) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  d.XMAX.setText("600000.0");
  f.type(d.XMIN, "700000");
  EXPECT_EQ(d.XMIN.text(), "600000.0");
  EXPECT_EQ(d.XMAX.text(), "700000.0");
  // The N pair on its own; an empty partner leaves the pair as it is.
  f.type(d.YMAX, "5");
  EXPECT_EQ(d.YMAX.text(), "5.0");
  EXPECT_EQ(d.YMIN.text(), "");
  d.YMIN.setText("9.0");
  f.type(d.YMAX, "5");
  EXPECT_EQ(d.YMIN.text(), "5.0");
  EXPECT_EQ(d.YMAX.text(), "9.0");
  EXPECT_EQ(d.XMIN.text(), "600000.0");
}

TEST(FileSettingsFieldRules, AChangeRunsTheRulesAndNoChangeNothing) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  d.QUELLUNDZIEL.setEnabled(false);
  f.type(d.LESEPOSITION, "1");
  EXPECT_TRUE(d._LGESPEICHERT);
  EXPECT_FALSE(d.QUELLUNDZIEL.enabled()) << "no change: no rules";
  f.type(d.LESEPOSITION, "2");
  EXPECT_FALSE(d._LGESPEICHERT);
  EXPECT_TRUE(d.QUELLUNDZIEL.enabled());
  // A hidden window checks nothing.
  f.view.visible = false;
  f.type(d.ZEICHENXANZAHL, "50");
  EXPECT_EQ(d.ZEICHENXANZAHL.text(), "50");
}

}  // namespace
}  // namespace kv::filesettings
