#include "export/setpictures_ui.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include "export/exportbook.h"
#include "export/exportfile.h"
#include "export/sethtml.h"

namespace veska {

QImage chartImage(QWidget *chart, qreal scale)
{
    QImage image(chart->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    chart->render(&image);
    return image;
}

bool writeChartPicture(QWidget *chart, const QString &path, QString *error)
{
    if (!exportTargetAllowed(path, error))
        return false;
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        const QString part = path + QStringLiteral(".part");
        {
            QSvgGenerator svg;
            svg.setFileName(part);
            svg.setSize(chart->size());
            svg.setViewBox(QRect(QPoint(0, 0), chart->size()));
            svg.setResolution(96); // a pixel of the screen is a CSS pixel
            svg.setTitle(QStringLiteral("VESKA95 chart"));
            QPainter painter;
            if (!painter.begin(&svg)) {
                if (error)
                    *error = QStringLiteral("The file ") + path + QStringLiteral(" cannot be written.");
                return false;
            }
            chart->render(&painter);
        }
        QFile::remove(path);
        if (!QFile::rename(part, path)) {
            QFile::remove(part);
            if (error)
                *error = QStringLiteral("The file ") + path + QStringLiteral(" cannot be written.");
            return false;
        }
        return true;
    }
    if (!chartImage(chart).save(path, "PNG")) {
        if (error)
            *error = QStringLiteral("The file ") + path + QStringLiteral(" cannot be written.");
        return false;
    }
    return true;
}

void printSet(QPrinter *printer, const ExportBook &book, const QImage &chart)
{
    QTextDocument doc;
    const QString name = QStringLiteral("veska-chart.png");
    if (!chart.isNull())
        doc.addResource(QTextDocument::ImageResource, QUrl(name), chart);
    doc.setHtml(setHtml(book, chart.isNull() ? QString() : name));
    doc.print(printer);
}

bool writeSetPdf(const QString &path, const QString &docName, const ExportBook &book, const QImage &chart,
                 QString *error)
{
    if (!exportTargetAllowed(path, error))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printSet(&printer, book, chart);
    return true;
}

} // namespace veska
