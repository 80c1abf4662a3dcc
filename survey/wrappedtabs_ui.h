#pragma once
// A tab control whose tabs share its width equally and wrap their captions
// onto two lines, so that long captions fit a narrow control.
#include <QTabWidget>

class WrappedTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit WrappedTabs(QWidget *parent = nullptr);
};
