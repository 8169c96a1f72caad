#pragma once

#include "circulation/CirculationSession.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::circulation {

// "Internet": one row per use of a public workstation. Scanner-first: the cursor waits in the
// barcode field, Enter records the use on the calendar's day and the cursor is back for the
// next user; a reader can also be found by name and taken over with ">>".
class InternetTab : public QWidget {
    Q_OBJECT
public:
    InternetTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent = nullptr);

    void newUse();
    // Enter in "Vonalkód:" and "OK".
    void save();
    void dayList();
    void remove();
    void searchName();
    void nextFound();
    void focusBarcodeField();

    const QList<QVariantMap>& listed() const { return listed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showReader(const QVariantMap& reader);
    void clearReader();
    void setStatus(const QString& text);

    platform::AppContext& context_;
    const CirculationSession& session_;
    QComboBox* department_ = nullptr;
    QLineEdit* barcode_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* readerDepartment_ = nullptr;
    QLineEdit* birthDate_ = nullptr;
    QLineEdit* mother_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QList<QVariantMap> listed_;
    QList<QVariantMap> found_;
    int foundIndex_ = -1;
};

} // namespace zentar::circulation
