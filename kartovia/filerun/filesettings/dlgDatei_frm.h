#pragma once
// DLGDATEI_FRM: the layout of the file-settings window (resource dlgDatei_frm, 434 x 346 dialog
// units, 84 controls whose ids give the Tab order) and the form's controls as plain C++ holders,
// one per control under its name. The Qt window builds its controls from the same table and
// mirrors the holders; the window's logic (DLGDATEI) reads and writes only the holders.
//
// The kind combo boxes hold {display text, kind code} entries; their value is the code of the
// chosen entry ("" when none is chosen).

#include <string>
#include <string_view>
#include <vector>

#include "kartovia/mainwin/controls.h"
#include "platform/ui/layout.h"

namespace kv::filesettings {

using mainwin::ButtonModel;
using mainwin::CheckBoxModel;
using mainwin::ControlModel;
using mainwin::EditModel;
using mainwin::GroupBoxModel;
using mainwin::LabelModel;
using mainwin::RadioButtonModel;

// The layout table.
const platform::ui::FormLayout& dlgDatei_frm();

// Text colours of the form: the group captions and frames (1) and the filter hint (4).
inline constexpr int kGroupTextColour = 1;
inline constexpr int kHintTextColour = 4;
// The form's text colour of a control (0: the default).
int textColourOf(std::string_view name);
// The picture of a one-character field: "@K X" (any character) or "@K 9" (one digit); "" for none.
std::string_view pictureOf(std::string_view name);

struct KindEntry {
  std::string text;
  std::string key;
  friend bool operator==(const KindEntry&, const KindEntry&) = default;
};

// Drop-down list of kinds.
class KindListModel : public ControlModel {
 public:
  explicit KindListModel(const platform::ui::ControlRow& row);
  const std::vector<KindEntry>& entries() const { return entries_; }
  // Replaces the entries; nothing is chosen afterwards.
  void FILLUSING(std::vector<KindEntry> entries);
  // Position of the chosen entry from 1; 0 for none.
  int CURRENTITEMNO() const { return current_; }
  // Chooses entry n; 0 or a number outside the list leaves none chosen.
  void setCurrentItemNo(int n);
  // The code of the chosen entry; "" when none is chosen.
  std::string value() const;
  // Chooses the first entry with the code; none is chosen when no entry has it.
  void setValue(std::string_view key);

 private:
  std::vector<KindEntry> entries_;
  int current_ = 0;
};

class DLGDATEI_FRM {
 public:
  DLGDATEI_FRM();
  DLGDATEI_FRM(const DLGDATEI_FRM&) = delete;
  DLGDATEI_FRM& operator=(const DLGDATEI_FRM&) = delete;
  virtual ~DLGDATEI_FRM() = default;

  // The 84 holders in id order, and by name (null for an unknown name).
  const std::vector<ControlModel*>& controls() const { return controls_; }
  ControlModel* control(std::string_view name) const;
  // Every holder reports its changes to the owner.
  void setControlOwner(mainwin::ControlOwner* owner);

  KindListModel DATFORMQUELL;
  CheckBoxModel ZEILENUNAB, SEPARATORQUELL;
  EditModel SEPARATORQUELLWERT, LESEPOSITION, PUNKTBEZPOS, PUNKTBESPOS, ZEICHENXANZAHL;
  CheckBoxModel DEZIKOMMA, KOORDVERTAUSCHTQ;
  EditModel ZEILENUEBERLESEN;
  CheckBoxModel LEERZEILEAKTIV, WORTFILTERAKTIV;
  EditModel WORTFILTER1, WORTFILTER2, WORTFILTER3;
  RadioButtonModel WORTFILTERODER, WORTFILTERUND;
  CheckBoxModel WORTSELEKTAKTIV;
  EditModel WORTSELEKT1, WORTSELEKT2, WORTSELEKT3;
  RadioButtonModel WORTSELEKTODER, WORTSELEKTUND;
  CheckBoxModel WERTBESCHRAENKEN;
  EditModel XMIN, XMAX, YMIN, YMAX;
  KindListModel DATFORMZIEL;
  EditModel NACHKOMMAANZAHL;
  CheckBoxModel NACHKOMMAAUTO, NACHKOMMAOPT, SEPARATORZIEL;
  EditModel SEPARATORZIELWERT;
  CheckBoxModel DATEIERWEITERN, NULLFUEHREND, QUELLUNDZIEL, SCHREIBEFEHLER, TEXTUEBERNAHME, FILTERUEBERNAHME,
      FELDUEBERNAHME, DEZIKOMMAZ, KOORDVERTAUSCHTZ;
  // The push buttons share their names with the window's handlers (DLGDATEI), which hide them there.
  ButtonModel BUTPORTRAIT, BUTDATEINAMEOEFFNENQ, BUTEDITQUELLDATEI;
  EditModel DATEINAMEQ;
  ButtonModel BUTDATEINAMEOEFFNENZ, BUTEDITZIELDATEI;
  EditModel DATEINAMEZ;
  ButtonModel BUTDATEISTANDARD, BUTSTANDARD, BUTKONFIGURATION, BUTHILFE, BUTBEENDEN;
  LabelModel TEXT1, TEXTXANZAHL, TEXT3, TEXT4, TEXT5, TEXT6, TEXT7, TEXT8, TEXT9, TEXT10, TEXT11, TEXTGRUPPE1,
      TEXTGRUPPE2, TEXTGRUPPE4, TEXTGRUPPE5, TEXTGRUPPE3;
  GroupBoxModel GRUPPE1, GRUPPE2, GRUPPE3, GRUPPE4, GRUPPE5;
  EditModel ZEICHENYANZAHL;
  LabelModel TEXTYANZAHL;
  EditModel ZEICHENZANZAHL;
  LabelModel TEXTZANZAHL;
  ButtonModel BUTHILFEEINGABE, BUTHILFEAUSGABE, BUTHILFEFILTER;

 private:
  std::vector<ControlModel*> controls_;
};

}  // namespace kv::filesettings
