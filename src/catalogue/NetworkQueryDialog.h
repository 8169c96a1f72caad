#pragma once

#include "catalogue/NetworkSearch.h"

#include <QDialog>

class QLineEdit;

namespace zentar::catalogue::network {

// The small dialog of "Hálózati keresés": an ISBN, or an author and / or a title.
class QueryDialog : public QDialog {
    Q_OBJECT
public:
    QueryDialog(const Query& initial, QWidget* parent = nullptr);

    Query query() const;

private:
    QLineEdit* isbn_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLineEdit* title_ = nullptr;
};

} // namespace zentar::catalogue::network
