#pragma once

#include "db/RowSet.h"
#include "shell/YearEnd.h"

#include <QWidget>

class QLabel;
class QSpinBox;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::shell {

// "Év végi zárás": the six renumbering steps in the order they are to be run, the yearly and
// old-reader lists, and the removal of old statistics. Progress shows in the status line and
// the read-only grid of the step's readers; the cursor shows busy while a step runs.
class YearEndTab : public QWidget {
    Q_OBJECT
public:
    explicit YearEndTab(platform::AppContext& context, QWidget* parent = nullptr);

    db::RowSet& readers() { return readers_; }
    QString status() const;

    // Each asks first; false when the librarian said no or the step failed (nothing changed).
    bool runStep(yearend::Step step);
    bool yearlyList();
    bool oldReadersList();
    bool deleteOldStatistics();

private:
    void say(const QString& text);
    bool saveList(const QStringList& lines, const QString& fileName);

    platform::AppContext& context_;
    db::RowSet readers_;
    QLabel* status_ = nullptr;
    QSpinBox* year_ = nullptr;
    platform::RowSetGrid* grid_ = nullptr;
};

} // namespace zentar::shell
