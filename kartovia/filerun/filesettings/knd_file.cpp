#include "kartovia/filerun/filesettings/knd_file.h"

#include <array>

namespace kv::filesettings {

namespace {

enum class Encoding { Text, Separator, Kind, Logic, AndButton };

struct Line {
  Encoding encoding;
  const char* control;
  const char* orButton = nullptr;  // AndButton: the pair's 'OR' button
};

// Lines 3 to 46 in the order of the file.
const std::array<Line, 44> kLines = {{
    {Encoding::Kind, "DATFORMQUELL"},
    {Encoding::Logic, "ZEILENUNAB"},
    {Encoding::Logic, "SEPARATORQUELL"},
    {Encoding::Separator, "SEPARATORQUELLWERT"},
    {Encoding::Text, "LESEPOSITION"},
    {Encoding::Text, "PUNKTBEZPOS"},
    {Encoding::Text, "PUNKTBESPOS"},
    {Encoding::Text, "ZEICHENXANZAHL"},
    {Encoding::Text, "ZEICHENYANZAHL"},
    {Encoding::Text, "ZEICHENZANZAHL"},
    {Encoding::Logic, "DEZIKOMMA"},
    {Encoding::Logic, "KOORDVERTAUSCHTQ"},
    {Encoding::Text, "ZEILENUEBERLESEN"},
    {Encoding::Logic, "LEERZEILEAKTIV"},
    {Encoding::Logic, "WORTFILTERAKTIV"},
    {Encoding::Text, "WORTFILTER1"},
    {Encoding::Text, "WORTFILTER2"},
    {Encoding::Text, "WORTFILTER3"},
    {Encoding::AndButton, "WORTFILTERUND", "WORTFILTERODER"},
    {Encoding::Logic, "WORTSELEKTAKTIV"},
    {Encoding::Text, "WORTSELEKT1"},
    {Encoding::Text, "WORTSELEKT2"},
    {Encoding::Text, "WORTSELEKT3"},
    {Encoding::AndButton, "WORTSELEKTUND", "WORTSELEKTODER"},
    {Encoding::Logic, "WERTBESCHRAENKEN"},
    {Encoding::Text, "XMIN"},
    {Encoding::Text, "XMAX"},
    {Encoding::Text, "YMIN"},
    {Encoding::Text, "YMAX"},
    {Encoding::Kind, "DATFORMZIEL"},
    {Encoding::Text, "NACHKOMMAANZAHL"},
    {Encoding::Logic, "NACHKOMMAAUTO"},
    {Encoding::Logic, "NACHKOMMAOPT"},
    {Encoding::Logic, "SEPARATORZIEL"},
    {Encoding::Separator, "SEPARATORZIELWERT"},
    {Encoding::Logic, "DATEIERWEITERN"},
    {Encoding::Logic, "NULLFUEHREND"},
    {Encoding::Logic, "QUELLUNDZIEL"},
    {Encoding::Logic, "SCHREIBEFEHLER"},
    {Encoding::Logic, "TEXTUEBERNAHME"},
    {Encoding::Logic, "FILTERUEBERNAHME"},
    {Encoding::Logic, "FELDUEBERNAHME"},
    {Encoding::Logic, "DEZIKOMMAZ"},
    {Encoding::Logic, "KOORDVERTAUSCHTZ"},
}};

bool checkedState(const ControlModel* c) {
  if (auto* box = dynamic_cast<const CheckBoxModel*>(c)) return box->checked();
  if (auto* radio = dynamic_cast<const RadioButtonModel*>(c)) return radio->checked();
  return false;
}

void setChecked(ControlModel* c, bool on) {
  if (auto* box = dynamic_cast<CheckBoxModel*>(c)) box->setChecked(on);
  if (auto* radio = dynamic_cast<RadioButtonModel*>(c)) radio->setChecked(on);
}

}  // namespace

std::vector<std::string> kndLines(const DLGDATEI_FRM& form, const std::string& description) {
  std::vector<std::string> lines;
  lines.reserve(kKndLineCount - 1);
  lines.push_back(description);
  for (const Line& line : kLines) {
    const ControlModel* c = form.control(line.control);
    switch (line.encoding) {
      case Encoding::Text:
        lines.push_back(c->text());
        break;
      case Encoding::Separator:
        lines.push_back(c->text().empty() ? std::string(" ") : c->text());
        break;
      case Encoding::Kind:
        lines.push_back(static_cast<const KindListModel*>(c)->value());
        break;
      case Encoding::Logic:
      case Encoding::AndButton:
        lines.push_back(checkedState(c) ? "T" : "F");
        break;
    }
  }
  lines.emplace_back("F");
  return lines;
}

std::string applyKndLines(DLGDATEI_FRM& form, const std::vector<std::string>& lines) {
  const auto lineAt = [&](std::size_t i) -> const std::string& {
    static const std::string empty;
    return i < lines.size() ? lines[i] : empty;
  };
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const Line& line = kLines[i];
    const std::string& value = lineAt(i + 1);
    ControlModel* c = form.control(line.control);
    switch (line.encoding) {
      case Encoding::Text:
      case Encoding::Separator:
        static_cast<EditModel*>(c)->setText(value);
        break;
      case Encoding::Kind:
        static_cast<KindListModel*>(c)->setValue(value);
        break;
      case Encoding::Logic:
        setChecked(c, value == "T");
        break;
      case Encoding::AndButton:
        setChecked(c, value == "T");
        setChecked(form.control(line.orButton), value != "T");
        break;
    }
  }
  return lineAt(0);
}

}  // namespace kv::filesettings
