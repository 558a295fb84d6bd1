/*
 * Ties Qt widgets to an owner window that works with Windows style bits and plain UTF-8 text. A
 * control is both a Qt widget and a Control; its constructor registers it with the owner and hangs
 * an event filter on the widget, and its destructor undoes both. The style words are the source
 * for the widget's settings: changing bits runs the virtual applyStyles, which derives visibility,
 * alignment, frame and the like again. User actions travel through the event filter or a Qt signal
 * to the owner's handlers. Selections and positions set from code are mostly kept from being
 * reported, by a flag or by the signal chosen.
 */
#include "platform/ui/controls.h"

#include "platform/ui/fonts.h"
#include "platform/ui/editExtensions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QValidator>

#include <charconv>
#include <utility>

namespace platform::ui {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string us(const QString& text) { return text.toStdString(); }

// CR LF (and a lone CR) as the line break Qt's widgets show.
QString withNewlines(std::string_view text) {
  QString s = qs(text);
  // The pair has to go first: "a\r\nb" becomes "a\nb". With the lone CR replaced first, the same
  // text would end up with two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Text is passed through as it is, a number is written by to_chars, which takes no notice of the
// locale, and a logical value becomes "T" or "F". A value that is none of these gives an empty
// string. Control::setValue uses this form for controls without a setValue of their own.
std::string textOf(const Value& value) {
  if (const std::string* t = value.textPtr()) return *t;
  if (const auto n = value.number()) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, *n);
    return std::string(buffer, r.ptr);
  }
  if (const auto b = value.logical()) return *b ? "T" : "F";
  return {};
}

// Case and digit rules of an edit, applied to what the user types or pastes.
class EditValidator final : public QValidator {
 public:
  EditValidator(QObject* parent, bool upper, bool lower, bool digits)
      : QValidator(parent), upper_(upper), lower_(lower), digits_(digits) {}
  // The input is rewritten in place, so the edit takes over the changed case; with both case rules
  // on, lower case wins because it runs last. A single character that is no digit makes the whole
  // input Invalid, so pasting "12a" into a digits-only edit inserts nothing. isDigit accepts the
  // decimal digits of other scripts too.
  State validate(QString& input, int&) const override {
    if (upper_) input = input.toUpper();
    if (lower_) input = input.toLower();
    if (digits_)
      for (const QChar c : input)
        if (!c.isDigit()) return Invalid;
    return Acceptable;
  }

 private:
  bool upper_, lower_, digits_;
};

}  // namespace

