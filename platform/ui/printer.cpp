#include "platform/ui/printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::ui {

Printer::Printer() = default;

Printer::~Printer() { releasePrinter(); }

void Printer::setUpPrinter(std::string jobName, std::shared_ptr<PrintingDevice> device) {
  releasePrinter();
  jobName_ = std::move(jobName);
  device_ = device ? std::move(device) : std::make_shared<PrintingDevice>();
  if (device_->pdfFile.empty()) {
    const QPrinterInfo info = device_->printerName.empty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(QString::fromStdString(device_->printerName));
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  } else {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(device_->pdfFile));
    printer_->setResolution(device_->resolution);
    printer_->setPageSize(QPageSize(QSizeF(device_->pageWidthMm, device_->pageHeightMm), QPageSize::Millimeter));
    printer_->setPageMargins(QMarginsF(device_->marginMm, device_->marginMm, device_->marginMm, device_->marginMm),
                             QPageLayout::Millimeter);
  }
  printer_->setPageOrientation(device_->orientation == PrintingDevice::Orientation::Landscape ? QPageLayout::Landscape
                                                                                              : QPageLayout::Portrait);
  printer_->setDocName(QString::fromStdString(jobName_));
  printer_->setFullPage(false);
  info_ = std::make_unique<gdi::DeviceContext>(printer_->resolution(), printer_->resolution());
}

bool Printer::isValid() const { return printer_ && printer_->isValid(); }

Extent Printer::printableArea() const {
  if (!printer_) return {};
  const QRect r = printer_->pageLayout().paintRectPixels(printer_->resolution());
  return Extent{r.width(), r.height()};
}

int Printer::resolution() const { return printer_ ? printer_->resolution() : 0; }

bool Printer::start() {
  if (!isValid() || page_) return false;
  QPainter painter;
  if (!painter.begin(printer_.get())) return false;
  const Extent area = printableArea();
  for (int page = 1;; ++page) {
    page_ = std::make_unique<gdi::DeviceContext>(painter, gdi::Size{area.width, area.height}, printer_->resolution(),
                                                 printer_->resolution());
    const bool more = printPage(page);
    page_.reset();
    if (!more) break;
    printer_->newPage();
  }
  return painter.end();
}

void Printer::releasePrinter() {
  page_.reset();
  info_.reset();
  printer_.reset();
}

gdi::DeviceContext* Printer::pageDC() const { return page_ ? page_.get() : info_.get(); }

}  // namespace platform::ui
