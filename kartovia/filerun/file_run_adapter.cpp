#include "kartovia/filerun/file_run_adapter.h"

#include <QObject>

namespace kv::filerun {

FileRunAdapter::FileRunAdapter(mainwin::DTAKOORDTRANS& model, platform::ui::Window& window,
                               GeometryServices& geometry, shell::DLGERFOLG& success, shell::Config& config)
    : model_(model), window_(window), success_(success), config_(config) {
  connectDisplayTimer();
  FileRunHost& host = *this;
  engine_ = std::make_unique<FileRunEngine>(model, host, geometry);
}

FileRunAdapter::FileRunAdapter(mainwin::DTAKOORDTRANS& model, platform::ui::Window& window,
                               shell::DLGERFOLG& success, shell::Config& config, std::string userDirectory,
                               std::function<void(std::string_view)> hint)
    : model_(model), window_(window), success_(success), config_(config) {
  connectDisplayTimer();
  FileRunHost& host = *this;
  geometry_ = std::make_unique<geometry::GeometryFiles>(model, host, std::move(userDirectory), std::move(hint));
  engine_ = std::make_unique<FileRunEngine>(model, host, *geometry_);
  geometry_->attach(*engine_);
}

void FileRunAdapter::connectDisplayTimer() {
  timer_.setTimerType(Qt::CoarseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { model_._LTIMERTICK = true; });
}

FileRunAdapter::~FileRunAdapter() {
  timer_.stop();
  if (waiting_) window_.unsetCursor();
}

void FileRunAdapter::BERECHNENDATEI() { engine_->BERECHNENDATEI(); }

void FileRunAdapter::BERECHNENSHAPE() {
  if (geometry_) geometry_->BERECHNENSHAPE();
}

void FileRunAdapter::SCHREIBEPROTOKOLL(double x, double y, std::string_view text, double height, double targetX,
                                       double targetY, std::string_view targetText, double targetHeight) {
  engine_->SCHREIBEPROTOKOLL(x, y, text, height, targetX, targetY, targetText, targetHeight);
}

void FileRunAdapter::ACTIVATEDATEIQ(std::string_view file) { engine_->ACTIVATEDATEIQ(file); }
void FileRunAdapter::ACTIVATEDATEIZ(std::string_view file) { engine_->ACTIVATEDATEIZ(file); }
void FileRunAdapter::DEACTIVATEDATEIEN() { engine_->DEACTIVATEDATEIEN(); }

void FileRunAdapter::writeProtocolNote(std::string_view note) { engine_->writeProtocolNote(note); }

void FileRunAdapter::CONTROLZUGRIFF(bool enable) { model_.CONTROLZUGRIFF(enable); }

void FileRunAdapter::setWaitCursor(bool wait) {
  if (wait == waiting_) return;
  waiting_ = wait;
  if (wait)
    window_.setCursor(Qt::WaitCursor);
  else
    window_.unsetCursor();
}

void FileRunAdapter::startDisplayTimer(int milliseconds) { timer_.start(milliseconds); }
void FileRunAdapter::stopDisplayTimer() { timer_.stop(); }

void FileRunAdapter::FEHLERMELDUNG(std::string_view text, std::optional<int> sound) {
  model_.shell().errorWindow().FEHLERMELDUNG(text, sound);
}

void FileRunAdapter::ERFOLGSMELDUNG(std::string_view text, std::optional<int> sound) {
  success_.ERFOLGSMELDUNG(text, sound);
}

std::string FileRunAdapter::protocolDirectory() const {
  std::string folder = config_.protocolDirectory;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void FileRunAdapter::setSourceDirectory(const std::string& folder) { config_.sourceDirectory = folder; }
void FileRunAdapter::setTargetDirectory(const std::string& folder) { config_.targetDirectory = folder; }

}  // namespace kv::filerun
