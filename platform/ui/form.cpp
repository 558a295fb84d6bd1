/*
 * Builds a window's controls from a layout table and finds them again by id or name. The dialog
 * font is measured first, since its base units turn the table's rectangles into pixels for the
 * window and each control. Controls are then created in id order, which also decides radio
 * grouping, Tab order and which of several matches a lookup returns. The resulting Form holds
 * plain pointers; the controls belong to the window's canvas, so a Form must not be used after its
 * window is gone.
 */
#include "platform/ui/form.h"

#include "platform/ui/fonts.h"
#include "platform/ui/screen.h"

#include <QButtonGroup>
#include <QtGlobal>

#include <algorithm>
#include <cctype>

namespace platform::ui {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes
           // can be. Only single bytes are folded.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Control* Form::byId(int id) const {
  for (Control* c : controls_)
    if (c->id() == id) return c;
  return nullptr;
}

Control* Form::byName(std::string_view name) const {
  for (Control* c : controls_)
    if (c->hasHyperLabel() && sameName(c->name(), name)) return c;
  return nullptr;
}

Control* createControl(Window& window, const ControlRow& row, const ControlFactory& factory) {
  const std::uint32_t style = row.style | WS_CHILD;
  switch (row.kind) {
    case ControlKind::Label: return new Label(window, row.id, style, row.exStyle);
    case ControlKind::GroupBox: return new GroupBox(window, row.id, style, row.exStyle);
    case ControlKind::Edit:
      if ((style & ES_MULTILINE) != 0) return new MultiLineEdit(window, row.id, style, row.exStyle);
      return new Edit(window, row.id, style, row.exStyle);
    case ControlKind::ComboBox: return new ComboBox(window, row.id, style, row.exStyle);
    case ControlKind::ListBox: return new ListBox(window, row.id, style, row.exStyle);
    case ControlKind::PushButton: return new PushButton(window, row.id, style, row.exStyle);
    case ControlKind::CheckBox: return new CheckBox(window, row.id, style, row.exStyle);
    case ControlKind::RadioButton: return new RadioButton(window, row.id, style, row.exStyle);
    case ControlKind::Slider: return new Slider(window, row.id, style, row.exStyle);
    case ControlKind::Picture: return new Picture(window, row.id, style, row.exStyle);
    case ControlKind::Custom: {
      Control* c = factory ? factory(window, row) : nullptr;
      // The caller gets null here and leaves the row out, so one unknown class does not stop the
      // rest of the form.
      if (c == nullptr) qWarning("layout row %d: no control class \"%s\"", row.id, row.className.c_str());
      return c;
    }
  }
  return nullptr;
}

Form buildForm(Window& window, const FormLayout& table, const ControlFactory& factory) {
  Form form;
  form.units_ = baseUnitsOf(table.dialogFont);
  window.setDialogBaseUnits(form.units_);
  const PixelRect area = toPixels(table.rect, form.units_);
  window.setCanvasSize(Extent{area.width, area.height});
  if (window.kind() == WindowKind::Embedded) {
    window.move(area.x, area.y);
  } else if (window.owner() != nullptr) {
    // An owned window's table position is relative to the owner's canvas, while moveOnScreen takes
    // screen coordinates.
    const QPoint p = window.owner()->canvas().mapToGlobal(QPoint(area.x, area.y));
    window.moveOnScreen(p.x(), p.y(), window.width(), window.height());
  } else {
    const ScreenMetrics m = screenMetrics();
    window.moveOnScreen(m.primaryX + area.x, m.primaryY + area.y, window.width(), window.height());
  }
  if (!table.caption.empty()) window.setCaption(table.caption);
  window.setHyperLabel(HyperLabel{table.name, table.caption, {}, {}});
  const QFont dialogFont = qfontFor(table.dialogFont);
  window.setFont(dialogFont);
  for (const FontDef& f : table.fonts) form.fonts_.push_back(qfontFor(f));

  std::vector<const ControlRow*> rows;
  for (const ControlRow& row : table.controls) rows.push_back(&row);
  // Stable, so rows sharing an id keep their table order and byId finds the one listed first.
  std::stable_sort(rows.begin(), rows.end(), [](const ControlRow* a, const ControlRow* b) { return a->id < b->id; });

  QButtonGroup* group = nullptr;
  for (const ControlRow* row : rows) {
    Control* c = createControl(window, *row, factory);
    if (c == nullptr) continue;
    form.controls_.push_back(c);
    // Font numbers count from 1: font 1 is fonts[0]. Zero or a number past the table falls back to
    // the dialog font.
    if (row->font >= 1 && row->font <= static_cast<int>(table.fonts.size())) {
      c->setFontDef(table.fonts[static_cast<std::size_t>(row->font - 1)]);
    } else {
      c->setFontDef(table.dialogFont);
    }
    PixelRect r = toPixels(row->rect, form.units_);
    if (auto* combo = dynamic_cast<ComboBox*>(c)) {
      // The row's height is that of the opened list; the box keeps the height of its font.
      const int boxHeight = combo->sizeHint().height();
      const int itemHeight = std::max(1, combo->fontMetrics().height());
      // A row 100 pixels high with a 20 pixel box and 16 pixel lines shows (100 - 20) / 16 = 5
      // entries; a row too low for a list still shows one.
      combo->setMaxVisibleItems(std::max(1, (r.height - boxHeight) / itemHeight));
      r.height = boxHeight;
    }
    c->setCanvasRect(r);
    if (!row->name.empty()) {
      c->setHyperLabel(HyperLabel{row->name, row->text, row->description, {}});
    }
    // A named control already got its caption from the hyperlabel. Edits and combo boxes have no
    // caption, so their text must be set here even when they are named.
    if (!row->text.empty() && (row->name.empty() || row->kind == ControlKind::Edit ||
                               row->kind == ControlKind::ComboBox)) {
      c->setText(row->text);
    }
    if (auto* edit = dynamic_cast<Edit*>(c); edit != nullptr && row->textLimit > 0) edit->setTextLimit(row->textLimit);
    // WS_GROUP on a control of any kind ends the current radio group; the next radio button,
    // possibly this one, opens a new one.
    if ((row->style & WS_GROUP) != 0) group = nullptr;
    if (auto* radio = dynamic_cast<RadioButton*>(c)) {
      if (group == nullptr) group = new QButtonGroup(&window.canvas());
      radio->joinGroup(*group);
    }
  }
  // Tab order: the ids' order.
  QWidget* previous = nullptr;
  for (Control* c : form.controls_) {
    // Controls that cannot take focus are left out of the chain, so each link joins two focusable
    // neighbours.
    if (c->widget().focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, &c->widget());
    previous = &c->widget();
  }
  return form;
}

}  // namespace platform::ui
