#pragma once

#include "oldbooks/OldBookShared.h"
#include "platform/DataForm.h"

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace zentar::platform {
class RecordNavigator;
}

namespace zentar::oldbooks {

// "A könyvekről készült képek adatai": the pictures of the record (regikep), what each shows and
// its file name, with the picture itself beside the fields when its file is found.
class OldBookPicturesPanel : public QGroupBox {
    Q_OBJECT
public:
    OldBookPicturesPanel(OldBookShared& shared, QWidget* parent = nullptr);

    db::RowSet& pictures() { return pictures_; }
    platform::DataForm& form() { return form_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* image() const { return image_; }

    // Loads the pictures of record `id` (none for 0).
    void open(int id);
    void close() { open(0); }

    // Asks about the picture's typed changes before they would be dropped; false to stay.
    bool mayLeavePicture();
    void newPicture();
    // Saves the picture shown; false (with a message) when a field is empty.
    bool save();
    void remove();

private:
    void showImage();

    OldBookShared& shared_;
    db::RowSet pictures_;
    platform::DataForm form_;
    platform::RecordNavigator* navigator_;
    QPushButton* add_;
    QPushButton* save_;
    QPushButton* delete_;
    QLabel* image_;
    int recordId_ = 0;
};

} // namespace zentar::oldbooks
