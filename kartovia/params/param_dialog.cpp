#include "kartovia/params/param_dialog.h"

#include <algorithm>
#include <stdexcept>

#include "kartovia/shell/tool_window_factory.h"
#include "kartovia/util/numtext.h"
#include "kartovia/util/text.h"
#include "platform/ui/userDialogs.h"

namespace kv::params {

namespace ui = platform::ui;
using mainwin::ControlAspect;

bool isBlank(std::string_view text) { return onlyOf(text, kBlank); }

std::string fieldNumber(const Value& value, int length) { return trimmedStart(NORMNUM(value, length, true), kBlank); }

namespace {

ControlModel* makeHolder(const ui::ControlRow& row) {
  switch (row.kind) {
    case ui::ControlKind::Edit: return new EditModel(row);
    case ui::ControlKind::RadioButton: return new RadioButtonModel(row);
    case ui::ControlKind::Label: return new LabelModel(row);
    case ui::ControlKind::GroupBox: return new mainwin::GroupBoxModel(row);
    default: return new mainwin::ButtonModel(row);
  }
}

}  // namespace

ParamDialog::ParamDialog(const FrameTraits& traits, const ui::FormLayout& layout, ParamsContext context)
    : traits_(traits), layout_(layout), context_(context) {
  std::vector<const ui::ControlRow*> rows;
  for (const ui::ControlRow& row : layout.controls) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  for (const ui::ControlRow* row : rows) {
    ControlModel* holder = makeHolder(*row);
    holder->setOwner(this);
    controls_.push_back(holder);
  }
}

ParamDialog::~ParamDialog() {
  for (ControlModel* c : controls_) delete c;
}

ControlModel* ParamDialog::byId(int id) const {
  for (ControlModel* c : controls_)
    if (c->id() == id) return c;
  return nullptr;
}

ControlModel* ParamDialog::byName(std::string_view name) const {
  for (ControlModel* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

namespace {
template <class T>
T& holderAs(ControlModel* c, std::string_view name) {
  if (auto* t = dynamic_cast<T*>(c)) return *t;
  throw std::logic_error("no such control: " + std::string(name));
}
}  // namespace

EditModel& ParamDialog::edit(std::string_view name) const { return holderAs<EditModel>(byName(name), name); }
RadioButtonModel& ParamDialog::radio(std::string_view name) const {
  return holderAs<RadioButtonModel>(byName(name), name);
}
LabelModel& ParamDialog::label(std::string_view name) const { return holderAs<LabelModel>(byName(name), name); }

const shell::Localisation& ParamDialog::languages() const { return main().shell().languages(); }

void ParamDialog::SPRACHE() {
  std::vector<std::optional<std::string>> names;
  for (const ControlModel* c : controls_) names.emplace_back(c->name());
  const std::vector<shell::ControlText> texts = languages().GETSPRACHFILECONTROL(traits_.className, names);
  _ATEXTE = languages().GETSPRACHFILETEXT(traits_.className);
  if (view_) view_->captionChanged(text(1));
  if (traits_.userParameters && view_) view_->repaint();
  for (std::size_t i = 0; i < controls_.size() && i < texts.size(); ++i) {
    mainwin::HyperLabel label = controls_[i]->hyperLabel();
    if (texts[i].caption.empty() && texts[i].description.empty()) continue;
    if (!texts[i].caption.empty()) label.caption = texts[i].caption;
    if (!texts[i].description.empty()) label.description = texts[i].description;
    controls_[i]->setHyperLabel(label);
  }
  spracheTail();
}

void ParamDialog::runPendingLostFocus() {
  if (focused_ == nullptr) return;
  EditModel* edit = focused_;
  focused_ = nullptr;
  editLost(*edit);
}

void ParamDialog::handOver() {
  runPendingLostFocus();
  if (ControlModel* close = byId(traits_.closeButtonId)) requestFocus(*close);
  if (!_LGESPEICHERT) SPEICHERN();
}

void ParamDialog::DEACTIVATE() {
  if (!traits_.userParameters || !visible_) return;
  handOver();
}

void ParamDialog::CLOSE() {
  if (!traits_.userParameters) return;
  handOver();
}

void ParamDialog::EDITFOCUSCHANGE(EditModel& edit, bool gained) {
  if (!visible_) return;
  if (gained) {
    // A focus-in without the focus-out of the edit before it (the window was left meanwhile)
    // finishes that edit first.
    if (focused_ != nullptr && focused_ != &edit) runPendingLostFocus();
    focused_ = &edit;
    entryText() = edit.text();
    editGained(edit);
    return;
  }
  if (focused_ != &edit) return;  // its step already ran
  focused_ = nullptr;
  editLost(edit);
}

bool ParamDialog::command(std::string_view name) {
  if (name == "BUTKONFIGURATION" && traits_.userParameters) {
    BUTKONFIGURATION();
    return true;
  }
  return false;
}

void ParamDialog::BUTKONFIGURATION() {
  shell::DLGKONFIG dialog(view_ ? view_->ownerWindow() : nullptr, *this, _CKOMMENTAR, languages());
  shell::shellDialogs().runModal(dialog);
}

void ParamDialog::showError(const std::string& message) { main().shell().errorWindow().FEHLERMELDUNG(message); }

void ParamDialog::hideError() { main().shell().errorWindow().HIDEMELDUNG(); }

bool ParamDialog::askYesNo(const std::string& question) const {
  const ui::MessageBoxRequest request(view_ ? view_->ownerWindow() : nullptr, "KARTOVIA", question,
                                      ui::MB_YESNO | ui::MB_ICONQUESTION);
  return ui::userDialogs().messageBox(request) == ui::IDYES;
}

shell::SettingsFileTexts ParamDialog::settingsTexts(int caption) const {
  return shell::SettingsFileTexts{text(caption), text(9), text(10), text(11), text(11), text(12)};
}

shell::SettingsFiles ParamDialog::settingsFiles() const {
  return shell::SettingsFiles(main().shell().config().settingsDirectory, main().shell().errorWindow());
}

void ParamDialog::saveSettings(const shell::SettingsFileKind& kind, const std::vector<std::string>& lines,
                               const std::string& description) {
  shell::SettingsFiles files = settingsFiles();
  if (files.save(view_ ? view_->ownerWindow() : nullptr, kind, settingsTexts(13), lines)) _CKOMMENTAR = description;
}

std::optional<std::vector<std::string>> ParamDialog::loadSettings(const shell::SettingsFileKind& kind,
                                                                  std::size_t lines, std::string* path) {
  shell::SettingsFiles files = settingsFiles();
  std::optional<std::vector<std::string>> read = files.load(view_ ? view_->ownerWindow() : nullptr, kind, settingsTexts(8));
  if (path) *path = files.lastPath();
  if (read && read->size() < lines) read->resize(lines);
  return read;
}

void ParamDialog::openEllipsoidWindow() {
  shell::ToolWindow* window = nullptr;
  if (main().shell().registry().WINGET("ELLIPSOID", window) && window != nullptr)
    window->TOTOP();
  else
    shell::toolWindowFactory().open("ELLIPSOID");
}

void ParamDialog::requestFocus(ControlModel& control) {
  if (view_) view_->focusRequested(control);
}

std::string& ParamDialog::entryText() {
  static std::string text;
  return text;
}

void ParamDialog::controlChanged(ControlModel& control, ControlAspect aspect) {
  if (view_) view_->controlChanged(control, aspect);
}

void ParamDialog::focusRequested(ControlModel& control) { requestFocus(control); }

}  // namespace kv::params