// An ampersand is dropped and the character after it is copied unseen, which turns "&File" into
// "File" and "A && B" into "A & B". An ampersand at the very end has nothing to mark and stays.
std::string withoutMnemonics(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Reports the widget's events to the owner window; connections made with it as context end
// with the control.
class Control::EventHook final : public QObject {
 public:
  // The hook is a child of the widget and also the context object of connections, but Control's
  // destructor deletes it earlier than the widget would.
  EventHook(Control& control, QWidget* widget) : QObject(widget), control_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &control_.widget()) return false;
    Window& owner = control_.owner();
    // The filter runs before the widget sees the event, so the owner hears of hovering, focus,
    // presses and keys while the widget is still in its old state. Cases that end in break let the
    // event go on to the widget.
    switch (event->type()) {
      case QEvent::Enter: owner.onControlHovered(control_); break;
      case QEvent::FocusIn: owner.onControlFocus(control_, true); break;
      case QEvent::FocusOut: owner.onControlFocus(control_, false); break;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) owner.onControlMouseDown(control_);
        break;
      case QEvent::KeyPress:
      // The owner gets each press and release, auto-repeats included, through onControlKey first.
      // Only then does forwardKey decide whether the widget still has to handle the event or has
      // already done so.
      case QEvent::KeyRelease: {
        const auto* k = static_cast<QKeyEvent*>(event);
        KeyInfo info;
        info.keyCode = windowsKeyCode(k->key());
        info.text = us(k->text());
        info.pressed = event->type() == QEvent::KeyPress;
        info.ctrl = (k->modifiers() & Qt::ControlModifier) != 0;
        info.shift = (k->modifiers() & Qt::ShiftModifier) != 0;
        info.alt = (k->modifiers() & Qt::AltModifier) != 0;
        info.autoRepeat = k->isAutoRepeat();
        owner.onControlKey(control_, info);
        return forwardKey(event, info);
      }
      case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that took the press, even when the cursor has moved
        // off it. That is why the target is looked up by screen position below and may be another
        // control than this edit.
        if (m->button() != Qt::LeftButton || !isSingleLineEdit()) break;
        auto* receiver = dynamic_cast<TastegedrmouseReceiver*>(&owner);
        if (receiver == nullptr) break;
        // The edit handles the release first; the owner hears of the control under the cursor.
        QPointer<QObject> alive(watched);
        // Calling event directly passes by the event filters, so this hook is not entered again.
        // The cast to QObject is needed because QWidget declares event as protected; the virtual
        // call still lands in the edit.
        static_cast<QObject*>(watched)->event(event);
        // Handling the release may destroy the edit and this hook with it, so no member may be
        // touched before this check. True is returned either way, because the edit has already had
        // the event and must not get it twice.
        if (alive.isNull()) return true;
        if (Control* under = controlAt(m->globalPosition().toPoint()); under != nullptr && under->hasHyperLabel())
          receiver->TASTEGEDRMOUSE(*under);
        return true;
      }
      default: break;
    }
    return false;
  }

 private:
  bool isSingleLineEdit() const { return dynamic_cast<const Edit*>(&control_) != nullptr; }

  // The edit and text-control extensions; true when the event has been handled here.
  bool forwardKey(QEvent* event, const KeyInfo& key) {
    Window& owner = control_.owner();
    // Key 9 is Tab. Its press has usually moved the focus already, so the release arrives at the
    // control that was entered, and that one is passed to STATUSDESC. This stands before the edit
    // test because it applies to every kind of control.
    if (!key.pressed && key.keyCode == 9) {
      if (auto* receiver = dynamic_cast<StatusdescReceiver*>(&owner)) {
        QPointer<QObject> alive(&control_.widget());
        static_cast<QObject&>(control_.widget()).event(event);
        if (!alive.isNull()) receiver->STATUSDESC(control_);
        return true;
      }
      return false;
    }
    if (!isSingleLineEdit()) return false;
    auto* receiver = dynamic_cast<TastekeyboardReceiver*>(&owner);
    if (receiver == nullptr) return false;
    const std::string name = control_.name();
    if (key.pressed) {
      // Ctrl itself is no key of its own; Tab and Enter presses are the window's navigation.
      if (key.keyCode == 17 || key.keyCode == 9 || key.keyCode == 13 || key.keyCode == 0) return false;
      // A replaced key never reaches the edit: TASTEKEYBOARD runs in its place and the text stays
      // as it was. Any other key is handled by the edit first, so that after typing "c" behind
      // "ab" the receiver already finds "abc".
      if (receiver->replacesEditKey(name, key.ctrl, key.keyCode)) {
        receiver->TASTEKEYBOARD(name, key.ctrl, key.keyCode, key.text);
        return true;
      }
      QPointer<QObject> alive(&control_.widget());
      static_cast<QObject&>(control_.widget()).event(event);
      if (!alive.isNull()) receiver->TASTEKEYBOARD(name, key.ctrl, key.keyCode, key.text);
      // An event the edit did not accept goes on to its parents, as without the extension.
      return true;
    }
    // Enter is reported on release, since its press was left to the window above, while other keys
    // are reported on press. Each keystroke thus reaches the receiver in one phase only, and Enter
    // comes without the Ctrl state.
    if (key.keyCode != 13) return false;
    QPointer<QObject> alive(&control_.widget());
    static_cast<QObject&>(control_.widget()).event(event);
    if (!alive.isNull()) receiver->TASTEKEYBOARD(name, false, 13, key.text);
    return true;
  }

  // The control of the program under a screen position, or null.
  static Control* controlAt(QPoint global) {
    QWidget* hit = QApplication::widgetAt(global);
    if (hit == nullptr) {
      // Platforms without a window stack (offscreen) find it through the top-level windows.
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->geometry().contains(global)) continue;
        hit = top->childAt(top->mapFromGlobal(global));
        if (hit != nullptr) break;
      }
    }
    // The widget hit may be an inner part of a control, such as the viewport of a list, so the
    // search climbs the parents until one is also a Control.
    for (QWidget* w = hit; w != nullptr; w = w->parentWidget())
      if (auto* c = dynamic_cast<Control*>(w)) return c;
    return nullptr;
  }

 public:

 private:
  Control& control_;
};

// The owner receives the control while its derived part is not yet built, so addControl must not
// count on overrides. For the same reason applyStyles is called with its class name here: a
// derived class that has its own version runs it from its own constructor.
Control::Control(QWidget* self, Window& owner, int id, ControlKind kind, std::uint32_t style, std::uint32_t exStyle)
    : widget_(self), owner_(&owner), id_(id), kind_(kind), style_(style), exStyle_(exStyle) {
  hook_ = new EventHook(*this, self);
  self->installEventFilter(hook_);
  owner.addControl(this);
  Control::applyStyles();
}

