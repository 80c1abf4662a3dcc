#pragma once
// The chart as a picture file (PNG or SVG, chosen by the file's suffix), and
// the set on show printed or written as PDF: summary, grids, chart and criteria.
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace veska {

struct ExportBook;

// The chart widget drawn at scale times its size (a PNG of a high-DPI screen's sharpness).
QImage chartImage(QWidget *chart, qreal scale = 2.0);
// Writes the chart to path: SVG when the suffix is .svg, else PNG. False, with the reason, otherwise.
bool writeChartPicture(QWidget *chart, const QString &path, QString *error);
// Lays the book and the chart's picture on the pages of a printer or a PDF writer.
void printSet(QPagedPaintDevice *printer, const ExportBook &book, const QImage &chart);
// Prints the book and the chart as a PDF file at path, the document named
// docName, with the page layout and resolution of settings when given (else
// a printer's defaults). False, with the reason, when the file cannot be written.
bool writeSetPdf(const QString &path, const QString &docName, const ExportBook &book, const QImage &chart,
                 QString *error, const QPrinter *settings = nullptr);

} // namespace veska
