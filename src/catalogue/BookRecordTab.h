#pragma once

#include "catalogue/RecordTabBase.h"

namespace zentar::catalogue::marc {
struct Record;
}
namespace zentar::catalogue::network {
struct Query;
}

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
    // A MARC record laid over the fields by the HUNMARC field table (the fields the mode disables
    // stay), the Cutter mark looked up, the closing message shown; nothing is written.
    void takeMarcRecord(const marc::Record& record);
    // "Hálózati keresés": the small dialog (ISBN, author, title), then searchNetwork(query).
    void searchNetworkDialog();
    // The configured Z39.50 / SRU catalogues searched with a progress dialog that can cancel; the
    // hit the librarian picks is laid over a new record (or the new record being typed).
    void searchNetwork(const network::Query& query);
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
