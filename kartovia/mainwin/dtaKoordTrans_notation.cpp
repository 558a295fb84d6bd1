// Axis captions and input notation of a side, the notation change between geographic
// notations, and the edit events.

#include <algorithm>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace kv::mainwin {

namespace {

constexpr std::uint16_t kAutomatic = 100;  // decimals code "A"
constexpr std::uint16_t kNormalised = 1000;  // decimals code "N"

// The decimals a value of 15 characters leaves beside a mask of this length (and its point);
// a mask of 14 characters or more leaves none.
std::uint16_t decimalsRoom(int maskLength) {
  if (maskLength >= 14) return 0;
  return static_cast<std::uint16_t>(15 - std::max(maskLength, 0) - 1);
}

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

std::string lastCharacter(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && continuationByte(text[start - 1])) --start;
  if (start > 0) --start;
  return std::string(text.substr(start));
}

// The mask followed by a point and n times its last character.
std::string withDecimals(std::string mask, std::uint16_t n) {
  if (n == 0 || mask.empty()) return mask;
  const std::string digit = lastCharacter(mask);
  mask += '.';
  for (std::uint16_t i = 0; i < n; ++i) mask += digit;
  return mask;
}

// The decimals shown for a code: fixed codes 0 to 9 never above the room, the others the room.
std::uint16_t decimalsFor(std::uint16_t code, std::uint16_t room) { return code > 9 ? room : std::min(code, room); }

// The character a decimals code is shown with.
std::string codeCharacter(std::uint16_t code) {
  if (code <= 9) return std::string(1, static_cast<char>('0' + code));
  if (code == kNormalised) return "N";
  return "A";
}

bool isConstantField(std::string_view name) {
  return name == "XKONSTQ" || name == "YKONSTQ" || name == "XKONSTZ" || name == "YKONSTZ";
}
bool isFactorField(std::string_view name) {
  return name == "XMULTIQ" || name == "YMULTIQ" || name == "XMULTIZ" || name == "YMULTIZ";
}

}  // namespace

void DTAKOORDTRANS::writeCaptions(Side side) {
  const int system = side.system.value();
  if (auto axes = library_.getcoordaxis3d(system)) {
    side.caption1.setText(axes->first);
    side.caption2.setText(axes->second);
    side.captionHeight.setText(axes->height);
  }
  const auto form = library_.getcoordform3d(system, 1000, 1000);
  if (!form) return;
  side.notationType = static_cast<std::uint16_t>(form->single);
  if (side.notationType == 0) side.maxDecimals = decimalsRoom(form->length1);
  std::string line1 = form->mask1;
  std::string line2;
  if (side.notationType == 0) {
    const std::uint16_t n = decimalsFor(side.decimalsCode, side.maxDecimals);
    line1 = withDecimals(std::move(line1), n);
    line2 = withDecimals(form->mask2, n);
  } else {
    line2.assign(characterCount(line1), '-');
  }
  side.maxHeightDecimals = decimalsRoom(form->lengthHeight);
  const std::string line3 =
      withDecimals(form->maskHeight, decimalsFor(side.decimalsCode, side.maxHeightDecimals));
  side.notation.setText(line1 + "\n" + line2 + "\n" + line3);
}

DTAKOORDTRANS& DTAKOORDTRANS::TEXTQUELL() {
  writeCaptions(source());
  return *this;
}
DTAKOORDTRANS& DTAKOORDTRANS::TEXTZIEL() {
  writeCaptions(target());
  return *this;
}

bool DTAKOORDTRANS::NOTATIONWECHSEL(double& x, double& y, std::uint16_t oldSystem, std::uint16_t newSystem) {
  double xo = x, yo = y;
  if (!library_.coordtrans4(x, y, oldSystem, 1100, xo, yo, newSystem, 1100, 0)) return false;
  x = xo;
  y = yo;
  return true;
}

void DTAKOORDTRANS::EDITCHANGE(EditModel& edit) {
  if (shell::programFlags().fileRunBusy || !visible_) return;
  const std::string& name = edit.name();
  if (name == "KOORDQX" || name == "KOORDQY" || name == "ELLHGTQ") {
    if (edit.text().find(',') == std::string::npos) return;
    const auto selection = edit.selection();
    std::string text = edit.text();
    std::replace(text.begin(), text.end(), ',', '.');
    edit.setText(std::move(text));
    edit.setSelection(selection);
    return;
  }
  const bool sourceField = name == "NKSSOLLQ";
  if (!sourceField && name != "NKSSOLLZ") return;
  std::uint16_t& code = sourceField ? _NNKSQ : _NNKSZ;
  const std::string& text = edit.text();
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
    code = static_cast<std::uint16_t>(text[0] - '0');
  else if (text == "N")
    code = kNormalised;
  else if (text == "A")
    code = kAutomatic;
  else
    edit.setText(codeCharacter(code));
  writeCaptions(sourceField ? source() : target());
}

void DTAKOORDTRANS::EDITFOCUSCHANGE(const EditFocusChangeEvent& event) {
  if (!visible_ || !event.control) return;
  if (event.gotFocus) {
    _OFOCUS = event.control;
    return;
  }
  auto* edit = dynamic_cast<EditModel*>(event.control);
  if (!edit) return;
  const std::string& name = edit->name();
  if (isConstantField(name)) {
    edit->setText(NORMNUM(Value(edit->text()), 12, true));
    SPEICHERN();
  } else if (isFactorField(name)) {
    // The value is read as NORMNUM reads it, a decimal comma included, so that "0,5" stays a
    // factor of one half instead of turning into 1.0.
    std::string number = edit->text();
    if (const auto comma = number.find(','); comma != std::string::npos) number[comma] = '.';
    edit->setText(platform::Val(number) != 0.0 ? NORMNUM(Value(edit->text()), 12, true) : std::string("1.0"));
    SPEICHERN();
  }
}

}  // namespace kv::mainwin
