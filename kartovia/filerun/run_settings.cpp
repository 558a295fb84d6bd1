#include "kartovia/filerun/run_settings.h"

#include <array>

namespace kv::filerun {

namespace {

using W = mainwin::DTAKOORDTRANS;

constexpr std::array kFlags = {
    &W::_LTEXTQUELL, &W::_LCSVQUELL, &W::_LDBASEQUELL, &W::_LSHAPEQUELL, &W::_LGENERQUELL,
    &W::_LTEXTZIEL, &W::_LCSVZIEL, &W::_LDBASEZIEL, &W::_LSHAPEZIEL, &W::_LGENERZIEL, &W::_LKMLZIEL,
    &W::_LZEILENUNAB, &W::_LSEPARATORQUELL, &W::_LSEPARATORZIEL, &W::_LLEERZEILEAKTIV,
    &W::_LDEZIKOMMA, &W::_LDEZIKOMMAZ, &W::_LKOORDVERTAUSCHTQ, &W::_LKOORDVERTAUSCHTZ,
    &W::_LNACHKOMMAAUTO, &W::_LNACHKOMMAOPT, &W::_LNULLFUEHREND, &W::_LQUELLUNDZIEL,
    &W::_LTEXTUEBERNAHME, &W::_LFELDUEBERNAHME, &W::_LFILTERUEBERNAHME, &W::_LDATEIERWEITERN,
    &W::_LSCHREIBEFEHLER, &W::_LWORTFILTERAKTIV, &W::_LWORTFILTERUND, &W::_LWORTSELEKTAKTIV,
    &W::_LWORTSELEKTUND, &W::_LWERTBESCHRAENKEN,
    // Derived by SETLOGIC.
    &W::_LTEXTUEBERNAHMEAKTIV, &W::_LFELDUEBERNAHMEAKTIV, &W::_LFILTERUEBERNAHMEAKTIV,
    &W::_LWERTUEBERNAHMEAKTIV, &W::_LPUNKTNAMEAKTIV, &W::_LFILTERAKTIV};

constexpr std::array kNumbers = {
    &W::_NLESEPOSITION, &W::_NZEICHENXANZAHL, &W::_NZEICHENYANZAHL, &W::_NZEICHENZANZAHL,
    &W::_NPUNKTBEZPOS, &W::_NPUNKTBESPOS, &W::_NZEILENUEBERLESEN, &W::_NNACHKOMMAANZAHL,
    &W::_NWORTFILTERCOUNT, &W::_NWORTSELEKTCOUNT};

constexpr std::array kTexts = {
    &W::_CSEPARATORQUELL, &W::_CSEPARATORZIEL, &W::_CWORTFILTER1, &W::_CWORTFILTER2, &W::_CWORTFILTER3,
    &W::_CWORTSELEKT1, &W::_CWORTSELEKT2, &W::_CWORTSELEKT3, &W::_CXMIN, &W::_CXMAX, &W::_CYMIN, &W::_CYMAX};

}  // namespace

FileRunSettings FileRunSettings::of(const W& window) {
  FileRunSettings s;
  for (auto member : kFlags) s.flags_.push_back(window.*member);
  for (auto member : kNumbers) s.numbers_.push_back(window.*member);
  for (auto member : kTexts) s.texts_.push_back(window.*member);
  return s;
}

void FileRunSettings::applyTo(W& window) const {
  if (flags_.size() != kFlags.size()) return;
  for (std::size_t i = 0; i < kFlags.size(); ++i) window.*kFlags[i] = flags_[i];
  for (std::size_t i = 0; i < kNumbers.size(); ++i) window.*kNumbers[i] = numbers_[i];
  for (std::size_t i = 0; i < kTexts.size(); ++i) window.*kTexts[i] = texts_[i];
}

RunSettingsCopy::RunSettingsCopy(W& window)
    : window_(window),
      run_(FileRunSettings::of(window)),
      newest_(run_),
      pump_(platform::ui::eventPump()),
      dialogs_(platform::ui::userDialogs()),
      previousPump_(platform::ui::setEventPump(this)),
      previousDialogs_(platform::ui::setUserDialogs(this)) {}

RunSettingsCopy::~RunSettingsCopy() {
  platform::ui::setEventPump(previousPump_);
  platform::ui::setUserDialogs(previousDialogs_);
  newest_.applyTo(window_);
}

template <class Call>
auto RunSettingsCopy::withNewest(Call call) {
  struct Swap {
    RunSettingsCopy& self;
    explicit Swap(RunSettingsCopy& s) : self(s) {
      if (self.depth_++ == 0) self.newest_.applyTo(self.window_);
    }
    ~Swap() {
      if (--self.depth_ == 0) {
        self.newest_ = FileRunSettings::of(self.window_);
        self.run_.applyTo(self.window_);
      }
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;
  } swap(*this);
  return call();
}

void RunSettingsCopy::processPendingEvents() {
  withNewest([this] { pump_.processPendingEvents(); });
}

void RunSettingsCopy::processEventsFor(std::chrono::milliseconds duration) {
  withNewest([&] { pump_.processEventsFor(duration); });
}

int RunSettingsCopy::messageBox(const platform::ui::MessageBoxRequest& request) {
  return withNewest([&] { return dialogs_.messageBox(request); });
}

std::optional<platform::ui::FileChoice> RunSettingsCopy::fileDialog(const platform::ui::FileDialogRequest& request) {
  return withNewest([&] { return dialogs_.fileDialog(request); });
}

std::optional<std::string> RunSettingsCopy::folderDialog(const platform::ui::FolderDialogRequest& request) {
  return withNewest([&] { return dialogs_.folderDialog(request); });
}

std::optional<platform::ui::RgbColour> RunSettingsCopy::colourDialog(const platform::ui::ColourDialogRequest& request) {
  return withNewest([&] { return dialogs_.colourDialog(request); });
}

std::optional<platform::ui::FontChoice> RunSettingsCopy::fontDialog(const platform::ui::FontDialogRequest& request) {
  return withNewest([&] { return dialogs_.fontDialog(request); });
}

bool RunSettingsCopy::printerSetup(const platform::ui::Window* owner, platform::ui::PrintingDevice& device) {
  return withNewest([&] { return dialogs_.printerSetup(owner, device); });
}

}  // namespace kv::filerun
