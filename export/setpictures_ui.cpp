#include "export/setpictures_ui.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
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
    // The picture is made in memory and written as every export is: the old
    // file is replaced only once the new one is whole.
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&picture);
        svg.setSize(chart->size());
        svg.setViewBox(QRect(QPoint(0, 0), chart->size()));
        svg.setResolution(96); // a pixel of the screen is a CSS pixel
        svg.setTitle(QStringLiteral("VESKA95 chart"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            if (error)
                *error = exportWriteFailure(path, QStringLiteral("the picture cannot be drawn"));
            return false;
        }
        chart->render(&painter);
        painter.end();
        // The generator writes a text's control characters as they are, which
        // no XML reader takes: each becomes a blank (in UTF-8 such a byte is
        // never part of another character).
        QByteArray &xml = picture.buffer();
        for (char &c : xml)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                c = ' ';
    } else if (!chartImage(chart).save(&picture, "PNG")) {
        if (error)
            *error = exportWriteFailure(path, QStringLiteral("the picture cannot be made"));
        return false;
    }
    return writeExportBytes(path, picture.data(), error);
}

void printSet(QPagedPaintDevice *printer, const ExportBook &book, const QImage &chart)
{
    QTextDocument doc;
    const QString name = QStringLiteral("veska-chart.png");
    if (!chart.isNull())
        doc.addResource(QTextDocument::ImageResource, QUrl(name), chart);
    doc.setHtml(setHtml(book, chart.isNull() ? QString() : name));
    doc.print(printer);
}

bool writeSetPdf(const QString &path, const QString &docName, const ExportBook &book, const QImage &chart,
                 QString *error, const QPrinter *settings)
{
    if (!exportTargetAllowed(path, error))
        return false;
    // The pages are made in memory and written as every export is: the old
    // file is replaced only once the new one is whole. The page size and
    // resolution are those of a printer (the print box's, when it sent the pages to a file).
    const QPrinter defaults(QPrinter::HighResolution);
    const QPrinter &from = settings ? *settings : defaults;
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pages);
        pdf.setTitle(docName);
        pdf.setCreator(from.creator());
        pdf.setResolution(from.resolution());
        pdf.setPageLayout(from.pageLayout());
        printSet(&pdf, book, chart);
    }
    return writeExportBytes(path, pages.data(), error);
}

} // namespace veska
