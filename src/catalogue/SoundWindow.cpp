/*
 * Sets up the sound-recording catalogue window. mode() gives the document-type code, the window
 * title and the remaining settings that RecordCopiesWindow is built with. The constructor then
 * creates the record and copies tabs on the window's shared state and installs them as the two
 * tabs.
 */
#include "catalogue/SoundWindow.h"

#include "catalogue/CodeLists.h"
#include "catalogue/SoundCopiesTab.h"
#include "catalogue/SoundRecordTab.h"

namespace zentar::catalogue::book {

Mode SoundWindow::mode()
{
    return { codes::doktipus::Sound, QStringLiteral("Hangzó (zenei) dokumentumok  katalogizálása"), {},
        QStringLiteral("Azonosító szám:"), false };
}

SoundWindow::SoundWindow(platform::AppContext& context, QWidget* parent)
    : RecordCopiesWindow(context, mode(), QStringLiteral("Bejelentkezve:"), parent)
{
    setObjectName(QStringLiteral("soundWindow"));
    recordTab_ = new SoundRecordTab(shared());
    copiesTab_ = new SoundCopiesTab(shared());
    setTabs(recordTab_, QStringLiteral("Bibliográfia"), copiesTab_, QStringLiteral("Példányadatok"));
}

} // namespace zentar::catalogue::book
