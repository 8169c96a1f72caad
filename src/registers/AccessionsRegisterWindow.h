#pragma once

#include "registers/GroupRegisterWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zentar::registers {

// "Csoportos Leltárkönyv: Gyarapodás" (child window): the group register of accessions — an
// accession lot imported from the inventory book as one entry, entries typed by hand, the
// quarterly summary and the printed register.
class AccessionsRegisterWindow : public GroupRegisterWindow {
    Q_OBJECT
public:
    explicit AccessionsRegisterWindow(platform::AppContext& context, QWidget* parent = nullptr);

    void importLot(); // "Import", or Enter in "Gynyt:"
    void print(); // " Nyomtatás"
    void printSummary(); // " Összesítés nyomtatása"

private:
    void showGrant();

    QLineEdit* gynyt_;
    QLabel* count_;
    QCheckBox* grant_;
    QPushButton* print_;
};

} // namespace zentar::registers
