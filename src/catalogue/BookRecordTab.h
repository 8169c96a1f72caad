#pragma once

#include "catalogue/RecordTabBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zentar::catalogue::book {

// "Bibliográfia": the search bar, the record fields bound to konyv, and the record operations
// (save, new, duplicate, Cutter mark, reference, subject and publisher pickers).
class BookRecordTab : public RecordTabBase {
    Q_OBJECT
public:
    BookRecordTab(BookShared& shared, QWidget* parent = nullptr);

    QComboBox* subjectPicker() const { return subjectPicker_; }
    QComboBox* publisherPicker() const { return publisherPicker_; }

    // Saves the record; false when nothing was written.
    bool save() override;
    void duplicate();
    void runCutter();
    // "Import": a HUNMARC record from a file laid over the fields (nothing is written).
    void importHunmarc();
    void printCard();
    // "Export": the whole catalogue into the four export files, with a progress bar.
    void exportCatalogue();
    // "ISBN Import": the book of the search field's ISBN taken from the reference database and
    // saved at once as a new record, which the tab then shows.
    void importIsbn();
    void appendReference();
    void pickSubject(const QString& separator);
    void addSubjectToList();
    void addPublisherToList();
    void takePublisher();
    // Fills the language, owner-independent pickers from their tables.
    void fillPickers();
    // The tab shown again after another: the record back in edit state, the cursor in the search.
    void reenter() override;

private:
    void buildFields(QGridLayout* grid);
    void recordShown() override;
    void newRecordStarted() override;

    QComboBox* subjectPicker_ = nullptr;
    QComboBox* publisherPicker_ = nullptr;
    QWidget* publisherRow_ = nullptr;
    QProgressBar* exportProgress_ = nullptr;
};

} // namespace zentar::catalogue::book
