#pragma once
// The chart as a picture file (PNG or SVG, chosen by the file's suffix), and
// the set on show printed or written as PDF: summary, grids, chart and criteria.
#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

namespace veska {

struct ExportBook;

// The chart widget drawn at scale times its size (a PNG of a high-DPI screen's sharpness).
QImage chartImage(QWidget *chart, qreal scale = 2.0);
// Writes the chart to path: SVG when the suffix is .svg, else PNG. False, with the reason, otherwise.
bool writeChartPicture(QWidget *chart, const QString &path, QString *error);
// Lays the book and the chart's picture on the printer's pages.
void printSet(QPrinter *printer, const ExportBook &book, const QImage &chart);
// Prints the book and the chart as a PDF file at path, the document named docName.
// False, with the reason, when path is not a file an export may replace.
bool writeSetPdf(const QString &path, const QString &docName, const ExportBook &book, const QImage &chart,
                 QString *error);

} // namespace veska
