#include "platform/ui/qtServices.h"

#include "platform/runtime/vector_state.h"
#include "platform/ui/printer.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

QString qs(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

QWidget* parentOf(const Window* owner) {
  if (owner != nullptr) return const_cast<Window*>(owner)->window();
  return QApplication::activeWindow();
}

struct ButtonRole {
  QMessageBox::StandardButton button;
  int reply;
};

std::vector<ButtonRole> buttonsOf(unsigned type) {
  switch (type & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

}  // namespace

QString fileDialogFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& p : filter.patterns) {
    // "*.*" means every file, also one without a dot in its name.
    const QString q = p == "*.*" ? QStringLiteral("*") : QString::fromStdString(p);
    if (!patterns.contains(q, Qt::CaseInsensitive)) patterns << q;
  }
  const auto isPattern = [](const QString& text) {
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
  };
  QString description = qs(filter.description).trimmed();
  // The description's own list of patterns at its end goes: the dialog shows the list it uses.
  if (description.endsWith(QLatin1Char(')'))) {
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && isPattern(description.mid(open + 1))) description = description.left(open).trimmed();
  }
  // A description that is nothing but patterns ("*.kna") says no more than the list.
  const QStringList words = description.split(QRegularExpression(QStringLiteral("[\\s,;]+")), Qt::SkipEmptyParts);
  if (!words.isEmpty() && std::all_of(words.begin(), words.end(), isPattern)) description.clear();
  const QString list = patterns.join(QLatin1Char(' '));
  if (patterns.isEmpty()) return description;
  if (description.isEmpty()) return list;
  return QStringLiteral("%1 (%2)").arg(description, list);
}

namespace {

// Qt's own texts of its font dialog, in the interface language once Qt's translations are loaded.
QString fontDialogText(const char* text) { return QCoreApplication::translate("QFontDialog", text); }

// The font dialog: a face (outline faces only when asked), one of its styles and a size within
// the limits, with a sample.
class FontDialog : public QDialog {
 public:
  FontDialog(QWidget* parent, const FontDialogRequest& request) : QDialog(parent), request_(request) {
    setWindowTitle(fontDialogText("Select Font"));
    faces_ = new QFontComboBox(this);
    faces_->setFontFilters(request.scalableOnly ? QFontComboBox::ScalableFonts : QFontComboBox::AllFonts);
    faces_->setEditable(false);
    styles_ = new QComboBox(this);
    size_ = new QSpinBox(this);
    size_->setRange(request.minPoints, std::max(request.minPoints, request.maxPoints));
    size_->setValue(std::clamp(request.initial.points, size_->minimum(), size_->maximum()));
    sample_ = new QLineEdit(QStringLiteral("AaBbYyZz"), this);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(60);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout;
    form->addRow(fontDialogText("&Font"), faces_);
    form->addRow(fontDialogText("Font st&yle"), styles_);
    form->addRow(fontDialogText("&Size"), size_);
    form->addRow(fontDialogText("Sample"), sample_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const int face = faces_->findText(QString::fromStdString(request.initial.face), Qt::MatchFixedString);
    if (face >= 0) faces_->setCurrentIndex(face);
    fillStyles();
    chooseStyle(request.initial.weight, request.initial.italic);
    connect(faces_, &QFontComboBox::currentFontChanged, this, [this] {
      const FontChoice before = choice();
      fillStyles();
      chooseStyle(before.weight, before.italic);
    });
    connect(styles_, &QComboBox::currentIndexChanged, this, [this] { showSample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { showSample(); });
    showSample();
  }

  FontChoice choice() const {
    FontChoice c;
    c.face = faces_->currentFont().family().toStdString();
    c.points = size_->value();
    const QString family = faces_->currentFont().family(), style = styles_->currentText();
    if (!style.isEmpty()) {
      c.weight = QFontDatabase::weight(family, style);
      c.italic = QFontDatabase::italic(family, style);
    }
    return c;
  }

 private:
  void fillStyles() {
    const QSignalBlocker block(styles_);
    styles_->clear();
    styles_->addItems(QFontDatabase::styles(faces_->currentFont().family()));
  }
  // The style nearest in weight among those of the same slant (else of any slant).
  void chooseStyle(int weight, bool italic) {
    const QString family = faces_->currentFont().family();
    int best = -1, bestScore = 0;
    for (int i = 0; i < styles_->count(); ++i) {
      const QString style = styles_->itemText(i);
      const int score = std::abs(QFontDatabase::weight(family, style) - weight) +
                        (QFontDatabase::italic(family, style) == italic ? 0 : 10000);
      if (best < 0 || score < bestScore) best = i, bestScore = score;
    }
    if (best >= 0) styles_->setCurrentIndex(best);
  }
  void showSample() {
    const FontChoice c = choice();
    QFont font(QString::fromStdString(c.face));
    font.setPointSize(c.points);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(c.weight, 1, 1000)));
    font.setItalic(c.italic);
    sample_->setFont(font);
  }

