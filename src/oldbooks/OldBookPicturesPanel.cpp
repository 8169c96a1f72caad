/*
 * Shows and edits one record's pictures (regikep) beside a preview of the current one. open(id)
 * loads the pictures whose konyvkod is id and enables the controls only for a positive id. save()
 * checks both fields with Pictures::complete, writes the form back, sets the key and book with
 * Pictures::stamp, then applies. The preview follows moves, row-set state changes and typing in
 * the file-name field, each resolved by Pictures::locate against the working folder. Navigating
 * away or starting a new picture first asks about typed changes through mayLeavePicture.
 */
#include "oldbooks/OldBookPicturesPanel.h"

#include "oldbooks/OldBookCopies.h"
#include "platform/Buttons.h"
#include "platform/RecordNavigator.h"
#include "platform/UnsavedChanges.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace zentar::oldbooks {

using platform::Field;
using platform::makeButton;

OldBookPicturesPanel::OldBookPicturesPanel(OldBookShared& shared, QWidget* parent)
    : QGroupBox(QStringLiteral("A könyvekről készült képek adatai"), parent)
    , shared_(shared)
    , pictures_(shared.ctx.db, this)
    , form_(pictures_, this)
{
    setObjectName(QStringLiteral("picturesPanel"));
    setPictureStatements(pictures_);

    auto* fields = new QFormLayout;
    form_.addRows(fields,
        {
            Field::text("kepnev", "Mit ábrázol:").max(200),
            Field::text("kepfile", "File név:")
                .max(200)
                .hint(QStringLiteral("jpg, png vagy tif formátumban, a kiterjesztést is adja meg!")),
        });
    form_.label(QStringLiteral("kepfile"))->setToolTip(QStringLiteral("Pl. R12.jpg"));

    navigator_ = new platform::RecordNavigator(pictures_, QStringLiteral("picture"), this);
    navigator_->canLeave = [this] { return mayLeavePicture(); };
    add_ = makeButton(QStringLiteral("Új"), QStringLiteral("btnNewPicture"), this);
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSavePicture"), this);
    delete_ = makeButton(QStringLiteral(" Törlés"), QStringLiteral("btnDeletePicture"), this);
    connect(add_, &QPushButton::clicked, this, &OldBookPicturesPanel::newPicture);
    connect(save_, &QPushButton::clicked, this, &OldBookPicturesPanel::save);
    connect(delete_, &QPushButton::clicked, this, &OldBookPicturesPanel::remove);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(navigator_);
    for (QPushButton* b : { add_, save_, delete_ })
        buttons->addWidget(b);
    buttons->addStretch();

    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("pictureImage"));
    image_->setFixedSize(200, 150);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameShape(QFrame::StyledPanel);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(buttons);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(image_);

    // Typing turns Save on only after open() has set a positive recordId_.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified && recordId_ > 0)
            save_->setEnabled(true);
    });
    connect(&pictures_, &db::RowSet::currentChanged, this, &OldBookPicturesPanel::showImage);
    // State changes such as append or cancel also refresh the preview, so a new empty picture
    // clears it.
    connect(&pictures_, &db::RowSet::stateChanged, this, &OldBookPicturesPanel::showImage);
    connect(&form_, &platform::DataForm::edited, this, [this](const QString& column) {
        if (column == QLatin1String("kepfile"))
            showImage();
    });
    close();
}

void OldBookPicturesPanel::open(int id)
{
    recordId_ = id;
    try {
        pictures_.setSelect(QStringLiteral("select * from regikep where konyvkod = ? order by id"), { id });
        pictures_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    for (QWidget* w : std::initializer_list<QWidget*> { add_, delete_, navigator_ })
        w->setEnabled(id > 0);
    for (const QString& column : form_.columns())
        form_.setFieldEnabled(column, id > 0);
    // Save starts off after loading; typing in a field turns it on.
    save_->setEnabled(false);
}

bool OldBookPicturesPanel::mayLeavePicture()
{
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

void OldBookPicturesPanel::newPicture()
{
    if (recordId_ <= 0 || !mayLeavePicture())
        return;
    pictures_.append();
    save_->setEnabled(true);
    form_.focus(QStringLiteral("kepnev"));
}

bool OldBookPicturesPanel::save()
{
    if (recordId_ <= 0)
        return false;
    // Both fields must be non-blank after trimming. Focus goes to the first blank one, so when
    // both are blank it lands on kepnev.
    if (!Pictures::complete(form_.text(QStringLiteral("kepnev")), form_.text(QStringLiteral("kepfile")))) {
        shared_.ctx.dialogs.warning(Pictures::incompleteMessage());
        form_.focus(form_.text(QStringLiteral("kepnev")).trimmed().isEmpty() ? QStringLiteral("kepnev")
                                                                             : QStringLiteral("kepfile"));
        return false;
    }
    if (!pictures_.isEditing() && pictures_.currentIndex() < 0)
        pictures_.append(); // typed into the empty panel: a new picture
    QString error;
    try {
        if (!form_.writeBack(&error)) {
            shared_.ctx.dialogs.warning(error);
            return false;
        }
        // Pictures::stamp may throw db::DbError as well. It is caught together with the write and
        // apply below.
        Pictures::stamp(pictures_, recordId_, shared_.ctx.db);
        pictures_.apply();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return false;
    }
    save_->setEnabled(false);
    return true;
}

void OldBookPicturesPanel::remove()
{
    // An unsaved new picture is dropped without asking. A stored one needs a current row and the
    // user's confirmation.
    if (pictures_.state() == db::RowSet::State::Insert) {
        pictures_.cancel();
        save_->setEnabled(false);
        return;
    }
    if (pictures_.currentIndex() < 0 || !shared_.ctx.dialogs.confirmDelete())
        return;
    try {
        pictures_.remove();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // Save is turned off even when the removal failed.
    save_->setEnabled(false);
}

void OldBookPicturesPanel::showImage()
{
    // What the field holds: the stored name, or the name being typed.
    const QString path = Pictures::locate(form_.text(QStringLiteral("kepfile")), shared_.ctx.folders.work);
    // Auto-transform makes Qt apply the image's stored orientation. An empty path skips the read
    // and gives a null image.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = path.isEmpty() ? QImage() : reader.read();
    if (picture.isNull()) {
        image_->setPixmap(QPixmap());
        // An empty path leaves the label blank. A located file that cannot be decoded shows a
        // message instead.
        image_->setText(path.isEmpty() ? QString() : QStringLiteral("A kép nem olvasható."));
        image_->setToolTip(path);
        return;
    }
    image_->setText(QString());
    image_->setToolTip(path);
    // The image is scaled into the fixed 200×150 label keeping its aspect ratio. For example,
    // 1000×500 becomes 200×100.
    image_->setPixmap(
        QPixmap::fromImage(picture.scaled(image_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace zentar::oldbooks
