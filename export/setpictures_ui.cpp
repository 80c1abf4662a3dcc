#include "export/setpictures_ui.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QUrl>

#include "app/dialogs.h"
#include "app/veskamain.h"
#include "charts/graph_ui.h"
#include "export/exportbook.h"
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
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        const QString part = path + QStringLiteral(".part");
        {
            QSvgGenerator svg;
            svg.setFileName(part);
            svg.setSize(chart->size());
            svg.setViewBox(QRect(QPoint(0, 0), chart->size()));
            svg.setResolution(96);   // a pixel of the screen is a CSS pixel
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

namespace {
QString shownName(veskamain *w)
{
    const QListWidgetItem *shown = w->SetsList->currentItem();
    return shown ? shown->text() : QString();
}

ExportBook shownBook(veskamain *w)
{
    return exportBook(shownName(w), QString(), w->describeset(), w->summaryTexts(), w->gridTexts());
}

void savePicture(veskamain *w, const QString &filter, const QString &suffix)
{
    const QString path = saveFileBox(w, QStringLiteral("Save Chart"), {filter}, suffix,
                                     suggestedFileName(shownName(w), suffix));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeChartPicture(w->Graph1, path, &error))
        messageBox(w, error, QStringLiteral("export"));
}

void printShown(veskamain *w, bool toPdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(shownName(w));
    if (toPdf) {
        const QString path = saveFileBox(w, QStringLiteral("Print to PDF"), {QStringLiteral("PDF (*.pdf)")},
                                         QStringLiteral("pdf"), suggestedFileName(shownName(w), QStringLiteral("pdf")));
        if (path.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    } else if (!printBox(w, &printer)) {
        return;
    }
    printSet(&printer, shownBook(w), chartImage(w->Graph1));
}

QAction *command(veskamain *w, const char *name, const char *caption, QAction *before)
{
    auto *a = new QAction(QString::fromLatin1(caption), w);
    a->setObjectName(QString::fromLatin1(name));
    w->file1->insertAction(before, a);
    return a;
}
} // namespace

void addSetOutputCommands(veskamain *w)
{
    QAction *exit = w->file1sub1[0];
    QAction *print = command(w, "printSet", "&Print...", exit);
    print->setShortcut(QKeySequence::Print);
    QObject::connect(print, &QAction::triggered, w, [w] { printShown(w, false); });
    QObject::connect(command(w, "printPdf", "Print to P&DF...", exit), &QAction::triggered, w,
                     [w] { printShown(w, true); });
    w->file1->insertSeparator(exit);
    QObject::connect(command(w, "saveChartPng", "Save Chart as P&NG...", exit), &QAction::triggered, w,
                     [w] { savePicture(w, QStringLiteral("PNG picture (*.png)"), QStringLiteral("png")); });
    QObject::connect(command(w, "saveChartSvg", "Save Chart as S&VG...", exit), &QAction::triggered, w,
                     [w] { savePicture(w, QStringLiteral("SVG picture (*.svg)"), QStringLiteral("svg")); });
    w->file1->insertSeparator(exit);
}

} // namespace veska