  FontDialogRequest request_;
  QFontComboBox* faces_ = nullptr;
  QComboBox* styles_ = nullptr;
  QSpinBox* size_ = nullptr;
  QLineEdit* sample_ = nullptr;
};

// What the printer setup left in the QPrinter, as a device.
PrintingDevice deviceOf(const QPrinter& printer, const PrintingDevice& before) {
  PrintingDevice d = before;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    d.pdfFile = printer.outputFileName().toStdString();
    d.printerName.clear();
  } else {
    d.pdfFile.clear();
    d.printerName = printer.printerName().toStdString();
  }
  d.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? PrintingDevice::Orientation::Landscape
                                                                                : PrintingDevice::Orientation::Portrait;
  d.copies = std::max(1, printer.copyCount());
  const QPageSize size = printer.pageLayout().pageSize();
  if (size.id() == QPageSize::Custom) {
    d.paperSize.clear();
  } else {
    d.paperSize = size.key().toStdString();
  }
  const QSizeF mm = size.size(QPageSize::Millimeter);
  d.pageWidthMm = mm.width();
  d.pageHeightMm = mm.height();
  return d;
}

}  // namespace

void QtEventPump::processPendingEvents() {
  QCoreApplication::processEvents();
  platform::clearUpperVectorHalves();
}

void QtEventPump::processEventsFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) {
    const qint64 left = duration.count() - clock.elapsed();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, static_cast<int>(left));
  }
  platform::clearUpperVectorHalves();
}

int QtUserDialogs::messageBox(const MessageBoxRequest& request) {
  QMessageBox box(parentOf(request.owner));
  box.setWindowTitle(qs(request.caption));
  box.setText(qs(request.text));
  switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const std::vector<ButtonRole> buttons = buttonsOf(request.type);
  QMessageBox::StandardButtons set;
  for (const ButtonRole& b : buttons) set |= b.button;
  box.setStandardButtons(set);
  const std::size_t def = ((request.type & MB_DEFMASK) >> 8);
  if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
  for (const ButtonRole& b : buttons) {
    if (b.reply == IDCANCEL && request.cancelCaption)
      if (QAbstractButton* cancel = box.button(b.button)) cancel->setText(qs(*request.cancelCaption));
  }
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const ButtonRole& b : buttons)
    if (clicked != nullptr && clicked == box.button(b.button)) return b.reply;
  return unansweredReply(request.type);
}

std::optional<FileChoice> QtUserDialogs::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(parentOf(request.owner), qs(request.caption), QString::fromStdString(request.initialDirectory));
  // Qt's own dialog: the same on every desktop, and one that tests can drive.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(!request.open           ? QFileDialog::AnyFile
                     : request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
  if (!request.open && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.open && !request.defaultSuffix.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
  QStringList filters;
  for (const FileFilter& f : request.filters) filters << fileDialogFilter(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  const QString name = QString::fromStdString(request.initialName);
  if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().front().toStdString();
  if (request.open && request.multiSelect)
    for (const QString& file : dialog.selectedFiles()) choice.paths.push_back(file.toStdString());
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  choice.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.filterIndex;
  return choice;
}

bool translateQtTexts(std::string_view languageCode) {
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString code = QString::fromUtf8(languageCode.data(), static_cast<qsizetype>(languageCode.size()));
  // The language files name Portuguese "prt", which is no ISO code.
  const QLocale::Language language = code == QLatin1String("prt") ? QLocale::Portuguese : QLocale::codeToLanguage(code);
  if (language == QLocale::AnyLanguage || language == QLocale::C || language == QLocale::English) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  installed = std::move(translator);
  return true;
}

std::optional<std::string> QtUserDialogs::folderDialog(const FolderDialogRequest& request) {
  const QString folder = QFileDialog::getExistingDirectory(
      parentOf(request.owner), qs(request.caption), QString::fromStdString(request.initialDirectory),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

std::optional<RgbColour> QtUserDialogs::colourDialog(const ColourDialogRequest& request) {
  const RgbColour& c = request.initial;
  const QColor chosen = QColorDialog::getColor(QColor(c.red, c.green, c.blue), parentOf(request.owner));
  if (!chosen.isValid()) return std::nullopt;
  return RgbColour{chosen.red(), chosen.green(), chosen.blue()};
}

std::optional<FontChoice> QtUserDialogs::fontDialog(const FontDialogRequest& request) {
  FontDialog dialog(parentOf(request.owner), request);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

bool QtUserDialogs::printerSetup(const Window* owner, PrintingDevice& device) {
  const std::unique_ptr<QPrinter> printer = makeQPrinter(device);
  QPrintDialog dialog(printer.get(), parentOf(owner));
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  device = deviceOf(*printer, device);
  return true;
}

void installQtServices() {
  static QtEventPump pump;
  static QtUserDialogs dialogs;
  setEventPump(&pump);
  setUserDialogs(&dialogs);
}

}  // namespace platform::ui
