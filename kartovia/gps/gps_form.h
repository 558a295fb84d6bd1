#pragma once
// The controls of the GPS window as value holders, by the names of the window's form: what a
// control shows (text, check mark, selected item, items), whether it is enabled, and its kind.
// The GPS core reads and writes them; the window binds its Qt controls to them through a
// ControlObserver and hands user input back with the set... methods before it calls the core's
// handler (BUTTONCLICK, EDITFOCUSCHANGE, the button's method).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::gps {

enum class ControlKind { PushButton, CheckBox, Edit, ComboBox, FixedText, GroupBox };

// One entry of a choice list: what the combo box shows, its item value and its tooltip.
struct ComboItem {
  ComboItem() = default;
  ComboItem(std::string displayed, int item, std::string tooltip = {})
      : display(std::move(displayed)), value(item), tip(std::move(tooltip)) {}
  std::string display;
  int value = 0;
  std::string tip;
  friend bool operator==(const ComboItem&, const ComboItem&) = default;
};

struct Control {
  int id = 0;
  std::string name;
  ControlKind kind = ControlKind::FixedText;
  std::string text;  // caption of buttons, check boxes and fixed texts; contents of edits
  bool checked = false;
  bool enabled = true;
  std::vector<ComboItem> items;
  std::optional<int> value;  // item value of the selected combo entry
};

class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  // A control's text, check mark, enabling, items or selection was changed by the core.
  virtual void controlChanged(const Control& control) = 0;
};

class GpsForm {
 public:
  // The 85 controls of the form in id order (100 ... 184) with the layout's German captions.
  GpsForm();

  void setObserver(ControlObserver* observer) { observer_ = observer; }

  // Unknown names are a programming error: std::out_of_range.
  const Control& operator[](std::string_view name) const;
  const std::vector<Control>& controls() const { return controls_; }

  const std::string& text(std::string_view name) const { return (*this)[name].text; }
  bool checked(std::string_view name) const { return (*this)[name].checked; }
  bool enabled(std::string_view name) const { return (*this)[name].enabled; }
  std::optional<int> value(std::string_view name) const { return (*this)[name].value; }
  // The 1-based position of the selected entry in the combo box's items; 0 when none.
  int selectedPosition(std::string_view name) const;

  void setText(std::string_view name, std::string text);
  void setChecked(std::string_view name, bool checked);
  void setEnabled(std::string_view name, bool enabled);
  void setItems(std::string_view name, std::vector<ComboItem> items);
  // Selects the entry with this item value (nothing is selected when there is none).
  void setValue(std::string_view name, int value);

  // Every control that is neither a fixed text nor a group box and is not named in the
  // exceptions is disabled, or enabled whatever its state before.
  void DISABLEALLACTIVCONTROLS(const std::vector<std::string_view>& exceptions = {});
  void ENABLEALLACTIVCONTROLS(const std::vector<std::string_view>& exceptions = {});

 private:
  Control& at(std::string_view name);
  void changed(const Control& control);
  void enableAll(bool enable, const std::vector<std::string_view>& exceptions);

  std::vector<Control> controls_;
  ControlObserver* observer_ = nullptr;
};

}  // namespace kv::gps
