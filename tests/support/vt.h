#pragma once
// The test support in one include: the program in a directory of its own,
// windows and controls found by objectName, user actions, what the windows
// show, the files beside the program, the answers to modal boxes.
#include "support/actions.h"
#include "support/find.h"
#include "support/fixture.h"
#include "support/localdb.h"
#include "support/modalanswer.h"
#include "support/probes.h"
#include "sets/setstable.h"

// The Qt controls tests find by name.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
