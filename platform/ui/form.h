// Building a window's controls from a layout table (layout.h).
//
// buildForm() measures the dialog font, sizes the window's canvas to the table's rectangle,
// creates one control per row in the order of the ids (so the stacking order and the Tab order
// follow the ids), gives each its hyperlabel {name, text, description}, font, text and styles,
// and groups the radio buttons: a row with WS_GROUP starts a new group.
//
// Rows of kind Custom are made by the factory from their className (the graphics library makes
// its owner-drawn buttons this way); a Custom row the factory does not make is left out.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

#include <QFont>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QButtonGroup;

namespace platform::ui {

// Makes the control of a Custom row on the window (as a child of its canvas) and returns it, or
// null for a class it does not know. Geometry, hyperlabel, font and text are set by buildForm.
using ControlFactory = std::function<Control*(Window& owner, const ControlRow& row)>;

class Form {
 public:
  // The controls in id order.
  const std::vector<Control*>& controls() const { return controls_; }
  Control* byId(int id) const;
  Control* byName(std::string_view name) const;
  const std::vector<QFont>& fonts() const { return fonts_; }
  const DialogBaseUnits& baseUnits() const { return units_; }

 private:
  friend Form buildForm(Window&, const FormLayout&, const ControlFactory&);
  std::vector<Control*> controls_;
  std::vector<QFont> fonts_;
  DialogBaseUnits units_;
};

// Builds the form on the window. The window's canvas gets the table's size; an embedded window
// is placed at the table's position in its owner's canvas, other windows relative to the owner's
// canvas (or the primary screen).
Form buildForm(Window& window, const FormLayout& table, const ControlFactory& factory = {});

// One control of a table row, at its converted geometry (no hyperlabel, font or text yet).
Control* createControl(Window& window, const ControlRow& row, const ControlFactory& factory = {});

}  // namespace platform::ui
