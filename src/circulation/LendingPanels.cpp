/*
 * Builds the widgets of the "Kölcsönzés" tab: the reader panel with its search and reader buttons,
 * and the document panel with the loan data box nested inside it. It also builds the loan list
 * with the circulation buttons and the status line, and keeps pointers to them in LendingTab
 * members. The circulation buttons, the note save button and the document stepping buttons start
 * disabled. The blink timer is connected here, alternating the two "!" indicators.
 */
#include "circulation/LendingTab.h"

#include "circulation/Readers.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The panels of the "Kölcsönzés" tab: the reader, the document, the loan data, the loan list with
// the circulation buttons and the status line.
namespace zentar::circulation {

using platform::makeButton;

// Named line edits. Read-only ones get ClickFocus, so Tab moves between the editable fields only,
// while a click can still select their text.
QLineEdit* LendingTab::field(const char* name, QWidget* parent, bool readOnly)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setReadOnly(readOnly);
    if (readOnly)
        f->setFocusPolicy(Qt::ClickFocus);
    return f;
}

// The object names set here identify each field and button.
void LendingTab::buildPanels()
{
    // Reader panel.
    auto* readerBox = new QGroupBox(QStringLiteral("Az olvasó adatai"), this);
    readerBox->setToolTip(QStringLiteral("Olvasó adatai"));
    auto* readerForm = new QFormLayout;
    const struct {
        const char* caption;
        const char* name;
    } readerFields[]
        = { { "Név:", "lendingReaderName" }, { "Szül. idő:", "lendingReaderBirth" }, { "Cím:", "lendingReaderAddress" },
              { "Nyilv. szám:", "lendingReaderNumber" }, { "Beiratk. hely, idő:", "lendingReaderRegistered" },
              { "Osztály:", "lendingReaderClass" }, { "Foglalkozás:", "lendingReaderOccupation" },
              { "Megj:", "lendingReaderNote" }, { "Felszólító:", "lendingKeskod" },
              { "Késedelmi díj:", "lendingKesdij" }, { "Kölcsönözhető dokumentumok száma:", "lendingKolcsdok" } };
    // The captions are UTF-8 literals with accents, hence fromUtf8 rather than Latin-1.
    for (const auto& f : readerFields)
        readerForm->addRow(QString::fromUtf8(f.caption), field(f.name, readerBox));
    readerSearchBy_ = new QComboBox(readerBox);
    readerSearchBy_->setObjectName(QStringLiteral("readerSearchBy"));
    readerSearchBy_->addItems(readers::searchCaptions());
    readerSearchText_ = field("readerSearchText", readerBox, false);
    // Caps the reader search input at 39 characters.
    readerSearchText_->setMaxLength(39);
    readerSearchText_->setToolTip(QStringLiteral("Olvasó neve vagy vonalkódja"));
    auto* readerSearch = makeButton(QStringLiteral("Keresés"), "btnReaderSearch", readerBox);
    // The '&' gives Alt shortcuts to the reader stepping buttons.
    auto* readerPrevious = makeButton(QStringLiteral("&<<"), "btnReaderPrevious", readerBox);
    auto* readerNext = makeButton(QStringLiteral("&>>"), "btnReaderNext", readerBox);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Keresés:"), readerBox));
    searchRow->addWidget(readerSearchBy_);
    searchRow->addWidget(readerSearchText_, 1);
    searchRow->addWidget(readerSearch);
    searchRow->addWidget(readerPrevious);
    searchRow->addWidget(readerNext);
    auto* readerButtons = new QHBoxLayout;
    auto* payButton
        = makeButton(QStringLiteral("Fizet"), "btnPay", readerBox, QStringLiteral("Tartozás kiegyenlítése"));
    auto* printButton = makeButton(QStringLiteral(" Nyomtatás"), "btnPrintReceipt", readerBox,
        QStringLiteral("Kölcsönzést igazoló szelvény nyomtatása"));
    auto* voucher = makeButton(QStringLiteral("Bizonylat"), "btnVoucher", readerBox);
    voucher->setEnabled(false);
    auto* clearReservation = makeButton(QStringLiteral("Előjegyzés törlése"), "btnClearReservation", readerBox);
    auto* help = makeButton(QStringLiteral("Súgó"), "btnLendingHelp", readerBox);
    auto* close = makeButton(QStringLiteral(" Kilép"), "btnLendingClose", readerBox);
    // Two flat "!" buttons that never take focus, so scanning and typing are not interrupted by
    // them.
    for (int i = 0; i < 2; ++i) {
        indicators_[i] = makeButton(QStringLiteral("!"), i == 0 ? "indicator1" : "indicator2", readerBox);
        indicators_[i]->setFocusPolicy(Qt::NoFocus);
        indicators_[i]->setFixedWidth(28);
        indicators_[i]->setFlat(true);
    }
    // The indicators frame the reader buttons, one at each end of the row.
    for (QWidget* w : std::initializer_list<QWidget*> {
             indicators_[0], payButton, printButton, voucher, clearReservation, help, close, indicators_[1] })
        readerButtons->addWidget(w);
    auto* readerLayout = new QVBoxLayout(readerBox);
    readerLayout->addLayout(searchRow);
    readerLayout->addLayout(readerForm);
    readerLayout->addLayout(readerButtons);

    // Document panel.
    auto* docBox = new QGroupBox(QStringLiteral("A dokumentum adatai: "), this);
    docSearchText_ = field("docSearchText", docBox, false);
    // A whole stored barcode fits (the width of kpld.vonalkod).
    try {
        // The limit comes from the column width. If the query throws, fail handles the error and
        // the field keeps QLineEdit's default maximum length.
        docSearchText_->setMaxLength(lending::copyBarcodeWidth(context_.db));
    } catch (const std::exception& error) {
        fail(error);
    }
    docSearchBy_ = new QComboBox(docBox);
    docSearchBy_->setObjectName(QStringLiteral("docSearchBy"));
    docSearchBy_->addItems(lending::findCaptions());
    auto* docSearch = makeButton(QStringLiteral(" Keres"), "btnDocSearch", docBox);
    auto* docRow = new QHBoxLayout;
    docRow->addWidget(new QLabel(QStringLiteral("Keresés:"), docBox));
    docRow->addWidget(docSearchText_, 1);
    docRow->addWidget(docSearchBy_);
    docRow->addWidget(new QLabel(QStringLiteral("alapján:"), docBox));
    docRow->addWidget(docSearch);
    auto* docForm = new QFormLayout;
    const struct {
        const char* caption;
        const char* name;
    } docFields[] = { { "Szerző:", "docAuthor" }, { "Főcím:", "docTitle" }, { "Lelt sz:", "docInventory" },
        { "Szakjelzet:", "docClassMark" }, { "Raktári.j:", "docShelfMark" }, { "Lelőhely:", "docLocation" },
        { "Dok. típus:", "docType" }, { "Kölcsönzési státusz:", "docCode" } };
    for (const auto& f : docFields)
        docForm->addRow(QString::fromUtf8(f.caption), field(f.name, docBox));
    // The note field is editable, unlike the other document fields; its save button starts
    // disabled.
    note_ = field("kpldMegj", docBox, false);
    noteSave_ = makeButton(QStringLiteral(" Mentés"), "btnNoteSave", docBox, QStringLiteral("Megjegyzés mentése"));
    noteSave_->setEnabled(false);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note_, 1);
    noteRow->addWidget(noteSave_);
    docForm->addRow(QStringLiteral("Megj.:"), noteRow);
    docPrevious_ = makeButton(QStringLiteral("<<"), "btnDocPrevious", docBox);
    docNext_ = makeButton(QStringLiteral(">>"), "btnDocNext", docBox);
    docCount_ = new QLabel(docBox);
    docCount_->setObjectName(QStringLiteral("docCount"));
    docPrevious_->setEnabled(false);
    docNext_->setEnabled(false);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(docPrevious_);
    stepRow->addWidget(docNext_);
    stepRow->addWidget(docCount_);
    stepRow->addStretch();
    auto* docLayout = new QVBoxLayout(docBox);
    docLayout->addLayout(docRow);
    docLayout->addLayout(docForm);
    docLayout->addLayout(stepRow);

    // Loan data panel.
    auto* loanBox = new QGroupBox(QStringLiteral("Kölcsönzési adatok"), this);
    auto* loanForm = new QFormLayout(loanBox);
    loanForm->addRow(QStringLiteral("Kölcsönözte:"), field("loanKvtaros", loanBox));
    loanForm->addRow(QStringLiteral("Lejár. dátum:"), field("loanLejardatum", loanBox));
    newDue_ = field("newDue", loanBox);
    loanForm->addRow(QStringLiteral("Új határidő:"), newDue_);
    // The loan data box goes inside the document panel's layout, below its stepping row, not into
    // the top-level layout.
    docLayout->addWidget(loanBox);

    // Loan list and the circulation buttons.
    auto* listLabel = new QLabel(QStringLiteral("Az olvasónál lévő dokumentumok listája."), this);
    loanCount_ = new QLabel(QStringLiteral("Száma :"), this);
    loanCount_->setObjectName(QStringLiteral("loanCount"));
    // The column count is taken from loanListColumns, so the headers and the columns cannot drift
    // apart.
    loans_ = new QTableWidget(0, int(std::size(lending::loanListColumns)), this);
    loans_->setObjectName(QStringLiteral("loans"));
    loans_->setToolTip(QStringLiteral("Jelmagyarázat: kattintson duplán a táblázatra!"));
    loans_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    loans_->setSelectionBehavior(QAbstractItemView::SelectRows);
    loans_->setSelectionMode(QAbstractItemView::SingleSelection);
    loans_->verticalHeader()->hide();
    QStringList captions;
    for (const auto& c : lending::loanListColumns)
        captions << QString::fromUtf8(c.caption);
    loans_->setHorizontalHeaderLabels(captions);
    loans_->horizontalHeader()->setStretchLastSection(true);
    lend_ = makeButton(QStringLiteral("  Kölcsönzés"), "btnLend", this);
    extend_ = makeButton(QStringLiteral("&Hosszabbítás"), "btnExtend", this);
    giveBack_ = makeButton(QStringLiteral(" &Visszahozatal"), "btnReturn", this);
    returnAll_ = makeButton(QStringLiteral("Mind visszahoz"), "btnReturnAll", this);
    extendAll_ = makeButton(QStringLiteral("Mind hosszabbít"), "btnExtendAll", this,
        QStringLiteral("Az olvasónál lévő összes dokumentum lejárati idejének meghosszabítása"));
    auto* actions = new QVBoxLayout;
    // All five circulation buttons start disabled.
    for (QPushButton* b : { lend_, extend_, giveBack_, returnAll_, extendAll_ }) {
        b->setEnabled(false);
        actions->addWidget(b);
    }
    actions->addStretch();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lendingStatus"));

    auto* top = new QHBoxLayout;
    top->addWidget(readerBox, 1);
    top->addWidget(docBox, 1);
    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(listLabel);
    listHeader->addStretch();
    listHeader->addWidget(loanCount_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(loans_, 1);
    bottom->addLayout(actions);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(listHeader);
    // The loan list row gets the stretch, so extra window height goes to the table.
    layout->addLayout(bottom, 1);
    layout->addWidget(status_);

    // The timer is only created and connected here; it blinks once a second after something starts
    // it.
    blink_ = new QTimer(this);
    blink_->setInterval(1000);
    connect(blink_, &QTimer::timeout, this, [this] {
        // The two indicators are in opposite phases: when the first is red the second is plain,
        // and on the next tick they swap.
        blinkPhase_ = !blinkPhase_;
        indicators_[0]->setStyleSheet(blinkPhase_ ? QStringLiteral("background: red") : QString());
        indicators_[1]->setStyleSheet(blinkPhase_ ? QString() : QStringLiteral("background: red"));
    });
}

} // namespace zentar::circulation
