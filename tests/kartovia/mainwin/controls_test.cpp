// The form's layout table and control holders: ids, names and kinds agree with the table; list,
// edit and box holders behave as the window's logic expects of them.

#include <gtest/gtest.h>

#include <set>

#include "kartovia/mainwin/dtaKoordTrans_frm.h"
#include "platform/ui/styles.h"

namespace kv::mainwin {
namespace {

namespace ui = platform::ui;

// A form that records what its holders report.
class RecordingForm : public DTAKOORDTRANS_FRM {
 public:
  std::vector<std::string> editEvents;
  std::vector<std::pair<std::string, ControlAspect>> changes;

 protected:
  void controlChanged(ControlModel& c, ControlAspect a) override { changes.emplace_back(c.name(), a); }
  void onEditTextChanged(EditModel& e) override { editEvents.push_back(e.name() + "=" + e.text()); }
};

ControlClass classOf(const ui::ControlRow& row) {
  switch (row.kind) {
    case ui::ControlKind::Edit: return ControlClass::Edit;
    case ui::ControlKind::ComboBox: return ControlClass::List;
    case ui::ControlKind::CheckBox: return ControlClass::CheckBox;
    case ui::ControlKind::RadioButton: return ControlClass::RadioButton;
    case ui::ControlKind::PushButton: return ControlClass::PushButton;
    case ui::ControlKind::Custom: return ControlClass::FormPushButton;
    case ui::ControlKind::GroupBox: return ControlClass::GroupBox;
    default: return ControlClass::Label;
  }
}

TEST(MainWindowForm, TableAndHoldersAgree) {
  const auto& layout = dtaKoordTransLayout();
  EXPECT_EQ(layout.rect, (ui::DialogUnitRect{30, 27, 404, 324}));
  EXPECT_EQ(layout.fonts.size(), 8u);
  ASSERT_EQ(layout.controls.size(), 88u);
  RecordingForm form;
  ASSERT_EQ(form.controls().size(), 88u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < 88; ++i) {
    const auto& row = layout.controls[i];
    const ControlModel& holder = *form.controls()[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.id, static_cast<int>(100 + i));
    EXPECT_EQ(holder.id(), row.id);
    EXPECT_EQ(holder.name(), row.name);
    EXPECT_EQ(holder.controlClass(), classOf(row));
    EXPECT_TRUE(names.insert(row.name).second) << "twice";
    EXPECT_GE(row.font, 1);
    EXPECT_LE(row.font, 8);
    EXPECT_EQ(form.byId(row.id), &holder);
    EXPECT_EQ(form.byName(row.name), &holder);
    if (row.kind == ui::ControlKind::Custom) {
      EXPECT_EQ(row.className, "GFORMPUSHBUTTON");
    }
  }
}

TEST(MainWindowForm, DefaultTextsAndParticulars) {
  RecordingForm form;
  struct Row {
    const ControlModel& control;
    std::string text;
  };
  const Row rows[] = {
      {form.ODCTEXT1, "Länge"},
      {form.ODCTEXT7, "Ellips. Höhe"},
      {form.ODCTEXT10, "Ellipsoidübergang"},
      {form.ODCTEXT11, "E ± "},
      {form.ODCOHNESTRQ, "Ostwert ohne Meridianstreifennummer"},
      {form.ODCBEREICHSGRENZEN, "Bereichsgrenzen berücksichtigen"},
      {form.OCCBUTBERECHNEN, "Zielkoordinaten berechnen"},
      {form.OCCBUTNOTATHILQ, "?"},
      {form.OCCBUTMULTIQ, "i"},
      {form.OCCRADIO2D, "2D"},
      {form.ODCKOORDQX, ""},
      {form.OCCBUTFRAKTAL, ""},
      {form.ODCGRUPPE1, ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.control.text(), r.text) << r.control.name();
    EXPECT_EQ(r.control.hyperLabel().caption, r.text) << r.control.name();
    EXPECT_TRUE(r.control.hyperLabel().description.empty());
  }
  EXPECT_FALSE(form.ODCKOORDQX.readOnly());
  for (const EditModel* e : {&form.ODCKOORDZX, &form.ODCKOORDZY, &form.ODCELLHGTZ}) EXPECT_TRUE(e->readOnly());
  EXPECT_EQ(form.ODCNKSSOLLQ.textLimit(), 1);
  EXPECT_EQ(form.ODCNKSSOLLZ.textLimit(), 1);
  const auto& lists = dtaKoordTransLayout().controls;
  EXPECT_TRUE(lists[107 - 100].style & ui::CBS_AUTOHSCROLL);
  EXPECT_TRUE(lists[126 - 100].style & ui::CBS_AUTOHSCROLL);
  EXPECT_FALSE(lists[108 - 100].style & ui::CBS_AUTOHSCROLL);
  EXPECT_TRUE(lists[160 - 100].style & ui::BS_BITMAP);
}

TEST(MainWindowForm, Fields) {
  RecordingForm form;
  EXPECT_EQ(DTAKOORDTRANS_FRM::fieldNames().size(), 34u);
  form.ODCCOMKOORDQ.FILLUSING({{"a", 6}, {"b", 32}});
  form.FIELDPUT("COMKOORDQ", Value(32));
  EXPECT_EQ(form.ODCCOMKOORDQ.CURRENTITEMNO(), 2);
  EXPECT_EQ(form.FIELDGET("COMKOORDQ"), Value(32));
  form.FIELDPUT("KOORDQX", Value("3500000.0"));
  EXPECT_EQ(form.ODCKOORDQX.text(), "3500000.0");
  EXPECT_EQ(form.FIELDGET("KOORDQX"), Value("3500000.0"));
  form.FIELDPUT("OHNESTRQ", Value(true));
  EXPECT_EQ(form.FIELDGET("OHNESTRQ"), Value(true));
  // Not a field: a label, an unknown name.
  EXPECT_TRUE(form.FIELDGET("TEXT10").isNil());
  EXPECT_TRUE(form.FIELDGET("NOSUCH").isNil());
  form.FIELDPUT("TEXT10", Value("x"));
  EXPECT_EQ(form.ODCTEXT10.text(), "Ellipsoidübergang");
}

TEST(MainWindowForm, ListHolder) {
  RecordingForm form;
  ListModel& list = form.ODCCOMKOORDQ;
  list.FILLUSING({{"UTM", 3, 1}, {"GK", 2, 2}, {"UTM again", 3, 3}, {"geo", 6, 4}});
  EXPECT_EQ(list.CURRENTITEMNO(), 0) << "a freshly filled list has no choice";
  EXPECT_EQ(list.value(), 0);
  list.setValue(3);
  EXPECT_EQ(list.CURRENTITEMNO(), 1) << "the first entry carrying the value";
  list.setCurrentItemNo(3);
  EXPECT_EQ(list.currentEntry()->data, 3);
  list.setValue(99);
  EXPECT_EQ(list.CURRENTITEMNO(), 3) << "a value no entry carries keeps the choice";
  list.setCurrentItemNo(9);
  EXPECT_EQ(list.CURRENTITEMNO(), 3);
  EXPECT_EQ(list.GETITEMVALUE(2), 2);
  EXPECT_EQ(list.GETITEMVALUE(5), 0);
  list.DELETEITEM(1);
  EXPECT_EQ(list.CURRENTITEMNO(), 2) << "the choice moves along";
  EXPECT_EQ(list.value(), 3);
  list.DELETEITEM(2);
  EXPECT_EQ(list.CURRENTITEMNO(), 0) << "the chosen entry went";
  list.ADDITEM({"none", 1000});
  EXPECT_EQ(list.ITEMCOUNT(), 3);
  EXPECT_EQ(list.positionOf(1000), 3);
  EXPECT_TRUE(form.editEvents.empty()) << "lists raise no events";
}

TEST(MainWindowForm, EditEventsFollowEveryChangeOfText) {
  RecordingForm form;
  form.ODCKOORDQX.setText("12,5");
  form.ODCKOORDQX.setText("12,5");  // the same text: no change
  form.ODCKOORDQX.setText("");
  form.ODCOHNESTRQ.setChecked(true);
  form.ODCTEXT10.setText("x");
  EXPECT_EQ(form.editEvents, (std::vector<std::string>{"KOORDQX=12,5", "KOORDQX="}));
  // The view sees every change.
  EXPECT_EQ(form.changes.size(), 4u);
}

TEST(MainWindowForm, HyperLabelShowsItsCaption) {
  RecordingForm form;
  form.OCCBUTBERECHNEN.setHyperLabel({"ignored", "Abort", "Stops the run"});
  EXPECT_EQ(form.OCCBUTBERECHNEN.name(), "BUTBERECHNEN") << "the name is the control's identity";
  EXPECT_EQ(form.OCCBUTBERECHNEN.text(), "Abort");
  form.OCCBUTBERECHNEN.setHyperLabel({"", "", "Only a description"});
  EXPECT_EQ(form.OCCBUTBERECHNEN.text(), "Abort") << "an empty caption leaves the text";
  EXPECT_EQ(form.OCCBUTBERECHNEN.hyperLabel().description, "Only a description");
  form.ODCKOORDQX.setText("1");
  form.ODCKOORDQX.setHyperLabel({"", "Caption", ""});
  EXPECT_EQ(form.ODCKOORDQX.text(), "1") << "an edit does not show a caption";
}

}  // namespace
}  // namespace kv::mainwin
