#include "kartovia/mainwin/controls.h"

#include <utility>

#include "platform/ui/styles.h"

namespace kv::mainwin {

ControlModel::ControlModel(ControlClass cls, const platform::ui::ControlRow& row, bool withCaption)
    : class_(cls),
      id_(row.id),
      hyperLabel_{row.name, withCaption ? row.text : std::string(), row.description},
      text_(withCaption ? row.text : std::string()) {}

bool ControlModel::showsCaption() const {
  switch (class_) {
    case ControlClass::Label:
    case ControlClass::CheckBox:
    case ControlClass::RadioButton:
    case ControlClass::PushButton:
    case ControlClass::FormPushButton:
      return true;
    default:
      return false;
  }
}

void ControlModel::changed(ControlAspect aspect) {
  if (owner_) owner_->controlChanged(*this, aspect);
}

void ControlModel::setHyperLabel(HyperLabel label) {
  label.name = hyperLabel_.name;  // the name is the control's identity
  if (label == hyperLabel_) return;
  const bool showCaption = showsCaption() && !label.caption.empty() && label.caption != text_;
  hyperLabel_ = std::move(label);
  changed(ControlAspect::HyperLabel);
  if (showCaption) assignText(hyperLabel_.caption);
}

void ControlModel::assignText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed(ControlAspect::Text);
}

void ControlModel::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed(ControlAspect::Enabled);
}

void ControlModel::setBrush(int brush) {
  if (brush == brush_) return;
  brush_ = brush;
  changed(ControlAspect::Brush);
}

EditModel::EditModel(const platform::ui::ControlRow& row)
    : ControlModel(ControlClass::Edit, row, false),
      readOnly_((row.style & platform::ui::ES_READONLY) != 0),
      textLimit_(row.textLimit) {}

void EditModel::setText(std::string text) {
  if (text == this->text()) return;
  assignText(std::move(text));
  // The caret goes to the end, as it does when an edit's text is replaced.
  const std::size_t end = this->text().size();
  if (selection_.start > end || selection_.end > end) {
    selection_ = {end, end};
    changed(ControlAspect::Selection);
  }
  if (owner_) owner_->onEditTextChanged(*this);
}

void EditModel::setReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  changed(ControlAspect::ReadOnly);
}

void EditModel::setSelection(Selection selection) {
  const std::size_t size = text().size();
  if (selection.start > size) selection.start = size;
  if (selection.end > size) selection.end = size;
  if (selection.start > selection.end) std::swap(selection.start, selection.end);
  if (selection == selection_) return;
  selection_ = selection;
  changed(ControlAspect::Selection);
}

ListModel::ListModel(const platform::ui::ControlRow& row) : ControlModel(ControlClass::List, row, false) {}

void ListModel::FILLUSING(std::vector<ListEntry> entries) {
  entries_ = std::move(entries);
  current_ = 0;
  changed(ControlAspect::Entries);
}

void ListModel::ADDITEM(ListEntry entry) {
  entries_.push_back(std::move(entry));
  changed(ControlAspect::Entries);
}

void ListModel::DELETEITEM(int n) {
  if (n < 1 || n > ITEMCOUNT()) return;
  entries_.erase(entries_.begin() + (n - 1));
  if (current_ == n)
    current_ = 0;
  else if (current_ > n)
    --current_;
  changed(ControlAspect::Entries);
}

void ListModel::setCurrentItemNo(int n) {
  if (n < 1 || n > ITEMCOUNT() || n == current_) return;
  current_ = n;
  changed(ControlAspect::Choice);
}

const ListEntry* ListModel::currentEntry() const {
  return current_ >= 1 && current_ <= ITEMCOUNT() ? &entries_[static_cast<std::size_t>(current_ - 1)] : nullptr;
}

int ListModel::value() const {
  const ListEntry* e = currentEntry();
  return e ? e->value : 0;
}

int ListModel::positionOf(int value) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].value == value) return static_cast<int>(i) + 1;
  return 0;
}

void ListModel::setValue(int value) { setCurrentItemNo(positionOf(value)); }

int ListModel::GETITEMVALUE(int n) const {
  return n >= 1 && n <= ITEMCOUNT() ? entries_[static_cast<std::size_t>(n - 1)].value : 0;
}

CheckBoxModel::CheckBoxModel(const platform::ui::ControlRow& row) : ControlModel(ControlClass::CheckBox, row, true) {}

void CheckBoxModel::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(ControlAspect::Checked);
}

RadioButtonModel::RadioButtonModel(const platform::ui::ControlRow& row)
    : ControlModel(ControlClass::RadioButton, row, true) {}

void RadioButtonModel::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(ControlAspect::Checked);
}

ButtonModel::ButtonModel(const platform::ui::ControlRow& row)
    : ControlModel(row.kind == platform::ui::ControlKind::Custom ? ControlClass::FormPushButton
                                                                  : ControlClass::PushButton,
                   row, true) {}

LabelModel::LabelModel(const platform::ui::ControlRow& row) : ControlModel(ControlClass::Label, row, true) {}

GroupBoxModel::GroupBoxModel(const platform::ui::ControlRow& row) : ControlModel(ControlClass::GroupBox, row, false) {}

}  // namespace kv::mainwin
