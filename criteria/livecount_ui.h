#pragma once
// The status-line count of the households the criteria as ticked now select.
#include <QLabel>

#include "estimation/job.h"

namespace veska {

class LiveCountLabel : public QLabel {
    Q_OBJECT
public:
    explicit LiveCountLabel(QWidget *parent = nullptr);

    // Counts the households of the clause in the survey file off the window's
    // thread, then shows "312 surveyed households, about 4.2 million
    // households" (with the program's warning below 10). A count started for
    // an older clause is dropped when a newer one comes.
    void setClause(const QString &surveyPath, const QString &clause);

signals:
    // The text now on show, after each count.
    void counted(const QString &text);

private:
    void show(const QString &text, bool warning);
    JobRunner jobs_;
};

} // namespace veska
