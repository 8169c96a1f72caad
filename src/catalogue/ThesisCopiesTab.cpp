/*
 * Builds and runs the copies tab of the thesis window on top of CopiesTabBase. The constructor
 * lays out the copy fields and the button row with the base class's helpers. The save and delete
 * handlers pass thesis-specific checks to the base's writeCopy and removeCopy. Saving first copies
 * the stored record's document type into the session, then checks the hand-entered inventory
 * number. Only after a successful write does it emit scrollTop.
 */
#include "catalogue/ThesisCopiesTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

ThesisCopiesTab::ThesisCopiesTab(BookShared& shared, QWidget* parent)
    : CopiesTabBase(shared, parent)
{
    firstField_ = QStringLiteral("lszam");
    QGridLayout* grid
        = buildCopyFields({ QStringLiteral("lbetu"), QStringLiteral("lszam"), QStringLiteral("vonalkod"),
                              QStringLiteral("lhely"), QStringLiteral("statusz"), QStringLiteral("tulaj") },
            { QStringLiteral("beszdatum"), QStringLiteral("alldatum"), QStringLiteral("megj") },
            { { QStringLiteral("alldatum"), QStringLiteral("Állományellenőrzés:") } },
            { { QStringLiteral("alldatum"), QStringLiteral("Utolsó állományellenőrzés dátuma") } });
    // This has to come after buildCopyFields, which creates the kvtaros1 label that this line
    // relabels.
    form_.label(QStringLiteral("kvtaros1"))->setText(QStringLiteral("Katalogizuálta:"));

    auto* add = makeButton(QStringLiteral(" Új rekord"), QStringLiteral("btnNewCopy"), this);
    save_ = makeButton(QStringLiteral(" Mentés"), QStringLiteral("btnSaveCopy"), this);
    auto* del = makeButton(QStringLiteral("  Törlés"), QStringLiteral("btnDeleteCopy"), this);
    auto* previous = makeButton(QString(), QStringLiteral("btnPreviousCopy"), this, QStringLiteral("Előző"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto* next = makeButton(QString(), QStringLiteral("btnNextCopy"), this, QStringLiteral("Következő"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(add, &QPushButton::clicked, this, &ThesisCopiesTab::newCopy);
    connect(save_, &QPushButton::clicked, this, &ThesisCopiesTab::saveCopy);
    connect(del, &QPushButton::clicked, this, &ThesisCopiesTab::deleteCopy);
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* buttons = new QHBoxLayout;
    // count_ comes from the base class and sits in the button row after the two navigation arrows.
    for (QWidget* w : std::initializer_list<QWidget*> { add, save_, del, previous, next, count_ })
        buttons->addWidget(w);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
    close();
}

bool ThesisCopiesTab::saveCopy()
{
    auto& dialogs = shared_.ctx.dialogs;
    // This is the check writeCopy runs. A null lszam is refused with a warning and the focus moves
    // to that field. A number already used by another record's copy is saved only if the user
    // confirms. Example: lszam 1234 held by a copy of record 7 while saving for record 5 asks the
    // question.
    const auto ask = [&](const CopyRules& rules, int recordId) {
        const QVariant number = form_.value(QStringLiteral("lszam"));
        if (number.isNull()) {
            dialogs.warning(numberRequiredMessage());
            form_.focus(QStringLiteral("lszam"));
            return false;
        }
        return !rules.numberUsedElsewhere(number.toLongLong(), recordId) || dialogs.confirm(numberTakenQuestion());
    };
    // A copy takes the type of its stored record.
    const QString type = textOf(shared_.storedRecord(), QStringLiteral("doktipus"));
    // An empty doktipus, as when no record is stored, leaves the session's docType as it was.
    if (!type.isEmpty())
        shared_.session.docType = type;
    // The second callback does nothing, because theses write no inventory-book lines after the
    // copy.
    if (!writeCopy(ask, [](const CopyRules&, const QVariantMap&) {}))
        return false;
    emit scrollTop();
    return true;
}

void ThesisCopiesTab::deleteCopy()
{
    // The lambda supplies the confirmation that removeCopy asks for before deleting.
    removeCopy([this] { return shared_.ctx.dialogs.confirmDelete(); });
}

} // namespace zentar::catalogue::book
