// A core file for the layers check's own test: six wrong includes, the rest allowed.
#include "rules.h"
#include "core/rules.h"
#include <QSqlQuery>
#include <QtSql>
#include <cmath>
#include "app/mainwindow.h"
#include "panel_ui.h"
#include <QWidget>
#include <QtWidgets/QLabel>
#include <QtCharts>