Control::~Control() {
  // The widget has to be alive at this point, because the filter is taken off it and the hook is
  // still its child. Deleting the hook removes it from the widget's children, so the widget does
  // not delete it a second time.
  widget_->removeEventFilter(hook_);
  delete hook_;  // ends the connections made with it
  owner_->removeControl(this);
}

void Control::applyStyles() {
  QWidget& w = *widget_;
  w.setVisible((style_ & WS_VISIBLE) != 0);
  w.setEnabled((style_ & WS_DISABLED) == 0);
  // Labels, group boxes and pictures never take the focus. The others take it by click, and by Tab
  // as well only with WS_TABSTOP, so an edit without that bit is skipped by Tab but can still be
  // clicked.
  const bool focusable = kind_ != ControlKind::Label && kind_ != ControlKind::GroupBox && kind_ != ControlKind::Picture;
  w.setFocusPolicy(!focusable ? Qt::NoFocus : (style_ & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

// An empty caption in the label leaves the present text alone, as does a control without a
// caption. The tooltip is refreshed in any case, since the description may have changed even when
// the text has not.
void Control::setHyperLabel(HyperLabel label) {
  label_ = std::move(label);
  hasLabel_ = true;
  if (hasCaption() && !label_.caption.empty()) setText(label_.caption);
  updateToolTip();
}

Value Control::value() const { return Value(text()); }

void Control::setValue(const Value& value) { setText(textOf(value)); }

Point Control::origin() const { return owner_->originOf(canvasRect()); }

void Control::setOrigin(Point origin) {
  const PixelRect r = owner_->canvasRectOf(origin, extent());
  widget_->move(r.x, r.y);
}

Extent Control::extent() const { return Extent{widget_->width(), widget_->height()}; }

// Negative sizes are raised to 0, so an extent of -5 by 20 becomes 0 by 20.
void Control::setExtent(Extent size) { widget_->resize(std::max(size.width, 0), std::max(size.height, 0)); }

PixelRect Control::canvasRect() const {
  const QRect g = widget_->geometry();
  return PixelRect{g.x(), g.y(), g.width(), g.height()};
}

void Control::setCanvasRect(const PixelRect& rect) {
  widget_->setGeometry(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
}

// isHidden looks at the widget's own state and not at its parents: a control counts as shown even
// while the window around it is not on screen yet.
bool Control::shown() const { return !widget_->isHidden(); }

void Control::showControl() {
  // The bit has to follow the widget. applyStyles sets visibility from it, so a later change of
  // any other style bit would otherwise hide the control again.
  style_ |= WS_VISIBLE;
  widget_->show();
}

void Control::hideControl() {
  style_ &= ~static_cast<std::uint32_t>(WS_VISIBLE);
  widget_->hide();
}

// Qt also answers false when a parent widget is disabled, so this can be false although
// WS_DISABLED is clear.
bool Control::enabled() const { return widget_->isEnabled(); }

void Control::enable() {
  style_ &= ~static_cast<std::uint32_t>(WS_DISABLED);
  widget_->setEnabled(true);
  // Only enabling is reported to the owner; disable changes the control without a call.
  owner_->onControlEnabled(*this);
}

void Control::disable() {
  style_ |= WS_DISABLED;
  widget_->setEnabled(false);
}

bool Control::focused() const { return widget_->hasFocus(); }

// The reason matters: Edit::focusInEvent restores a kept selection only for OtherFocusReason, so
// another reason here would lose the selection when code returns the focus to an edit.
void Control::takeFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void Control::setStyleBits(std::uint32_t bits, bool on) {
  style_ = on ? (style_ | bits) : (style_ & ~bits);
  applyStyles();
}

void Control::setExStyleBits(std::uint32_t bits, bool on) {
  exStyle_ = on ? (exStyle_ | bits) : (exStyle_ & ~bits);
  applyStyles();
}

void Control::setFontDef(const FontDef& font) {
  fontDef_ = font;
  // The widget gets its font before fontChanged runs, so whatever that does can measure with the
  // new font.
  widget_->setFont(qfontFor(font));
  fontChanged();
}

void Control::setTextColor(std::uint32_t colorref) {
  textColor_ = colorref;
  // The low byte is red, the next green and the third blue: 0x00FF8000 gives red 0, green 128,
  // blue 255. Only the active and inactive groups are set below, so a disabled control keeps its
  // own greyed colour.
  const QColor c(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                 static_cast<int>((colorref >> 16) & 0xFF));
  QPalette p = widget_->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Active, role, c), p.setColor(QPalette::Inactive, role, c);
  widget_->setPalette(p);
}

// A cut caption comes first and the description follows after a blank line; with just one of them,
// it stands alone. With neither, the empty string removes the tooltip. Both parts can change
// separately, so callers run this after a change to either.
void Control::updateToolTip() {
  const bool show = hasLabel_ && owner_->toolTipsShown() && !label_.description.empty();
  const QString description = show ? withNewlines(label_.description) : QString();
  const QString cut = cutCaption();
  widget_->setToolTip(cut.isEmpty() ? description : description.isEmpty() ? cut : cut + "\n\n" + description);
}

namespace {

// A caption wider than the place its control has (a layout drawn for narrower fonts, a longer
// language) is shown up to an ellipsis, its whole text in the tooltip.
template <class Button>
void fitCaption(Button& button, const QString& caption, QStyle::SubElement contents) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = caption;
  // The room is what the style leaves for the text beside the mark. Before the button has a usable
  // size this can be 0 or less, and the full caption is then kept until a resize measures again.
  const int room = button.style()->subElementRect(contents, &option, &button).width();
  const QString shown =
      room > 0 ? button.fontMetrics().elidedText(caption, Qt::ElideRight, room, Qt::TextShowMnemonic) : caption;
  // The base class is named on purpose. The button's own text returns the full caption, not what
  // is shown, and its own setText calls this function, which would recurse without end.
  if (button.QAbstractButton::text() != shown) button.QAbstractButton::setText(shown);
  button.updateToolTip();
}

bool changesCaptionRoom(const QEvent* event) {
  return event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
}

}  // namespace

// ---- Label ----

Label::Label(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QLabel(&owner.canvas()), Control(this, owner, id, ControlKind::Label, style, exStyle) {
  setTextFormat(Qt::PlainText);
  Label::applyStyles();
}

void Label::setText(std::string_view text) {
  // The text is copied into a temporary first because applyStyles passes caption_ itself. The raw
  // caption is kept, ampersands included, so that a change of SS_NOPREFIX can rebuild what is
  // shown.
  caption_ = std::string(text);
  const std::string shown = (styleBits() & SS_NOPREFIX) != 0 ? caption_ : withoutMnemonics(caption_);
  shown_ = withNewlines(shown);
  fitCaption();
}

void Label::fitCaption() {
  // A caption of several lines keeps its breaks and the clipping of the lines below its place.
  QString display = shown_;
  const QRect room = contentsRect();
  // A label that has no size yet shows its full text, and resizeEvent fits it later.
  if (room.width() > 0 && room.height() > 0 && !shown_.contains('\n')) {
    const QFontMetrics m = fontMetrics();
    // With a line spacing of 13, a place 20 high counts as one line and one 26 high does not. A
    // wrapping label with room for two lines or more is never shortened, only clipped; a label
    // that does not wrap is shortened whenever its text is too wide.
    const bool oneLine = room.height() < 2 * m.lineSpacing();
    const bool tooLong =
        wraps_ ? m.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, shown_).height() > room.height()
               : m.horizontalAdvance(shown_) > room.width();
    if (tooLong && (oneLine || !wraps_)) display = m.elidedText(shown_, Qt::ElideRight, room.width());
  }
  // Set before updateToolTip, which reads it through cutCaption. Wrapping is turned off for a
  // shortened text, so that it stays on the single line it was measured for.
  cut_ = display != shown_;
  setWordWrap(wraps_ && !cut_);
  if (QLabel::text() != display) QLabel::setText(display);
  updateToolTip();
}

void Label::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fitCaption();
}

void Label::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (changesCaptionRoom(event)) fitCaption();
}

