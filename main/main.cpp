#include <QApplication>

#include "app/startup.h"
#include "app/veskamain.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VESKA95"));
    veskamain *w = startup();
    if (!w)
        return 1;
    const int rc = QApplication::exec();
    delete w;
    return rc;
}
