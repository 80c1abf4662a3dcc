#pragma once
// A core file for the layers check's own test: each wrong include below is counted.
#include <QString>
#include <QtCore/QStringList>
#include <vector>
#include <QColor>
