#pragma once

#include "registers/GroupRegisterWindow.h"

class QLabel;
class QLineEdit;

namespace zentar::registers {

// "Csoportos Leltárkönyv: törlés" (child window): the group register of deletions — a discard
// list imported as one entry, entries typed by hand, the quarterly summary and the printed
// register.
class DeletionsRegisterWindow : public GroupRegisterWindow {
    Q_OBJECT
public:
    explicit DeletionsRegisterWindow(platform::AppContext& context, QWidget* parent = nullptr);

    void importList(); // "Import", or Enter in "Selejtjegyzék száma:"
    void print(); // " Nyomtatás"

private:
    QLineEdit* list_;
    QLineEdit* date_;
};

} // namespace zentar::registers
