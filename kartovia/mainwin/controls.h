#pragma once
// The main window's controls as plain C++ holders: one per control of its form, under the
// control's instance-variable name. The holders keep everything the window's logic reads and
// writes (texts, list entries and choice, check marks, enabled and read-only states, hyperlabel,
// brush); the Qt form mirrors them and reports what the user does.
//
// The rules the window's logic relies on:
//  - A change made by code raises no list-selection or click event. The one exception is the
//    edit's change event: it follows every change of an edit's text, by code too (the owner's
//    onEditTextChanged), as the platform's edits report it.
//  - Lists hold {text, value} entries (plus a number of the window's own, `data`) in the order
//    they were added. The chosen entry's position counts from 1; a freshly filled list has no
//    choice, and its value then reads 0. Setting a value chooses the first entry carrying it and
//    keeps the choice when none does; several entries may carry one value.
//  - Focus is a request to the view (ControlOwner::focusRequested); the view reports the focus
//    it actually gives back to the window as a focus-change event.
//
// Every holder tells its owner about each change (ControlOwner::controlChanged) so that a view
// can mirror it; a holder without owner just keeps its state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout.h"

namespace kv::mainwin {

class ControlModel;
class EditModel;

// What changed on a control.
enum class ControlAspect {
  Text,        // the text (edit contents, caption of labels, buttons, boxes)
  Selection,   // an edit's selection
  Entries,     // a list's entries
  Choice,      // a list's chosen entry
  Checked,     // a check box's or radio button's mark
  Enabled,
  ReadOnly,
  HyperLabel,  // caption and description
  Brush,
};

// The window that owns the controls; its view mirrors them.
class ControlOwner {
 public:
  virtual ~ControlOwner() = default;
  virtual void controlChanged(ControlModel& control, ControlAspect aspect) = 0;
  // An edit's text changed (by code or by the user): the edit-change event.
  virtual void onEditTextChanged(EditModel& edit) = 0;
  virtual void focusRequested(ControlModel& control) = 0;
};

enum class ControlClass { Edit, List, CheckBox, RadioButton, PushButton, FormPushButton, Label, GroupBox };

// A control's hyperlabel: its name is the control's identity (the instance-variable name without
// its ODC or OCC prefix); caption and description come from the language files.
struct HyperLabel {
  std::string name;
  std::string caption;
  std::string description;
  friend bool operator==(const HyperLabel&, const HyperLabel&) = default;
};

class ControlModel {
 public:
  ControlModel(const ControlModel&) = delete;
  ControlModel& operator=(const ControlModel&) = delete;
  virtual ~ControlModel() = default;

  int id() const { return id_; }
  ControlClass controlClass() const { return class_; }
  // The hyperlabel name (KOORDQX, COMKONTQ, BUTBERECHNEN, TEXT10, ...).
  const std::string& name() const { return hyperLabel_.name; }

  const HyperLabel& hyperLabel() const { return hyperLabel_; }
  // Assigning a hyperlabel shows its caption on controls that show one (labels, buttons, boxes)
  // when the caption is not empty.
  void setHyperLabel(HyperLabel label);

  // Caption of labels, buttons and boxes; the contents of an edit.
  const std::string& text() const { return text_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // The program brush behind the control (1 to 5; 0 = the control's own).
  int brush() const { return brush_; }
  void setBrush(int brush);

  void setOwner(ControlOwner* owner) { owner_ = owner; }

 protected:
  // From the control's row of the layout table: id, hyperlabel name, default caption.
  ControlModel(ControlClass cls, const platform::ui::ControlRow& row, bool withCaption);
  void changed(ControlAspect aspect);
  bool showsCaption() const;
  // Sets the text and reports it; no event of its own.
  void assignText(std::string text);

  ControlOwner* owner_ = nullptr;

 private:
  ControlClass class_;
  int id_;
  HyperLabel hyperLabel_;
  std::string text_;
  bool enabled_ = true;
  int brush_ = 0;
};

// Single-line edit.
class EditModel : public ControlModel {
 public:
  // Read-only with ES_READONLY; the row's text limit.
  explicit EditModel(const platform::ui::ControlRow& row);

  // Every change of the text raises the owner's edit-change event. The text limit binds the
  // user's typing (the view), not the code.
  void setText(std::string text);
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  int textLimit() const { return textLimit_; }

  // The selection as byte offsets from the start (start <= end; both at the caret when nothing
  // is selected).
  struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
  };
  Selection selection() const { return selection_; }
  void setSelection(Selection selection);

 private:
  bool readOnly_;
  int textLimit_;
  Selection selection_;
};

// One entry of a drop-down list.
struct ListEntry {
  std::string text;
  int value = 0;
  // A number of the window's own carried with the entry (the coordinate-system lists: the
  // entry's pair in the group, from 1); 0 when unused.
  int data = 0;
  friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// Drop-down list without sorting.
class ListModel : public ControlModel {
 public:
  explicit ListModel(const platform::ui::ControlRow& row);

  const std::vector<ListEntry>& entries() const { return entries_; }
  int ITEMCOUNT() const { return static_cast<int>(entries_.size()); }

  // Replaces the entries; nothing is chosen afterwards.
  void FILLUSING(std::vector<ListEntry> entries);
  // Appends an entry; the choice stays.
  void ADDITEM(ListEntry entry);
  // Removes entry n (from 1); a chosen entry behind it moves along, the chosen entry itself
  // leaves the list without choice. An n outside the list changes nothing.
  void DELETEITEM(int n);

  // Position of the chosen entry, from 1; 0 when none is chosen.
  int CURRENTITEMNO() const { return current_; }
  // Chooses entry n; an n outside the list keeps the choice.
  void setCurrentItemNo(int n);
  // The chosen entry, or nullptr.
  const ListEntry* currentEntry() const;
  // The value of the chosen entry, 0 when none is chosen.
  int value() const;
  // Chooses the first entry carrying the value; keeps the choice when none does.
  void setValue(int value);
  // The value of entry n (from 1); 0 outside the list.
  int GETITEMVALUE(int n) const;
  // The first position that carries the value; 0 when none does.
  int positionOf(int value) const;

 private:
  std::vector<ListEntry> entries_;
  int current_ = 0;
};

// Automatic check box.
class CheckBoxModel : public ControlModel {
 public:
  explicit CheckBoxModel(const platform::ui::ControlRow& row);
  bool checked() const { return checked_; }
  void setChecked(bool checked);

 private:
  bool checked_ = false;
};

// Automatic radio button.
class RadioButtonModel : public ControlModel {
 public:
  explicit RadioButtonModel(const platform::ui::ControlRow& row);
  bool checked() const { return checked_; }
  void setChecked(bool checked);

 private:
  bool checked_ = false;
};

// Push button (plain or owner-drawn form button).
class ButtonModel : public ControlModel {
 public:
  // A Custom row is an owner-drawn form button, any other a plain push button.
  explicit ButtonModel(const platform::ui::ControlRow& row);
  void setText(std::string caption) { assignText(std::move(caption)); }
};

// Static text; line feeds in its text break lines.
class LabelModel : public ControlModel {
 public:
  explicit LabelModel(const platform::ui::ControlRow& row);
  void setText(std::string caption) { assignText(std::move(caption)); }
};

// Group frame without text of its own.
class GroupBoxModel : public ControlModel {
 public:
  explicit GroupBoxModel(const platform::ui::ControlRow& row);
};

}  // namespace kv::mainwin