QString Label::cutCaption() const { return cut_ ? shown_ : QString(); }

void Label::applyStyles() {
  Control::applyStyles();
  const std::uint32_t type = styleBits() & SS_TYPEMASK;
  Qt::Alignment h = Qt::AlignLeft;
  if (type == SS_CENTER) h = Qt::AlignHCenter;
  if (type == SS_RIGHT || (exStyleBits() & WS_EX_RIGHT) != 0) h = Qt::AlignRight;
  setAlignment(h | Qt::AlignTop);
  // The three plain alignments wrap their text; any other type of static control keeps it on one
  // line.
  wraps_ = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  setWordWrap(wraps_);
  setFrameShape((styleBits() & SS_SUNKEN) != 0 ? QFrame::Panel : QFrame::NoFrame);
  setFrameShadow(QFrame::Sunken);
  // Setting the caption again applies the new prefix rule and wrapping to the text already there.
  if (!caption_.empty()) setText(caption_);
}

// ---- GroupBox ----

GroupBox::GroupBox(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QGroupBox(&owner.canvas()), Control(this, owner, id, ControlKind::GroupBox, style, exStyle) {
  // A frame made after the controls inside it lies above them: clicks go through it to them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::string GroupBox::text() const { return us(title()); }

void GroupBox::setText(std::string_view text) { setTitle(qs(text)); }

void GroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics m(font());
  const QString title = QString::fromStdString(withoutMnemonics(text()));
  // The frame's upper edge runs through the middle of the title line: with a font 16 high it lies
  // at 8. The title starts at x 10, two pixels inside a gap that is cut out of the frame.
  const int top = m.height() / 2;
  QRect titleBox;
  if (!title.isEmpty()) titleBox = QRect(8, 0, m.horizontalAdvance(title) + 4, m.height());
  QRegion frame(rect());
  if (!titleBox.isNull()) frame -= QRegion(titleBox);
  painter.setClipRegion(frame);
  // Two pixels are left off because drawRect covers one more than the width given and the light
  // copy is shifted by one. In a box 100 wide the dark frame spans columns 0 to 98 and the light
  // one 1 to 99, which together look engraved.
  const QRect box(0, top, width() - 2, height() - top - 2);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(box.translated(1, 1));
  // The title lies in the area the clipping leaves out, so it would not appear with the clipping
  // still on.
  painter.setClipping(false);
  if (!titleBox.isNull()) {
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleBox.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
  }
}

// ---- Edit ----

Edit::Edit(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QLineEdit(&owner.canvas()), Control(this, owner, id, ControlKind::Edit, style, exStyle) {
  Edit::applyStyles();
}

std::string Edit::text() const { return us(QLineEdit::text()); }

void Edit::setText(std::string_view text) { QLineEdit::setText(qs(text)); }

void Edit::setTextLimit(int limit) {
  limit_ = std::max(limit, 0);
  // A limit of 0 or less means no limit of its own and restores 32767, the default of QLineEdit.
  setMaxLength(limit_ > 0 ? limit_ : 32767);
}

void Edit::applyStyles() {
  Control::applyStyles();
  setReadOnly((styleBits() & ES_READONLY) != 0);
  Qt::Alignment h = Qt::AlignLeft;
  if ((styleBits() & ES_CENTER) != 0) h = Qt::AlignHCenter;
  if ((styleBits() & ES_RIGHT) != 0 || (exStyleBits() & WS_EX_RIGHT) != 0) h = Qt::AlignRight;
  setAlignment(h | Qt::AlignVCenter);
  setEchoMode((styleBits() & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
  setFrame((styleBits() & WS_BORDER) != 0 || (exStyleBits() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0);
  const bool toUpper = (styleBits() & ES_UPPERCASE) != 0, toLower = (styleBits() & ES_LOWERCASE) != 0,
             onlyDigits = (styleBits() & ES_NUMBER) != 0;
  // setValidator does not delete the one it replaces, so each change of style would leave another
  // validator behind as a child of the edit.
  delete validator();
  setValidator(toUpper || toLower || onlyDigits ? new EditValidator(this, toUpper, toLower, onlyDigits) : nullptr);
}

void Edit::keyPressEvent(QKeyEvent* event) {
  if (overwrite_ && !isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint() && !hasSelectedText() &&
      cursorPosition() < QLineEdit::text().size()) {
    // Overwriting is done by selecting the character after the cursor, which the base class then
    // replaces: typing X in "abc" behind the a gives "aXc". At the end of the text, or with a
    // selection, typing works as usual. Keys like Backspace carry no printable text and are left
    // out.
    setSelection(cursorPosition(), 1);
  }
  QLineEdit::keyPressEvent(event);
}

void Edit::focusOutEvent(QFocusEvent* event) {
  // The selection is recorded before the base class runs, because that may clear it. The anchor is
  // the end away from the cursor: with 2 to 5 selected and the cursor at 2, anchor 5 and cursor 2
  // are kept.
  kept_.reset();
  if (hasSelectedText()) {
    const int cursor = cursorPosition();
    const int anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
    kept_ = KeptSelection{anchor, cursor, QLineEdit::text()};
  }
  QLineEdit::focusOutEvent(event);
}

void Edit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A kept selection is used up by the next focus, whether restored or not, and is dropped if the
  // text has changed meanwhile. With anchor 5 and cursor 2 the length is -3, which selects
  // leftwards and puts the cursor back at 2.
  const std::optional<KeptSelection> kept = std::exchange(kept_, std::nullopt);
  if (event->reason() == Qt::OtherFocusReason && kept && kept->text == QLineEdit::text())
    setSelection(kept->anchor, kept->cursor - kept->anchor);
}

// ---- MultiLineEdit ----

MultiLineEdit::MultiLineEdit(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QPlainTextEdit(&owner.canvas()), Control(this, owner, id, ControlKind::Edit, style, exStyle) {
  MultiLineEdit::applyStyles();
}

std::string MultiLineEdit::text() const {
  QString s = toPlainText();
  // Line breaks leave as CR LF whatever form they came in, so a text set with a lone CR does not
  // read back identically.
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return us(s);
}

void MultiLineEdit::setText(std::string_view text) { setPlainText(withNewlines(text)); }

void MultiLineEdit::applyStyles() {
  Control::applyStyles();
  setReadOnly((styleBits() & ES_READONLY) != 0);
  setLineWrapMode((styleBits() & ES_AUTOHSCROLL) != 0 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy((styleBits() & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy((styleBits() & WS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const bool framed = (styleBits() & WS_BORDER) != 0 || (exStyleBits() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0;
  setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
}

// ---- entries of combo and list boxes ----

namespace {

// Where a sorted box puts a new entry: after the entries that sort before or equal to it.
template <class Box>
int sortedPosition(const Box& box, int count, const QString& text) {
  // Equal entries are passed over, so they keep the order of adding: "Bob" put into "Ada", "bob"
  // goes to position 2. The entries already present must be in this order, as the first greater
  // one ends the search.
  for (int i = 0; i < count; ++i)
    if (QString::compare(box(i), text, Qt::CaseInsensitive) > 0) return i;
  return count;
}

}  // namespace

ComboBox::ComboBox(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QComboBox(&owner.canvas()), Control(this, owner, id, ControlKind::ComboBox, style, exStyle) {
  ComboBox::applyStyles();
  // Only the user's choice is reported: values set from code raise no selection, and choosing
  // the entry already shown changes nothing.
  connect(this, &QComboBox::activated, this, [this](int) {
    // Qt raises activated for the user's choice even when it is the entry already shown, hence the
    // comparison with the state before the pick. The text is compared too, because in an editable
    // box it can change while the index stays. Taking the start out prevents its use for a later
    // pick.
    const std::optional<Choice> before = std::exchange(pickStart_, std::nullopt);
    if (before && before->index == currentIndex() && before->text == currentText()) return;
    this->owner().onControlSelection(*this);
  });
}

void ComboBox::showPopup() {
  notePickStart();
  QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
  // This goes before the base class, which may change the current entry and raise activated within
  // the call.
  notePickStart();
  QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
  notePickStart();
  QComboBox::wheelEvent(event);
}

void ComboBox::addEntry(std::string_view text, const Value& value) {
  const QString t = qs(text);
  // The value travels with the entry as item data, so value and findValue work on it and not on
  // the visible text.
  const QVariant data = QVariant::fromValue(value);
  if ((styleBits() & CBS_SORT) != 0) {
    insertItem(sortedPosition([this](int i) { return itemText(i); }, count(), t), t, data);
  } else {
    addItem(t, data);
  }
}

void ComboBox::clearEntries() { clear(); }

void ComboBox::removeEntry(int index) {
  if (index >= 0 && index < count()) removeItem(index);
}

Entry ComboBox::entry(int index) const {
  if (index < 0 || index >= count()) return {};
  return Entry{us(itemText(index)), itemData(index).value<Value>()};
}

void ComboBox::setCurrentEntry(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

int ComboBox::findValue(const Value& value) const {
  for (int i = 0; i < count(); ++i)
    if (itemData(i).value<Value>() == value) return i;
  return -1;
}

std::string ComboBox::text() const { return us(currentText()); }

// An editable box takes any text. A plain drop-down list only selects an entry with this text and
// keeps its current one if there is none.
void ComboBox::setText(std::string_view text) {
  if (isEditable()) {
    setEditText(qs(text));
  } else {
    const int i = findText(qs(text));
    if (i >= 0) setCurrentIndex(i);
  }
}

Value ComboBox::value() const {
  const int i = currentIndex();
  return i < 0 ? Value() : itemData(i).value<Value>();
}

void ComboBox::setValue(const Value& value) {
  const int i = findValue(value);
  if (i >= 0) setCurrentIndex(i);
}

void ComboBox::applyStyles() {
  Control::applyStyles();
  const std::uint32_t type = styleBits() & 0x3;
  setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
}

ListBox::ListBox(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QListWidget(&owner.canvas()), Control(this, owner, id, ControlKind::ListBox, style, exStyle) {
  ListBox::applyStyles();
  // This signal comes for changes from code as well, so addEntry, clearEntries, setCurrentEntry
  // and focusInEvent raise programmatic_ around the base call. The signal is delivered inside that
  // call, so the flag can be lowered straight after it.
  connect(this, &QListWidget::currentRowChanged, this, [this](int) {
    if (!programmatic_) this->owner().onControlSelection(*this);
  });
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { this->owner().onControlDoubleClicked(*this); });
  // A scroll bar that stays (LBS_DISABLENOSCROLL) is disabled while there is nothing to scroll.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
    if ((styleBits() & LBS_DISABLENOSCROLL) != 0) verticalScrollBar()->setEnabled(maximum > minimum);
  });
}

void ListBox::focusInEvent(QFocusEvent* event) {
  // Gaining the focus may make the first entry current: that is no choice of the user.
  programmatic_ = true;
  QListWidget::focusInEvent(event);
  programmatic_ = false;
}

void ListBox::addEntry(std::string_view text, const Value& value) {
  programmatic_ = true;
  const QString t = qs(text);
  auto* row = new QListWidgetItem(t);
  row->setData(Qt::UserRole, QVariant::fromValue(value));
  if ((styleBits() & LBS_SORT) != 0) {
    insertItem(sortedPosition([this](int i) { return item(i)->text(); }, count(), t), row);
  } else {
    addItem(row);
  }
  programmatic_ = false;
}

void ListBox::clearEntries() {
  programmatic_ = true;
  clear();
  programmatic_ = false;
}

Entry ListBox::entry(int index) const {
  if (index < 0 || index >= count()) return {};
  return Entry{us(item(index)->text()), item(index)->data(Qt::UserRole).value<Value>()};
}

int ListBox::currentEntry() const { return currentRow(); }

void ListBox::setCurrentEntry(int index) {
  programmatic_ = true;
  setCurrentRow(index >= 0 && index < count() ? index : -1);
  programmatic_ = false;
}

int ListBox::findValue(const Value& value) const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->data(Qt::UserRole).value<Value>() == value) return i;
  return -1;
}

std::string ListBox::text() const { return currentRow() < 0 ? std::string() : us(item(currentRow())->text()); }

// The first entry with exactly this text is selected, without a report to the owner. An unknown
// text leaves the selection alone.
void ListBox::setText(std::string_view text) {
  for (int i = 0; i < count(); ++i) {
    if (item(i)->text() == qs(text)) {
      setCurrentEntry(i);
      return;
    }
  }
}

Value ListBox::value() const {
  const int i = currentRow();
  return i < 0 ? Value() : item(i)->data(Qt::UserRole).value<Value>();
}

void ListBox::setValue(const Value& value) {
  const int i = findValue(value);
  if (i >= 0) setCurrentEntry(i);
}

void ListBox::applyStyles() {
  Control::applyStyles();
  setSelectionMode((styleBits() & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
  // LBS_DISABLENOSCROLL: the scroll bar stays, disabled while everything fits.
  const std::uint32_t s = styleBits();
  setVerticalScrollBarPolicy((s & WS_VSCROLL) == 0            ? Qt::ScrollBarAlwaysOff
                             : (s & LBS_DISABLENOSCROLL) != 0 ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAsNeeded);
  // Without LBS_DISABLENOSCROLL the bar is enabled again, which matters when the bit has just been
  // taken off. With it, this sets the state for the present range, and the rangeChanged connection
  // keeps it up to date.
  verticalScrollBar()->setEnabled((s & LBS_DISABLENOSCROLL) == 0 ||
                                  verticalScrollBar()->maximum() > verticalScrollBar()->minimum());
}

// ---- buttons ----

PushButton::PushButton(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QPushButton(&owner.canvas()), Control(this, owner, id, ControlKind::PushButton, style, exStyle) {
  PushButton::applyStyles();
  connect(this, &QPushButton::clicked, this, [this] { clickedByUser(); });
}

std::string PushButton::text() const { return us(QPushButton::text()); }

void PushButton::setText(std::string_view text) { QPushButton::setText(qs(text)); }

void PushButton::applyStyles() {
  Control::applyStyles();
  setAutoDefault(true);
  setDefault((styleBits() & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}

void PushButton::clickedByUser() {
  // The button's name serves as the command's name; the owner gets onButtonWithoutCommand only
  // when invokeCommand returns false.
  if (!owner().invokeCommand(name())) owner().onButtonWithoutCommand(*this);
}

CheckBox::CheckBox(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QCheckBox(&owner.canvas()), Control(this, owner, id, ControlKind::CheckBox, style, exStyle) {
  CheckBox::applyStyles();
  // clicked is not raised by setCheckState, so setValue needs no flag to stay silent.
  connect(this, &QCheckBox::clicked, this, [this] { this->owner().onControlClicked(*this); });
}

std::string CheckBox::text() const { return us(caption_); }

void CheckBox::setText(std::string_view text) {
  caption_ = qs(text);
  fitCaption(*this, caption_, QStyle::SE_CheckBoxContents);
}

void CheckBox::resizeEvent(QResizeEvent* event) {
  QCheckBox::resizeEvent(event);
  fitCaption(*this, caption_, QStyle::SE_CheckBoxContents);
}

void CheckBox::changeEvent(QEvent* event) {
  QCheckBox::changeEvent(event);
  if (changesCaptionRoom(event)) fitCaption(*this, caption_, QStyle::SE_CheckBoxContents);
}

// What the widget shows differs from the kept caption only when it was shortened, so the
// comparison needs no flag.
QString CheckBox::cutCaption() const { return QCheckBox::text() == caption_ ? QString() : caption_; }

Value CheckBox::value() const {
  switch (checkState()) {
    case Qt::Checked: return Value(true);
    case Qt::Unchecked: return Value(false);
    default: return Value();
  }
}

void CheckBox::setValue(const Value& value) {
  // A value that is not logical puts a three-state box into its middle state, which value reads
  // back as an empty Value. A two-state box ignores it.
  if (const auto on = value.logical()) {
    setCheckState(*on ? Qt::Checked : Qt::Unchecked);
  } else if (isTristate()) {
    setCheckState(Qt::PartiallyChecked);
  }
}

void CheckBox::applyStyles() {
  Control::applyStyles();
  const std::uint32_t type = styleBits() & BS_TYPEMASK;
  setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
  setLayoutDirection((styleBits() & BS_LEFTTEXT) != 0 ? Qt::RightToLeft : Qt::LeftToRight);
}

RadioButton::RadioButton(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QRadioButton(&owner.canvas()), Control(this, owner, id, ControlKind::RadioButton, style, exStyle) {
  // toggled comes for changes from code too, and for the button that loses the mark as well as the
  // one that gets it. The owner must therefore read the value in onRadioChecked. onControlClicked
  // follows only after a click.
  connect(this, &QRadioButton::toggled, this, [this](bool) { this->owner().onRadioChecked(*this); });
  connect(this, &QRadioButton::clicked, this, [this] { this->owner().onControlClicked(*this); });
}

std::string RadioButton::text() const { return us(caption_); }

void RadioButton::setText(std::string_view text) {
  caption_ = qs(text);
  fitCaption(*this, caption_, QStyle::SE_RadioButtonContents);
}

void RadioButton::resizeEvent(QResizeEvent* event) {
  QRadioButton::resizeEvent(event);
  fitCaption(*this, caption_, QStyle::SE_RadioButtonContents);
}

void RadioButton::changeEvent(QEvent* event) {
  QRadioButton::changeEvent(event);
  if (changesCaptionRoom(event)) fitCaption(*this, caption_, QStyle::SE_RadioButtonContents);
}

QString RadioButton::cutCaption() const { return QRadioButton::text() == caption_ ? QString() : caption_; }

Value RadioButton::value() const { return Value(isChecked()); }

void RadioButton::setValue(const Value& value) {
  // Qt ignores false for the checked button of an exclusive group; to clear it, another button has
  // to be checked.
  if (const auto on = value.logical()) setChecked(*on);
}

void RadioButton::joinGroup(QButtonGroup& group) {
  // Radio buttons with the same parent exclude each other by default. This is turned off so that
  // the group alone decides which buttons belong together.
  setAutoExclusive(false);
  group.addButton(this);
}

// ---- Slider, Picture ----

Slider::Slider(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QSlider(&owner.canvas()), Control(this, owner, id, ControlKind::Slider, style, exStyle) {
  Slider::applyStyles();
  connect(this, &QSlider::valueChanged, this, [this](int) {
    if (!programmatic_) this->owner().onControlScrolled(*this);
  });
}

void Slider::setValue(const Value& value) {
  // The cast drops any fraction: 3.9 puts the thumb at 3. A value without a number leaves it where
  // it is.
  if (const auto n = value.number()) setThumbPosition(static_cast<int>(*n));
}

void Slider::setThumbPosition(int position) {
  programmatic_ = true;
  // The class's own setValue hides the one of QSlider, so the base has to be named. QSlider holds
  // the position within its range.
  QSlider::setValue(position);
  programmatic_ = false;
}

void Slider::applyStyles() {
  Control::applyStyles();
  setOrientation((styleBits() & TBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal);
  // TBS_NOTICKS wins over TBS_AUTOTICKS; with neither bit, the present tick setting stays as it
  // is.
  if ((styleBits() & TBS_NOTICKS) != 0) {
    setTickPosition(QSlider::NoTicks);
  } else if ((styleBits() & TBS_AUTOTICKS) != 0) {
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
  }
}

Picture::Picture(Window& owner, int id, std::uint32_t style, std::uint32_t exStyle)
    : QLabel(&owner.canvas()), Control(this, owner, id, ControlKind::Picture, style, exStyle) {
  setAlignment(Qt::AlignCenter);
}

void Picture::setImage(const QImage& image) { setPixmap(QPixmap::fromImage(image)); }

}  // namespace platform::ui
